/// Small operations on text that look only at its ASCII characters, whatever the locale.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace sitework {

/// Without white space at either end.
std::string_view Trim(std::string_view text);

std::string ToLower(std::string_view text);

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

/// Whether the space at which a text is split goes with the rest or is dropped.
enum class SplitSpace { Dropped, Kept };

/// The text before its first space, and the rest: what titles and labels on two lines show. A text without a space,
/// or one that starts with it, is all first.
std::pair<std::string_view, std::string_view> SplitAtFirstSpace(std::string_view text, SplitSpace space);

} // namespace sitework
