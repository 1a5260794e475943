/// The reach of a coupling point: a trigger that makes the point and another that comes within it each other's
/// candidates, and forgets them when they part.
#pragma once

#include "foundation/physics/enter_exit_trigger_owner.h"
#include "machines/core/machine_component.h"

namespace sitework {

class CouplingPoint;

class CouplingTrigger final : public MachineComponent, public EnterExitTriggerOwner {
public:
    static constexpr int kCouplingLayer = 9;

    Ref<CouplingPoint> owner;

    void OnInitialize() override;
    void OnMachineDestroyed() override;

    Ref<CouplingPoint> GetLastOther() const { return lastOther; }

    GameObject& GetEventSource() override { return GetGameObject(); }
    void HandleEnter(Collider& other) override;
    void HandleExit(Collider& other) override;

    static void DescribeFields(FieldTable<CouplingTrigger>& fields);

private:
    Ref<CouplingPoint> lastOther;
};

} // namespace sitework
