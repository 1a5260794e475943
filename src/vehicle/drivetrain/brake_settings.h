/// The brake tuning of a vehicle: service brake torque and its front share, handbrake torque and its balance, and
/// the anti-lock rule.
#pragma once

namespace sitework {

template <class T>
class FieldTable;

struct BrakeSettings {
    /// N m on a wheel whose share is 1, at full pedal.
    float maxBrakeTorque = 2000.0f;
    /// Share of the service brake on the front wheels, 0..1.
    float brakeBalance = 0.7f;
    float maxHandbrakeTorque = 1500.0f;
    /// 0 rear wheels only, 0.5 all wheels fully, 1 front wheels only.
    float handbrakeBalance = 0.0f;
    bool absEnabled = false;
    /// The service share left on a sliding wheel, times the ground's grip.
    float absTorqueFactor = 0.25f;
    /// Slip (m/s) beyond the tyre's limit slip before the anti-lock acts.
    float absSlipMargin = 0.0f;

    /// What content may set.
    static void DescribeFields(FieldTable<BrakeSettings>& fields);
};

} // namespace sitework
