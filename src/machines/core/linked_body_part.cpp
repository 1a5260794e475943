// The part that carries the separately simulated body of a linked-body machine: the machine stands where it is.
#include "machines/core/linked_body_part.h"

#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"

namespace sitework {

void LinkedBodyPart::DescribeFields(FieldTable<LinkedBodyPart>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("linkedObject", &LinkedBodyPart::linkedObject);
}

void LinkedBodyPart::OnInitialize() {
    if (!linkedObject) {
        Log::Error(*this, "The linked body part names no body");
    }
    ClaimPhysics();
    ClaimPose();
}

void LinkedBodyPart::FreezeBody() {
    const Ref<Rigidbody> body = GetPartBody();
    if (!body) {
        return;
    }
    body->SetVelocity(Vector3::Zero());
    body->SetAngularVelocity(Vector3::Zero());
    body->SetKinematic(true);
    body->interpolation = RigidbodyInterpolation::None;
}

SITEWORK_MACHINE_PART(LinkedBodyPart);

} // namespace sitework
