/// How JSON values turn their text into numbers and flags and back. Numbers are read and written in the invariant
/// form, so that a tree means the same whatever the player's language.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sitework {

/// Blanks around, an optional sign, decimal digits; within 32 bits.
std::optional<int> ParseJsonInt(std::string_view text);
/// Blanks around, an optional sign, digits with a point and an exponent, or the words of infinity and NaN.
std::optional<double> ParseJsonDouble(std::string_view text);
std::optional<float> ParseJsonFloat(std::string_view text);
/// True and false in any case, with blanks around.
std::optional<bool> ParseJsonBool(std::string_view text);

/// The shortest text that reads back as the same number.
std::string JsonNumberText(double value);
std::string JsonNumberText(float value);

} // namespace sitework
