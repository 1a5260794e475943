/// How the material of one ground type behaves: whether and how fast it slides down slopes that are too steep. The
/// ground's rendering keeps its textures by the same id.
#pragma once

#include <cstdint>

namespace sitework {

struct GroundTypeProperties {
    /// The id stored in a layer's `groundType`.
    std::uint8_t id = 0;
    bool slides = false;
    /// Height difference per cell step above which material slides.
    float slopeThreshold = 0.2f;
    /// Share of the excess moved per second.
    float slideRate = 10.0f;
};

} // namespace sitework
