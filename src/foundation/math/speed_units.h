/// The factor between the speeds that physics gives, in metres a second, and those that the player reads, in km/h.
#pragma once

namespace sitework {

/// km/h in one m/s.
inline constexpr float kKmhPerMetrePerSecond = 3.6f;

} // namespace sitework
