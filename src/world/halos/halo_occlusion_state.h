/// Whether one light halo is hidden behind something, how far it has faded, and where it stands in the renderer's
/// timed culling. Written by the halo's occlusion test and by the renderer's frame update.
#pragma once

#include <cstdint>

namespace sitework {

enum class HaloCullState : std::int32_t {
    Active = 0,
    CountingDown = 1,
    /// Culled; the next rebuild leaves it out.
    CullPending = 2,
    Culled = 3,
    NeverCulled = 4,
};

struct HaloOcclusionState {
    bool occluded = false;
    /// 0 hidden to 1 shown; follows `occluded`.
    float fade = 1;
    HaloCullState cullState = HaloCullState::Active;
    /// Seconds left before an unseen halo is culled.
    float cullTimer = 0;
};

} // namespace sitework
