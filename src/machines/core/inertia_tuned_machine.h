/// Every driven vehicle: a machine whose body may be given a set inertia, and which refuses to be left or to change
/// what it does while it moves.
#pragma once

#include "machines/core/machine.h"

namespace sitework {

class InertiaTunedMachine : public Machine {
public:
    bool useInertia = false;
    Vector3 inertiaTensor;
    Quaternion inertiaRotation;
    bool useInertiaAngles = false;
    /// Euler degrees.
    Vector3 inertiaAngles;

    int GetControlKind() const override { return kDrivenVehicle; }
    int GetDefaultState() const override { return kDriving; }
    void ResolveBody() override;
    void Tick() override;
    bool CanBeLeft() override;
    bool CheckStateChange(int newState) override;

    static void DescribeFields(FieldTable<InertiaTunedMachine>& fields);

protected:
    void Start() override;
};

} // namespace sitework
