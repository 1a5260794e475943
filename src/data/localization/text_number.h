/// A number as the texts fill it in: besides the usual formats, a text may write its decimals as a pattern, "0.#" for
/// at most one decimal and "0.00" for exactly two.
#pragma once

#include <fmt/format.h>

#include <string>
#include <type_traits>

namespace sitework {

struct TextNumber {
    double value = 0;
    /// A float keeps its own shortest form when the text gives no format.
    bool single = false;
};

/// Numbers are handed to the texts' formatting as TextNumber, everything else as it is.
template <class Value>
decltype(auto) AsTextArgument(const Value& value) {
    if constexpr (std::is_floating_point_v<Value>) {
        return TextNumber{static_cast<double>(value), std::is_same_v<Value, float>};
    } else {
        return (value);
    }
}

} // namespace sitework

template <>
struct fmt::formatter<sitework::TextNumber> {
    /// -1 while the text uses the usual formats.
    int maxDecimals = -1;
    int minDecimals = 0;
    /// A usual format was given, such as ".2f"; without one a float keeps its own shortest form.
    bool standardSpec = false;
    fmt::formatter<double> standard;

    constexpr auto parse(fmt::format_parse_context& context) {
        auto it = context.begin();
        if (it == context.end() || *it != '0') {
            standardSpec = it != context.end() && *it != '}';
            return standard.parse(context);
        }
        ++it;
        maxDecimals = 0;
        if (it != context.end() && *it == '.') {
            for (++it; it != context.end() && (*it == '0' || *it == '#'); ++it) {
                if (*it == '0' && minDecimals == maxDecimals) {
                    ++minDecimals;
                }
                ++maxDecimals;
            }
        }
        if (it != context.end() && *it != '}') {
            throw fmt::format_error("a number pattern is 0, then a point and 0 or # for each decimal");
        }
        return it;
    }

    auto format(const sitework::TextNumber& number, fmt::format_context& context) const {
        if (maxDecimals < 0) {
            return number.single && !standardSpec
                       ? fmt::format_to(context.out(), "{}", static_cast<float>(number.value))
                       : standard.format(number.value, context);
        }
        std::string text = fmt::format("{:.{}f}", number.value, maxDecimals);
        // "#" decimals show only when they are not trailing zeros; the point goes with the last of them.
        for (int shown = maxDecimals; shown > minDecimals && text.back() == '0'; --shown) {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
        if (text == "-0") {
            text = "0";
        }
        return fmt::format_to(context.out(), "{}", text);
    }
};
