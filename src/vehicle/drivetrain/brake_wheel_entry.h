/// One braked wheel of a brake system: its front/rear weight and its drivetrain wheel.
#pragma once

namespace sitework {

class WheelSimNode;

struct BrakeWheelEntry {
    /// 1 front, 0 rear, 0.5 any other axle.
    float weight = 0.5f;
    /// Owned by the vehicle, which outlives its brake system.
    WheelSimNode* wheel = nullptr;
};

} // namespace sitework
