// Turns its own object about one axis in step with a jointed part's travel: a flap, a lever or a linkage that moves
// with an arm from `minAngle` at one end of its travel to `maxAngle` at the other.
#include "machines/parts/linked_rotation_part.h"

#include "engine_api/math/mathf.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "machines/joints/jointed_machine_part.h"

namespace sitework {

void LinkedRotationPart::DescribeFields(FieldTable<LinkedRotationPart>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Require("source", &LinkedRotationPart::source);
    fields.Add("axis", &LinkedRotationPart::axis);
    fields.Add("minAngle", &LinkedRotationPart::minAngle);
    fields.Add("maxAngle", &LinkedRotationPart::maxAngle);
    fields.Add("euler", &LinkedRotationPart::euler);
}

void LinkedRotationPart::Apply() {
    const float angle = Mathf::Lerp(minAngle, maxAngle, source->GetPosition());
    switch (axis) {
    case kX: euler.x = angle; break;
    case kY: euler.y = angle; break;
    case kZ: euler.z = angle; break;
    default: break;
    }
    GetTransform().SetLocalRotation(Quaternion::Euler(euler));
}

SITEWORK_MACHINE_PART(LinkedRotationPart);

} // namespace sitework
