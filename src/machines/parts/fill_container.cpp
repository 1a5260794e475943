// A tank of a bulk resource on a machine: fuel, water, a spreader's salt.
#include "machines/parts/fill_container.h"

#include "career/perks/perk_modifiers.h"
#include "data/config/game_flags.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "machines/core/i_machine_hud.h"
#include "machines/core/machine_services.h"
#include "machines/parts/control_value_state.h"

namespace sitework {

// Holds a tank's content as a share of its capacity and works the amount out from it, so a change
// in the perk factor changes the amount and not the level. Writes by amount or by ratio end in
// `SetFillLevel`, which clamps and shows the indicator; a restored save sets the level directly. A
// tank marked `noSave` skips both save methods, the base class's share included.
void FillContainer::Setup() {
    GetGameObject().SetLayer(kParticleTargetLayer);
}

void FillContainer::OnInitialize() {
    GetGameObject().SetLayer(kParticleTargetLayer);
}

float FillContainer::GetCapacity() const {
    return baseCapacity * PerkModifiers::Get().GetCapacityFactor();
}

void FillContainer::SetFillLevel(float level) {
    if (GameFlags::IsInGame()) {
        if (const Ref<IMachineHud> hud = MachineServices::Get().hud) {
            // Called before the new level is stored, so the tank still reports its old level
            // during this call.
            hud->ShowWorldIndicator(*this, GetTransform());
        }
    }
    fillLevel = Mathf::Clamp01(level);
}

void FillContainer::SetAmount(float amount) {
    const float capacity = GetCapacity();
    if (capacity <= 0) {
        return; // a tank of no size would store NaN
    }
    // An amount of 150 in a tank of 100 gives 1.5, which is clamped to 1: the excess is lost.
    SetFillLevel(amount / capacity);
}

void FillContainer::WriteSaveState() {
    if (noSave) {
        return;
    }
    auto state = std::make_shared<ControlValueState>();
    saveState = state;
    MachineComponent::WriteSaveState();
    state->value = fillLevel;
}

void FillContainer::ReadSaveState() {
    if (noSave) {
        return;
    }
    MachineComponent::ReadSaveState();
    if (const auto* state = dynamic_cast<const ControlValueState*>(saveState.get())) {
        fillLevel = state->value;
    }
}

void FillContainer::DescribeFields(FieldTable<FillContainer>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("baseCapacity", &FillContainer::baseCapacity);
    fields.Add("noSave", &FillContainer::noSave);
    fields.Add("fillLevel", &FillContainer::fillLevel);
}

SITEWORK_MACHINE_PART(FillContainer);

} // namespace sitework
