// A stationary machine whose place is that of a separately simulated body: its position, odometer and placement follow
// the body of its linked part rather than the prefab's root.
#include "machines/core/linked_body_machine.h"

#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "machines/core/linked_body_part.h"

namespace sitework {

void LinkedBodyMachine::DescribeFields(FieldTable<LinkedBodyMachine>& fields) {
    fields.Inherit<Machine>();
    fields.Add("linkedBody", &LinkedBodyMachine::linkedBody);
}

void LinkedBodyMachine::ResolveBody() {
    if (!linkedBody) {
        Log::Error(GetGameObject(), "The linked-body machine names no linked body");
        return;
    }
    SetBody(linkedBody->GetTransform(), linkedBody->linkedObject);
}

void LinkedBodyMachine::SetFrozen(bool frozen) {
    if (frozen && linkedBody) {
        linkedBody->FreezeBody();
    }
}

SITEWORK_COMPONENT(LinkedBodyMachine);

} // namespace sitework
