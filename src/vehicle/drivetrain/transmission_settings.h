/// The gearbox of a vehicle: its ratios, the manual box's clutch timing and shift assist, and the automatic box's
/// shift points and blend times. Speeds are the controller's forward speed (m/s); engine speeds in rpm.
#pragma once

#include <vector>

namespace sitework {

template <class T>
class FieldTable;

struct TransmissionSettings {
    /// The automatic box with its selector, instead of the manual box.
    bool automatic = false;
    /// Gears 1..n.
    std::vector<float> forwardRatios{3.6f, 2.1f, 1.4f, 1.0f, 0.8f};
    /// Gears -1..-m, negative.
    std::vector<float> reverseRatios{-3.44f};
    /// Below this speed low gears are forced or allowed.
    float lowSpeedLimit = 8.0f;
    /// Entering and leaving park need the brake (and standstill to enter).
    bool parkNeedsBrake = false;
    /// The manual box offers park.
    bool hasPark = false;
    /// Seconds between releasing a gear and engaging the next (manual); added to the assist intervals.
    float clutchTime = 0.25f;
    /// The manual box shifts by itself from engine speed.
    bool shiftAssist = true;
    /// Below this the assist drops to neutral when braking or rolling the other way.
    float stallRpm = 800.0f;
    /// From neutral the assist engages a gear above this with throttle.
    float launchRpm = 1000.0f;
    float downshiftRpm = 1900.0f;
    float upshiftRpm = 3500.0f;
    /// Seconds after the last shift before the assist shifts up, or down (plus the clutch time).
    float upshiftInterval = 1.0f;
    float downshiftInterval = 0.3f;
    /// Automatic: seconds over which the ratio changes, and further seconds before a new target gear is chosen.
    float shiftDuration = 0.5f;
    float shiftDelay = 1.0f;
    float autoDownshiftRpm = 1900.0f;
    float autoUpshiftRpm = 3500.0f;
    /// Automatic drive: the gear used below the low speed limit.
    int lowSpeedGear = 1;
    /// Automatic drive: the top gear needs `topGearAllowed`, which the vehicle controller sets.
    bool holdTopGear = false;
    bool topGearAllowed = false;

    /// What content may set.
    static void DescribeFields(FieldTable<TransmissionSettings>& fields);
};

} // namespace sitework
