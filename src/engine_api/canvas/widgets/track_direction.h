/// The way in which the value of a slider or a scrollbar grows.
#pragma once

namespace sitework {

enum class TrackDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

} // namespace sitework
