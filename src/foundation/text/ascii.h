/// Small operations on text that look only at its ASCII characters, whatever the locale.
#pragma once

#include <string>
#include <string_view>

namespace sitework {

/// Without white space at either end.
std::string_view Trim(std::string_view text);

std::string ToLower(std::string_view text);

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

} // namespace sitework
