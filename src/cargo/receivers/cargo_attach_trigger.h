/// The reach of a single-load attach point: a trigger volume on the cargo trigger layer that offers the free pieces
/// entering it to the point it serves, and withdraws them as they leave, while its machine is in play.
#pragma once

#include "foundation/physics/kind_handler.h"
#include "machines/core/machine_component.h"

namespace sitework {

class CargoAttachPoint;
class CargoComponent;

class CargoAttachTrigger final : public MachineComponent, public ITriggerKindOwner {
public:
    static constexpr int kCargoTriggerLayer = 27;

    Ref<CargoAttachPoint> attachPoint;

    static void DescribeFields(FieldTable<CargoAttachTrigger>& fields);

    void OnInitialize() override;
    void OnMachineDestroyed() override { SetKindHandlerActive(false); }

    int GetKind() const override { return kPhysicsEnter | kPhysicsExit; }
    Ref<TriggerKindHandler> GetKindHandler() const override { return kindHandler; }
    void SetKindHandler(Ref<TriggerKindHandler> handler) override { kindHandler = handler; }
    GameObject& GetEventSource() override { return GetGameObject(); }
    /// Never called for this kind.
    void HandleStay(Collider& other) override;
    void HandleEnter(Collider& other) override;
    void HandleExit(Collider& other) override;

private:
    /// The free piece that the collider belongs to, while the machine is in play.
    Ref<CargoComponent> FreePieceOf(Collider& other) const;

    Ref<TriggerKindHandler> kindHandler;
};

} // namespace sitework
