/// The reach of a crane hook: a trigger volume around the hook block that offers the free cargo pieces entering it to
/// the hook, and withdraws them as they leave, while the crane is in play and its hook at work.
#pragma once

#include "foundation/physics/kind_handler.h"
#include "machines/core/machine_component.h"

#include <string_view>

namespace sitework {

class CargoComponent;
class CraneHook;

class HookTrigger final : public MachineComponent, public ITriggerKindOwner {
public:
    /// The layer of the hook's and the markers' triggers.
    static constexpr int kHookTriggerLayer = 14;
    /// Colliders with this tag are never offered: the parts of a piece that the hook must not take it by.
    static constexpr std::string_view kIgnoredTag = "HookIgnore";

    Ref<CraneHook> crane;

    static void DescribeFields(FieldTable<HookTrigger>& fields);

    void OnInitialize() override;
    void OnMachineDestroyed() override { SetKindHandlerActive(false); }

    int GetKind() const override { return kPhysicsEnter | kPhysicsExit; }
    Ref<TriggerKindHandler> GetKindHandler() const override { return kindHandler; }
    void SetKindHandler(Ref<TriggerKindHandler> handler) override { kindHandler = handler; }
    GameObject& GetEventSource() override { return GetGameObject(); }
    void HandleStay(Collider& /*other*/) override {}
    void HandleEnter(Collider& other) override;
    void HandleExit(Collider& other) override;
    /// Offers the crane the nearest free piece that is within the reach already: coming back into use, the hook
    /// hears no enter of what it has been over all along.
    void OfferPieceWithin();

private:
    Ref<CargoComponent> FreePieceOf(Collider& other) const;

    Ref<TriggerKindHandler> kindHandler;
};

} // namespace sitework
