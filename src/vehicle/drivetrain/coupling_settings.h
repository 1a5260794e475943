/// An on-demand coupling between a primary and a secondary output.
#pragma once

namespace sitework {

struct CouplingSettings {
    /// The least transfer torque, N m.
    float preload = 0.0f;
    /// The share of the locking torque that may pass; also the coupling's engagement.
    float lockFactor = 1.0f;
};

} // namespace sitework
