/// Turns the driver's brake and handbrake into a brake torque on every wheel: the service brake split front to rear
/// by its balance, the handbrake by its own, the stronger of the two per wheel, and an optional anti-lock rule that
/// cuts the service brake on a wheel sliding beyond its tyre's limit slip.
#pragma once

#include "vehicle/drivetrain/brake_wheel_entry.h"

#include <memory>
#include <vector>

namespace sitework {

struct BrakeSettings;
class WheelSimNode;

/// Where a wheel sits for the brake balance.
enum class BrakeAxleKind { Front = 1, Rear = 2, Unbraked = 3 };

class BrakeSystem {
public:
    /// 0..1, written by the owner every step.
    float brakeInput = 0.0f;
    float handbrakeInput = 0.0f;
    std::shared_ptr<BrakeSettings> settings;

    BrakeSystem();
    ~BrakeSystem();

    /// Front wheels weigh 1, rear 0, an unbraked axle adds nothing, any other kind weighs 0.5. Add the two wheels of
    /// each axle in axle order.
    void AddWheel(WheelSimNode& wheel, int axleKind);
    /// `side` +1 front, -1 rear, 0 middle.
    void AddEntry(WheelSimNode& wheel, int side);
    /// Writes every wheel's brake torque; `time` is the game time in seconds, remembered when the anti-lock acts.
    void Evaluate(float time);
    /// The anti-lock acted less than 0.25 s before `time`.
    bool IsRecent(float time) const;

    const std::vector<BrakeWheelEntry>& GetWheels() const { return wheels; }

private:
    std::vector<BrakeWheelEntry> wheels;
    float lastAbsTime = -1.0f;
};

} // namespace sitework
