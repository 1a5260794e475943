// The reach of a crane hook: a trigger volume around the hook block that offers the free cargo pieces entering it to
// the hook, and withdraws them as they leave, while the crane is in play and its hook at work.
#include "cargo/hook/hook_trigger.h"

#include "cargo/hook/crane_hook.h"
#include "cargo/piece/cargo_component.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/physics.h"
#include "engine_api/physics/sphere_collider.h"
#include "engine_api/resources/field_table.h"
#include "machines/core/machine.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sitework {

void HookTrigger::OnInitialize() {
    GetGameObject().SetLayer(kHookTriggerLayer);
    SetKindHandlerActive(true);
}

bool HookTrigger::InPlay() const {
    return crane && crane->GetMachineRef() && crane->GetMachine().IsActive();
}

bool HookTrigger::AtWork() const {
    return InPlay() && crane->IsEnabledInMachineState();
}

Ref<CargoComponent> HookTrigger::PieceOf(Collider& other) const {
    if (!InPlay() || other.GetGameObject().Tag() == kIgnoredTag) {
        return nullptr;
    }
    return other.GetComponentInParent<CargoComponent>();
}

Ref<CargoComponent> HookTrigger::FreePieceOf(Collider& other) const {
    const Ref<CargoComponent> piece = PieceOf(other);
    return piece && piece->IsFree() ? piece : Ref<CargoComponent>();
}

void HookTrigger::HandleEnter(Collider& other) {
    // The hook works only in the crane's working states: a truck driving with its hook over its own bed, or past
    // the pieces beside the road, offers none of them. Back at work, the hook offers what is within reach then.
    if (!AtWork()) {
        return;
    }
    const Ref<CargoComponent> piece = PieceOf(other);
    if (!piece) {
        return;
    }
    if (piece->IsFree()) {
        crane->SetCandidate(*piece);
    } else if (piece->IsSecured() && std::ranges::find(strappedWithin, piece) == strappedWithin.end()) {
        strappedWithin.push_back(piece);
    }
}

void HookTrigger::HandleExit(Collider& other) {
    const Ref<CargoComponent> piece = other.GetComponentInParent<CargoComponent>();
    std::erase(strappedWithin, piece);
    if (const Ref<CargoComponent> free = FreePieceOf(other)) {
        crane->ClearCandidate(*free);
    }
}

void HookTrigger::OnMachineUpdate() {
    if (strappedWithin.empty()) {
        return;
    }
    std::erase_if(strappedWithin, [](const Ref<CargoComponent>& piece) { return !piece; });
    for (auto it = strappedWithin.begin(); it != strappedWithin.end();) {
        const Ref<CargoComponent> piece = *it;
        if (piece->IsSecured()) {
            ++it;
            continue;
        }
        it = strappedWithin.erase(it);
        // Unstrapped under the hook: offered as if it had just come within reach.
        if (piece->IsFree() && AtWork() && !crane->GetCandidate()) {
            crane->SetCandidate(*piece);
        }
    }
}

void HookTrigger::OfferPieceWithin() {
    const Ref<SphereCollider> reach = GetComponent<SphereCollider>();
    if (!crane || !reach || !reach->IsActiveAndEnabled()) {
        return;
    }
    const Vector3 scale = GetTransform().LossyScale();
    const float radius = reach->Radius() * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    const Vector3 centre = GetTransform().TransformPoint(reach->Center());
    // What the reach's trigger meets, the nearest first.
    const QueryFilter met(Physics::LayersCollidingWith(kHookTriggerLayer));
    for (const Ref<Collider>& other : Physics::OverlapSphere(centre, radius, met)) {
        if (crane->GetCandidate()) {
            return;
        }
        if (other && other.Get() != reach.Get()) {
            HandleEnter(*other);
        }
    }
}

void HookTrigger::DescribeFields(FieldTable<HookTrigger>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Require("crane", &HookTrigger::crane);
}

SITEWORK_MACHINE_PART(HookTrigger);

} // namespace sitework
