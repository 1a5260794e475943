// The reach of a coupling point: a trigger that makes the point and another that comes within it each other's
// candidates, and forgets them when they part.
#include "machines/coupling/coupling_trigger.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/physics/collider.h"
#include "engine_api/resources/field_table.h"
#include "machines/coupling/coupling_point.h"

namespace sitework {

void CouplingTrigger::OnInitialize() {
    GetGameObject().SetLayer(kCouplingLayer);
    SetKindHandlerActive(true);
}

void CouplingTrigger::OnMachineDestroyed() {
    SetKindHandlerActive(false);
}

void CouplingTrigger::HandleEnter(Collider& other) {
    if (const Ref<CouplingPoint> point = other.GetComponent<CouplingPoint>(); point && owner && point != owner) {
        lastOther = point;
        owner->Link(*point);
    }
}

void CouplingTrigger::HandleExit(Collider& other) {
    if (const Ref<CouplingPoint> point = other.GetComponent<CouplingPoint>(); point && owner) {
        owner->Unlink(*point);
    }
}

void CouplingTrigger::DescribeFields(FieldTable<CouplingTrigger>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("owner", &CouplingTrigger::owner);
}

SITEWORK_MACHINE_PART(CouplingTrigger);

} // namespace sitework
