// JSON text into trees.
#include "data/json/json_text.h"

#include "data/json/json_array.h"
#include "data/json/json_number_text.h"
#include "data/json/json_object.h"
#include "data/json/json_value.h"
#include "foundation/text/ascii.h"

#include <fmt/format.h>

namespace sitework {

namespace {

constexpr std::size_t kUnicodeEscapeDigits = 4;

// The first byte tells the length of the sequence, and each further byte carries six bits behind
// the mark 0x80. U+20AC takes three: 0xE2, 0x82, 0xAC.
void AppendUtf8(std::string& text, char32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

char16_t ReadHexUnit(std::string_view text, std::size_t at) {
    // Checked once here, so the loop can index all four digits without running past the text.
    if (at + kUnicodeEscapeDigits > text.size()) {
        throw FormatError("A \\u escape needs four hexadecimal digits");
    }
    unsigned unit = 0;
    for (std::size_t i = at; i < at + kUnicodeEscapeDigits; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) {
            throw FormatError(fmt::format("'{}' is no hexadecimal digit of a \\u escape", c));
        }
        // Each digit shifts the earlier ones up by four bits: "0041" ends as 4 * 16 + 1 = 65, the
        // letter A.
        unit = unit * 16 + static_cast<unsigned>(digit);
    }
    return static_cast<char16_t>(unit);
}

bool IsHighSurrogate(char16_t unit) {
    // The upper bound is excluded: 0xDC00 is already the first low surrogate.
    return unit >= 0xD800 && unit < 0xDC00;
}

bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}

// Walks the text one character at a time. Characters gather in `token`; a colon turns it into
// `tokenName`, and a comma or closing bracket turns it into an element of `current`. Opening a
// bracket pushes a container and makes it current, closing one goes back to its parent. A parser
// keeps its state after `Run`, so use one for a single text.
class Parser {
public:
    explicit Parser(std::string_view text) : text(text) {}

    JsonNodePtr Run() {
        for (std::size_t i = 0; i < text.size(); ++i) {
            // `Step` may use up several characters, as an escape does; the loop then moves on from
            // the last one.
            i = Step(i);
        }
        if (quoted) {
            throw FormatError("The quotation marks of the JSON text are unbalanced");
        }
        return current;
    }

private:
    /// Returns the last position that the character at `i` used up.
    std::size_t Step(std::size_t i) {
        const char c = text[i];
        switch (c) {
        case '{':
        case '[':
            if (quoted) {
                // Inside quotes, brackets, colons and commas are plain text.
                token += c;
            } else {
                Open(c == '{' ? JsonNodePtr(std::make_shared<JsonObject>()) : std::make_shared<JsonArray>());
            }
            return i;
        case '}':
        case ']':
            if (quoted) {
                token += c;
            } else {
                Close();
            }
            return i;
        case ':':
            if (quoted) {
                token += c;
            } else {
                // The key moves out of the token, which is cleared because a moved-from string has
                // no specified content. `wasQuoted` is reset so that the quotes of the key do not
                // count for the value: in {"a": 5} the 5 stays a number.
                tokenName = std::move(token);
                token.clear();
                quoted = wasQuoted = false;
            }
            return i;
        case '"':
            quoted = !quoted;
            // Stays set after the closing quote, so `AddElement` can still tell that the token was
            // quoted and must be text, as in "12".
            wasQuoted = wasQuoted || quoted;
            return i;
        case ',':
            if (quoted) {
                token += c;
            } else {
                // The token is empty after a nested container, which `Open` has already added to
                // its parent, and between stray commas.
                if (!token.empty()) {
                    AddElement(tokenName);
                }
                tokenName.clear();
                token.clear();
                quoted = wasQuoted = false;
            }
            return i;
        case '\r':
        // Raw line breaks are dropped inside quotes too; the escapes put them into a token.
        case '\n': return i;
        case ' ':
        case '\t':
            // Blanks outside quotes are dropped, so { speed : 12 } gives the name speed and the
            // token 12.
            if (quoted) {
                token += c;
            }
            return i;
        case '\\': return Escaped(i);
        default: token += c; return i;
        }
    }

    std::size_t Escaped(std::size_t i) {
        if (++i >= text.size()) {
            // A backslash at the very end returns a position past the text, which ends the loop in
            // `Run`. If a quote is still open, `Run` then throws.
            return i;
        }
        if (!quoted) {
            return i; // outside quotes the backslash swallows the next character
        }
        switch (text[i]) {
        case 't': token += '\t'; return i;
        case 'r': token += '\r'; return i;
        case 'n': token += '\n'; return i;
        case 'b': token += '\b'; return i;
        case 'f': token += '\f'; return i;
        case 'u': {
            // `i` stands on the u, so the digits start one further; adding four then leaves it on
            // the last digit.
            const char16_t unit = ReadHexUnit(text, i + 1);
            i += kUnicodeEscapeDigits;
            // A pair of escapes may spell one character beyond the first plane.
            if (IsHighSurrogate(unit) && i + 2 < text.size() && text[i + 1] == '\\' && text[i + 2] == 'u') {
                // The second escape starts at i + 1 with its backslash, so its digits start at i +
                // 3.
                const char16_t low = ReadHexUnit(text, i + 3);
                if (IsLowSurrogate(low)) {
                    // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) +
                    // 0x200 = 0x1F600.
                    AppendUtf8(token, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
                    return i + 2 + kUnicodeEscapeDigits;
                }
            }
            // Half a pair has no UTF-8 form, so the replacement character takes its place. A
            // following escape that is no low half is not used up here; the next step reads it.
            AppendUtf8(token, IsHighSurrogate(unit) || IsLowSurrogate(unit) ? U'\uFFFD' : char32_t(unit));
            return i;
        }
        // Covers the quotation mark, the backslash and the slash, which stand for themselves.
        default: token += text[i]; return i;
        }
    }

    void Open(JsonNodePtr container) {
        // 512 containers may be open at once and the next one throws. Values in the innermost then
        // lie at depth 512, which `JsonNode::Deserialize` still accepts.
        if (stack.size() >= static_cast<std::size_t>(JsonNode::kMaxDepth)) {
            throw FormatError("The JSON text is nested too deeply");
        }
        stack.push_back(container);
        // The parent gets the container while it is still empty; as the node is shared, elements
        // added later show up in the tree. Here `current` is still the parent, so it may change
        // only after this block. In an object, a container without a name is not attached, though
        // its content is still parsed.
        if (current) {
            const std::string name(Trim(tokenName));
            if (current->AsArray()) {
                current->Add(container);
            } else if (!name.empty()) {
                current->Add(name, container);
            }
        }
        tokenName.clear();
        token.clear();
        quoted = false;
        current = stack.back();
    }

    void Close() {
        if (stack.empty()) {
            throw FormatError("The JSON text has too many closing brackets");
        }
        stack.pop_back();
        // The last element has no comma behind it, so the closing bracket adds it. `current` is
        // still the container being closed, although the stack no longer holds it, so the element
        // lands in the right place.
        if (!token.empty()) {
            AddElement(std::string(Trim(tokenName)));
            wasQuoted = false;
        }
        tokenName.clear();
        token.clear();
        quoted = false;
        // When the outermost container closes, `current` stays on it, and that is what `Run`
        // returns.
        if (!stack.empty()) {
            current = stack.back();
        }
    }

    void AddElement(const std::string& name) {
        // The token is converted before the test for a container, so a bare word that is no number
        // or boolean throws even outside of one.
        JsonNodePtr node = wasQuoted ? std::make_shared<JsonValue>(token) : JsonText::ParseToken(token);
        if (!current) {
            return; // a value outside every container
        }
        if (current->AsArray()) {
            current->Add(std::move(node));
        } else {
            // An element without a name gets a made-up key from `JsonObject::Add`.
            current->Add(name, std::move(node));
        }
    }

    // A view only: the caller's text must outlive the parser.
    std::string_view text;
    // The open containers, outermost first.
    std::vector<JsonNodePtr> stack;
    // The container that receives elements; null until the first opening bracket.
    JsonNodePtr current;
    std::string token;
    std::string tokenName;
    bool quoted = false;
    // Whether the current token has had quotes, while `quoted` tells whether one is open now.
    bool wasQuoted = false;
};

} // namespace

JsonNodePtr JsonText::Parse(std::string_view text) {
    return Parser(text).Run();
}

JsonNodePtr JsonText::ParseToken(const std::string& token) {
    // The order decides the kind: 12 becomes Int, while 12.5 and 3000000000, which is too large
    // for an int, become Double. Trying double first would make Double of every integer.
    if (const std::optional<int> whole = ParseJsonInt(token)) {
        return std::make_shared<JsonValue>(*whole);
    }
    if (const std::optional<double> number = ParseJsonDouble(token)) {
        return std::make_shared<JsonValue>(*number);
    }
    if (const std::optional<bool> flag = ParseJsonBool(token)) {
        return std::make_shared<JsonValue>(*flag);
    }
    // The message is the offending token itself.
    throw FormatError(token);
}

std::string JsonText::Escape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '"': escaped += "\\\""; break;
        case '\\': escaped += "\\\\"; break;
        case '\b': escaped += "\\b"; break;
        case '\t': escaped += "\\t"; break;
        case '\n': escaped += "\\n"; break;
        case '\f': escaped += "\\f"; break;
        case '\r': escaped += "\\r"; break;
        // Other bytes pass unchanged, so UTF-8 sequences stay whole.
        default: escaped += c;
        }
    }
    return escaped;
}

} // namespace sitework
