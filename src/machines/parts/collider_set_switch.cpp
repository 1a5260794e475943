// Swaps between two sets of colliders as a jointed part opens past a threshold: a tailgate that lies flat needs other
// colliders than one that stands up.
#include "machines/parts/collider_set_switch.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/physics/collider.h"
#include "engine_api/resources/field_table.h"
#include "machines/joints/jointed_machine_part.h"

namespace sitework {

// Gathers the colliders under two root objects at initialization and enables one set while it
// disables the other, by whether the watched part's position is above a threshold. `Apply` sets
// both sets outright, at initialization, after a load and after a restored pose; the machine's
// update calls `SetOpen` only when the part's side of the threshold differs from the stored
// `open`.
void ColliderSetSwitch::DescribeFields(FieldTable<ColliderSetSwitch>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("closedSetRoot", &ColliderSetSwitch::closedSetRoot);
    fields.Add("openSetRoot", &ColliderSetSwitch::openSetRoot);
    fields.Add("part", &ColliderSetSwitch::part);
    fields.Add("threshold", &ColliderSetSwitch::threshold);
}

void ColliderSetSwitch::OnInitialize() {
    if (closedSetRoot) {
        closedColliders = closedSetRoot->GetComponentsInChildren<Collider>(true);
    }
    if (openSetRoot) {
        openColliders = openSetRoot->GetComponentsInChildren<Collider>(true);
    }
    Apply();
}

bool ColliderSetSwitch::IsPartOpen() const {
    // Exactly at the threshold, or with no part set, it counts as closed.
    return part && part->GetPosition() > threshold;
}

void ColliderSetSwitch::Apply() {
    SetOpen(IsPartOpen());
}

void ColliderSetSwitch::SetOpen(bool isOpen) {
    open = isOpen ? 1 : 0;
    for (const Ref<Collider>& collider : closedColliders) {
        if (collider) {
            collider->SetEnabled(!isOpen);
        }
    }
    // This loop runs last, so a collider found under both roots ends up enabled only while open.
    for (const Ref<Collider>& collider : openColliders) {
        if (collider) {
            collider->SetEnabled(isOpen);
        }
    }
}

void ColliderSetSwitch::OnMachineUpdate() {
    const bool isOpen = IsPartOpen();
    if (!isOpen && open == 1) {
        SetOpen(false);
    } else if (isOpen && open == 0) {
        SetOpen(true);
    }
}

void ColliderSetSwitch::OnPoseRestored(int /*mode*/) {
    Apply();
}

SITEWORK_MACHINE_PART(ColliderSetSwitch);

} // namespace sitework
