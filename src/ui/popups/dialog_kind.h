/// Which buttons a dialog shows.
#pragma once

#include <cstdint>

namespace sitework {

enum class DialogKind : std::int32_t { OneButton = 0, TwoButtons = 1, NoButtons = 2 };

} // namespace sitework
