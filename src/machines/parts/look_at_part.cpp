// Keeps a part pointed at a target: the barrel of a ram at the eye of its rod, the rod back at the barrel, a lamp at a
// work point.
#include "machines/parts/look_at_part.h"

#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

void LookAtPart::Aim() {
    Transform& self = GetTransform();
    if (target) {
        self.LookAt(target->Position(), self.Up());
    }
    const Vector3 euler = self.LocalEulerAngles();
    self.SetLocalRotation(Quaternion::Euler(euler.x * axisFactors.x, euler.y * axisFactors.y, euler.z * axisFactors.z));
}

void LookAtPart::DescribeFields(FieldTable<LookAtPart>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("target", &LookAtPart::target);
    fields.Add("axisFactors", &LookAtPart::axisFactors);
}

SITEWORK_MACHINE_PART(LookAtPart);

} // namespace sitework
