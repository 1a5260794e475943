/// The final drive and locking behaviour of a differential; often shared by several differentials of a vehicle.
#pragma once

namespace sitework {

template <class T>
class FieldTable;

/// Values outside these behave as open.
enum class DiffType { Open = 0, Locked = 1, LockFraction = 2, Ramp = 3, TorqueBiasing = 4 };

struct DiffSettings {
    DiffType diffType = DiffType::LockFraction;
    /// Final-drive reduction.
    float ratio = 3.7f;
    /// Lock fraction: the least locking torque (N m), and the fractions while driving and coasting.
    float preload = 0.0f;
    float driveLock = 0.2f;
    float coastLock = 0.2f;
    /// Ramp: the least locking torque, the friction factor and the ramp angles (degrees).
    float rampPreload = 50.0f;
    float rampFriction = 0.4f;
    float driveRampAngle = 45.0f;
    float coastRampAngle = 80.0f;
    /// Torque-biasing: the bias ratios.
    float driveBiasRatio = 5.0f;
    float coastBiasRatio = 5.0f;

    /// What content may set.
    static void DescribeFields(FieldTable<DiffSettings>& fields);
};

} // namespace sitework
