/// The way in which the value of a slider or a scrollbar grows.
#pragma once

#include "engine_api/resources/enum_names.h"

namespace sitework {

enum class TrackDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
SITEWORK_ENUM_NAMES(TrackDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom);

} // namespace sitework
