/// The reach of a crane hook: a trigger volume around the hook block that offers the free cargo pieces entering it to
/// the hook, and withdraws them as they leave, while the crane is in play and its hook at work.
#pragma once

#include "foundation/physics/enter_exit_trigger_owner.h"
#include "machines/core/machine_component.h"

#include <string_view>
#include <vector>

namespace sitework {

class CargoComponent;
class CraneHook;

class HookTrigger final : public MachineComponent, public EnterExitTriggerOwner {
public:
    /// The layer of the hook's and the markers' triggers.
    static constexpr int kHookTriggerLayer = 14;
    /// Colliders with this tag are never offered: the parts of a piece that the hook must not take it by.
    static constexpr std::string_view kIgnoredTag = "HookIgnore";

    Ref<CraneHook> crane;

    static void DescribeFields(FieldTable<HookTrigger>& fields);

    void OnInitialize() override;
    void OnMachineDestroyed() override { SetKindHandlerActive(false); }
    /// Offers a strapped piece within reach once its straps come off.
    void OnMachineUpdate() override;

    GameObject& GetEventSource() override { return GetGameObject(); }
    void HandleEnter(Collider& other) override;
    void HandleExit(Collider& other) override;
    /// Offers the crane the nearest free piece that is within the reach already: coming back into use, the hook
    /// hears no enter of what it has been over all along.
    void OfferPieceWithin();

private:
    /// The crane's machine is the one in play.
    bool InPlay() const;
    /// In play, and the hook at work in the machine's state.
    bool AtWork() const;
    Ref<CargoComponent> FreePieceOf(Collider& other) const;
    Ref<CargoComponent> PieceOf(Collider& other) const;

    /// Strapped pieces that came within reach: no hook takes them as they are, and taking the straps off brings no
    /// new enter of a piece that the hook is over already.
    std::vector<Ref<CargoComponent>> strappedWithin;
};

} // namespace sitework
