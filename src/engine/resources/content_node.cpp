// A value in a content file, which knows its file and line so that every complaint can name them.
#include "engine_api/resources/content_node.h"

#include "engine/system/build_info.h"

#include <fmt/format.h>
#include <yaml.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <new>
#include <sstream>
#include <unordered_set>

namespace sitework {
namespace {

/// The one copy of a key or a file name, which every value that stands under it or in it points to. Content has a
/// few thousand of them, read on several threads; none is let go, so a pointer to one holds for as long as the game.
const std::string* Intern(std::string_view name) {
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    static std::mutex mutex;
    static auto* names = new std::unordered_set<std::string, Hash, std::equal_to<>>();
    const std::scoped_lock lock(mutex);
    auto found = names->find(name);
    if (found == names->end()) {
        found = names->emplace(name).first;
    }
    return &*found;
}

const std::string* Blank() {
    static const std::string* const blank = Intern("");
    return blank;
}

/// A value as the YAML reader gives it, before constants stand in their place. An alias is the very value of its
/// anchor, so that a value used many times is read once and counted at every use.
struct RawNode {
    enum class Kind : std::uint8_t { Null, Scalar, List, Map };

    Kind kind = Kind::Null;
    /// A scalar written without quotes or tag: only such a one names a constant.
    bool plain = false;
    int line = 1;
    std::string text;
    /// A list's items; a map's keys and values, one after the other.
    std::vector<const RawNode*> children;
};

/// The values of one document, which own each other through the tree's store.
class RawTree {
public:
    /// Reads the first document of the text. Throws `ContentError` naming the file.
    RawTree(const std::string& text, const std::string& file) {
        yaml_parser_t parser;
        yaml_parser_initialize(&parser);
        yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.data()), text.size());
        try {
            Read(parser, file, text);
        } catch (...) {
            yaml_parser_delete(&parser);
            throw;
        }
        yaml_parser_delete(&parser);
    }

    RawTree(const RawTree&) = delete;
    RawTree& operator=(const RawTree&) = delete;

    const RawNode& Root() const { return root ? *root : empty; }

private:
    /// Plain scalars that stand for no value, as the YAML core schema has them.
    static bool IsNullText(std::string_view text) {
        return text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL";
    }

    /// Frees the event whatever happens to the reading.
    struct Event : yaml_event_t {
        Event() : yaml_event_t() {}
        ~Event() { yaml_event_delete(this); }
        Event(const Event&) = delete;
        Event& operator=(const Event&) = delete;
    };

    /// Where the reader found its problem. One found only at the end of the text lies where the list or map that
    /// was left open begins, or else on the last line that holds something.
    static int ProblemLine(const yaml_parser_t& parser, std::string_view text) {
        if (parser.problem_mark.index < text.size()) {
            return static_cast<int>(parser.problem_mark.line) + 1;
        }
        if (parser.context && parser.context_mark.index < text.size()) {
            return static_cast<int>(parser.context_mark.line) + 1;
        }
        const std::size_t last = text.find_last_not_of(" \t\r\n");
        return last == std::string_view::npos
                   ? 1
                   : static_cast<int>(std::count(text.begin(), text.begin() + last, '\n')) + 1;
    }

    void Read(yaml_parser_t& parser, const std::string& file, std::string_view text) {
        // The lists and maps being read, each with the anchor it was given; an alias of one of them would make it
        // contain itself.
        std::vector<std::pair<RawNode*, std::string>> open;
        std::map<std::string, const RawNode*, std::less<>> anchors;
        for (;;) {
            Event event;
            if (!yaml_parser_parse(&parser, &event)) {
                throw ContentError(file, ProblemLine(parser, text), parser.problem ? parser.problem : "no YAML");
            }
            const int line = static_cast<int>(event.start_mark.line) + 1;
            const char* anchor = nullptr;
            RawNode* node = nullptr;
            switch (event.type) {
            case YAML_STREAM_END_EVENT:
            case YAML_DOCUMENT_END_EVENT: return; // the first document is the file
            case YAML_ALIAS_EVENT: {
                const std::string_view name = reinterpret_cast<const char*>(event.data.alias.anchor);
                if (std::ranges::find(open, name, [](const auto& entry) -> std::string_view { return entry.second; }) !=
                    open.end()) {
                    throw ContentError(file, line, "this value contains itself");
                }
                const auto found = anchors.find(name);
                if (found == anchors.end()) {
                    throw ContentError(file, line, fmt::format("the alias '{}' names no anchor before it", name));
                }
                Attach(open, found->second);
                continue;
            }
            case YAML_SCALAR_EVENT: {
                const auto& scalar = event.data.scalar;
                node = &nodes.emplace_back();
                node->plain = !scalar.tag && scalar.style == YAML_PLAIN_SCALAR_STYLE;
                const std::string_view value(reinterpret_cast<const char*>(scalar.value), scalar.length);
                if (!(node->plain && IsNullText(value))) {
                    node->kind = RawNode::Kind::Scalar;
                    node->text = value;
                }
                anchor = reinterpret_cast<const char*>(scalar.anchor);
                break;
            }
            case YAML_SEQUENCE_START_EVENT:
                node = &nodes.emplace_back();
                node->kind = RawNode::Kind::List;
                anchor = reinterpret_cast<const char*>(event.data.sequence_start.anchor);
                break;
            case YAML_MAPPING_START_EVENT:
                node = &nodes.emplace_back();
                node->kind = RawNode::Kind::Map;
                anchor = reinterpret_cast<const char*>(event.data.mapping_start.anchor);
                break;
            case YAML_SEQUENCE_END_EVENT:
            case YAML_MAPPING_END_EVENT: open.pop_back(); continue;
            default: continue;
            }
            node->line = line;
            Attach(open, node);
            if (anchor) {
                anchors.insert_or_assign(anchor, node);
            }
            if (node->kind == RawNode::Kind::List || node->kind == RawNode::Kind::Map) {
                open.emplace_back(node, anchor ? anchor : "");
            }
        }
    }

    void Attach(const std::vector<std::pair<RawNode*, std::string>>& open, const RawNode* node) {
        if (open.empty()) {
            root = node;
        } else {
            open.back().first->children.push_back(node);
        }
    }

    std::deque<RawNode> nodes;
    const RawNode* root = nullptr;
    RawNode empty;
};

} // namespace

/// Turns one YAML document into content nodes.
class ContentParser {
public:
    explicit ContentParser(std::string_view fileName) : file(Intern(fileName)) {}

    ContentNode Parse(const std::string& text) {
        nodeBudget = kBaseNodes + kNodesPerByte * text.size();
        const RawTree tree(text, *file);
        return Convert(tree.Root(), 1);
    }

    static std::optional<std::string> ReadText(const std::filesystem::path& path) {
        std::ifstream stream(path, std::ios::binary);
        std::ostringstream text;
        text << stream.rdbuf();
        return stream ? std::optional(std::move(text).str()) : std::nullopt;
    }

private:
    /// Deeper than any honest file; reached by an alias or a constant that contains itself.
    static constexpr int kMaxDepth = 100;
    /// Values that a file may come to once its aliases and constants stand where they are used. An honest file
    /// takes a few bytes for each of its values; only aliases of aliases multiply them beyond this.
    static constexpr std::size_t kBaseNodes = 100'000;
    static constexpr std::size_t kNodesPerByte = 16;

    ContentNode Convert(const RawNode& source, int fallbackLine) {
        ContentNode node;
        node.file = file;
        node.line = source.kind == RawNode::Kind::Null ? fallbackLine : source.line;
        if (++depth > kMaxDepth) {
            node.Fail("this value contains itself");
        }
        if (++nodes > nodeBudget) {
            node.Fail(fmt::format("the file comes to more than {} values with its aliases in place", nodeBudget));
        }
        if (source.kind == RawNode::Kind::Scalar) {
            node.SetText(source.text);
            if (source.plain && node.text.starts_with('$')) { // not when quoted
                node = Constant(node);
            }
        } else if (source.kind == RawNode::Kind::List) {
            node.BecomeParent(ContentNode::Kind::List);
            node.children.reserve(source.children.size());
            for (const RawNode* item : source.children) {
                node.children.push_back(Convert(*item, node.line));
            }
        } else if (source.kind == RawNode::Kind::Map) {
            ConvertEntries(source, node);
        }
        --depth;
        return node;
    }

    void ConvertEntries(const RawNode& source, ContentNode& map) {
        map.BecomeParent(ContentNode::Kind::Map);
        map.children.reserve(source.children.size() / 2);
        for (std::size_t i = 0; i + 1 < source.children.size(); i += 2) {
            const RawNode& key = *source.children[i];
            const int keyLine = key.line;
            ContentNode entry = Convert(*source.children[i + 1], keyLine);
            entry.key = Intern(key.text);
            entry.line = keyLine;
            if (std::ranges::find(map.children, entry.key, &ContentNode::key) != map.children.end()) {
                entry.Fail(fmt::format("'{}' is given twice", *entry.key));
            }
            map.children.push_back(std::move(entry));
        }
    }

    /// The value of `$file.name.inner`, standing at the place where it is used.
    ContentNode Constant(const ContentNode& use) {
        std::istringstream names(use.text.substr(1));
        std::string name;
        std::getline(names, name, '.');
        const RawNode* value = &ConstantsFile(name);
        while (std::getline(names, name, '.')) {
            const RawNode* inner = value->kind == RawNode::Kind::Map ? Entry(*value, name) : nullptr;
            if (!inner || inner->kind == RawNode::Kind::Null) {
                use.Fail(fmt::format("unknown constant '{}'", use.text));
            }
            value = inner;
        }
        ContentNode node = Convert(*value, use.line);
        PlaceAt(node, use.line);
        return node;
    }

    static const RawNode* Entry(const RawNode& map, std::string_view name) {
        for (std::size_t i = 0; i + 1 < map.children.size(); i += 2) {
            if (map.children[i]->kind == RawNode::Kind::Scalar && map.children[i]->text == name) {
                return map.children[i + 1];
            }
        }
        return nullptr;
    }

    static void PlaceAt(ContentNode& node, int line) {
        node.line = line;
        if (node.HoldsChildren()) {
            for (ContentNode& child : node.children) {
                PlaceAt(child, line);
            }
        }
    }

    /// Read once for each thread, as the files that use them are read on several.
    static const RawNode& ConstantsFile(const std::string& name) {
        thread_local std::map<std::string, std::unique_ptr<const RawTree>> files;
        auto found = files.find(name);
        if (found == files.end()) {
            const std::filesystem::path path = engine::build_info::ContentDirectory() / "constants" / (name + ".yaml");
            found =
                files.emplace(name, std::make_unique<const RawTree>(ReadText(path).value_or(""), path.string())).first;
        }
        return found->second->Root();
    }

    const std::string* file;
    int depth = 0;
    std::size_t nodes = 0;
    std::size_t nodeBudget = kBaseNodes;
};

ContentError::ContentError(std::string_view file, int line, std::string_view problem)
    : std::runtime_error(fmt::format("{}:{}: {}", file, line, problem)) {}

ContentNode ContentNode::ParseFile(const std::filesystem::path& file) {
    const std::optional<std::string> text = ContentParser::ReadText(file);
    if (!text) {
        throw ContentError(file.string(), 1, "the file cannot be read");
    }
    return ContentParser(file.string()).Parse(*text);
}

ContentNode ContentNode::Parse(std::string_view text, std::string fileName) {
    return ContentParser(fileName).Parse(std::string(text));
}

static_assert(sizeof(ContentNode) <= 56, "a value of content is kept for every line of every file");

ContentNode::ContentNode() noexcept : key(Blank()), file(Blank()), text() {}

ContentNode::ContentNode(const ContentNode& other)
    : kind(other.kind), line(other.line), key(other.key), file(other.file) {
    if (HoldsChildren()) {
        new (&children) std::vector<ContentNode>(other.children);
    } else {
        new (&text) std::string(other.text);
    }
}

ContentNode::ContentNode(ContentNode&& other) noexcept
    : kind(other.kind), line(other.line), key(other.key), file(other.file) {
    if (HoldsChildren()) {
        new (&children) std::vector<ContentNode>(std::move(other.children));
    } else {
        new (&text) std::string(std::move(other.text));
    }
}

ContentNode& ContentNode::operator=(const ContentNode& other) {
    return *this = ContentNode(other);
}

ContentNode& ContentNode::operator=(ContentNode&& other) noexcept {
    if (this != &other) {
        // Taken out first, as it may be one of this node's own children.
        ContentNode taken(std::move(other));
        Release();
        new (this) ContentNode(std::move(taken));
    }
    return *this;
}

ContentNode::~ContentNode() {
    Release();
}

void ContentNode::Release() noexcept {
    if (HoldsChildren()) {
        children.~vector();
    } else {
        text.~basic_string();
    }
}

void ContentNode::BecomeParent(Kind parent) {
    Release();
    kind = parent;
    new (&children) std::vector<ContentNode>();
}

void ContentNode::SetText(std::string value) {
    Release();
    kind = Kind::Scalar;
    new (&text) std::string(std::move(value));
}

const std::string& ContentNode::Text() const {
    if (IsList() || IsMap()) {
        Fail("a single value is expected here");
    }
    return text;
}

std::span<const ContentNode> ContentNode::Items() const {
    if (IsScalar() || IsMap()) {
        Fail("a list is expected here");
    }
    return IsEmpty() ? std::span<const ContentNode>() : std::span<const ContentNode>(children);
}

std::span<const ContentNode> ContentNode::Entries() const {
    if (IsScalar() || IsList()) {
        Fail("a map of 'name: value' is expected here");
    }
    return IsEmpty() ? std::span<const ContentNode>() : std::span<const ContentNode>(children);
}

const ContentNode* ContentNode::Find(std::string_view name) const {
    const auto entries = Entries();
    const auto entry = std::ranges::find_if(entries, [name](const ContentNode& each) { return *each.key == name; });
    return entry == entries.end() ? nullptr : &*entry;
}

const ContentNode& ContentNode::operator[](std::string_view name) const {
    const ContentNode* entry = Find(name);
    if (!entry) {
        Fail(fmt::format("'{}' is missing", name));
    }
    return *entry;
}

void ContentNode::ExpectKeys(std::initializer_list<std::string_view> known) const {
    for (const ContentNode& entry : Entries()) {
        if (std::ranges::find(known, *entry.key) == known.end()) {
            entry.Fail(fmt::format("unknown field '{}' (known: {})", *entry.key, fmt::join(known, ", ")));
        }
    }
}

void ContentNode::Fail(std::string_view problem) const {
    throw ContentError(File(), line, problem);
}

} // namespace sitework
