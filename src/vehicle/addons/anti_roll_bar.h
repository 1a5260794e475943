/// Couples the suspension springs of one axle of a drivetrain vehicle: the more one side is compressed than the
/// other, the softer its spring and the harder the other's, which keeps the body level in a corner.
#pragma once

#include "machines/core/machine_component.h"

namespace sitework {

class DrivetrainVehicle;
class VehicleWheelCollider;
struct WheelState;

class AntiRollBar final : public MachineComponent {
public:
    int axle = 0;
    /// N/m of spring moved from one side to the other per unit of compression difference.
    float stiffness = 20000.0f;

    void OnInitialize() override;
    void OnMachineFixedUpdate() override;
    bool IsWorking() const { return working; }

    static void DescribeFields(FieldTable<AntiRollBar>& fields);

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// A wheel of the axle and the spring rate its collider had when the bar started.
    struct Side {
        int wheel = -1;
        float baseSpringRate = 0.0f;
    };

    WheelState& State(const Side& side) const;
    VehicleWheelCollider& Collider(const Side& side) const;
    void RestoreSprings();
    bool TakeBaseSprings();

    Ref<DrivetrainVehicle> vehicle;
    Side left;
    Side right;
    bool working = false;
    bool hasBase = false;
};

} // namespace sitework
