/// The reach of a single-load attach point: a trigger volume on the cargo trigger layer that offers the free pieces
/// entering it to the point it serves, and withdraws them as they leave, while its machine is in play.
#pragma once

#include "foundation/physics/enter_exit_trigger_owner.h"
#include "machines/core/machine_component.h"

namespace sitework {

class CargoAttachPoint;
class CargoComponent;

class CargoAttachTrigger final : public MachineComponent, public EnterExitTriggerOwner {
public:
    static constexpr int kCargoTriggerLayer = 27;

    Ref<CargoAttachPoint> attachPoint;

    static void DescribeFields(FieldTable<CargoAttachTrigger>& fields);

    void OnInitialize() override;
    void OnMachineDestroyed() override { SetKindHandlerActive(false); }

    GameObject& GetEventSource() override { return GetGameObject(); }
    /// Never called for this kind.
    void HandleStay(Collider& other) override;
    void HandleEnter(Collider& other) override;
    void HandleExit(Collider& other) override;

private:
    /// The free piece that the collider belongs to, while the machine is in play.
    Ref<CargoComponent> FreePieceOf(Collider& other) const;
};

} // namespace sitework
