// How JSON values turn their text into numbers and flags and back.
#include "data/json/json_number_text.h"

#include "foundation/text/ascii.h"

#include <fmt/format.h>

#include <charconv>

namespace sitework {

namespace {

/// `from_chars` takes no plus sign.
std::string_view WithoutPlus(std::string_view text) {
    // "+5" becomes "5". "+-5" keeps its plus so that `from_chars` refuses it; without the plus it
    // would pass as -5. A lone "+" is left alone and refused too.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    return text;
}

// Gives a number only when the text is used up to its end: "12abc" stops at the letter and yields
// nothing, as does a number out of range.
template <class Number>
std::optional<Number> ParseWhole(std::string_view text, std::chars_format format) {
    text = WithoutPlus(Trim(text));
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, format);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<int> ParseJsonInt(std::string_view text) {
    text = WithoutPlus(Trim(text));
    int value = 0;
    // Decimal is the default base. 2147483648 does not fit and yields nothing, which lets
    // `JsonText::ParseToken` go on and read it as a double.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ParseJsonDouble(std::string_view text) {
    // The general format takes both notations, so "1e3" is 1000.
    return ParseWhole<double>(text, std::chars_format::general);
}

std::optional<float> ParseJsonFloat(std::string_view text) {
    return ParseWhole<float>(text, std::chars_format::general);
}

std::optional<bool> ParseJsonBool(std::string_view text) {
    text = Trim(text);
    const std::string word = ToLower(text);
    if (word == "true" || word == "false") {
        return word == "true";
    }
    // Other words yield nothing instead of false, so that `JsonNode::AsBool` can apply its own
    // rule to them.
    return std::nullopt;
}

std::string JsonNumberText(double value) {
    return fmt::format("{}", value);
}

std::string JsonNumberText(float value) {
    // The float is formatted as a float: 0.1f gives "0.1", while widening it to double first would
    // give 0.10000000149011612.
    return fmt::format("{}", value);
}

} // namespace sitework
