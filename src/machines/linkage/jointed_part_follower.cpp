// Slides its object along one of its local axes in step with a jointed part's travel: the rod of a telescopic section,
// a cover over a sliding joint.
#include "machines/linkage/jointed_part_follower.h"

#include "engine_api/math/mathf.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "machines/joints/jointed_machine_part.h"

namespace sitework {

void JointedPartFollower::Setup() {
    startPosition = endPosition = currentPosition = GetTransform().LocalPosition();
    switch (axisIndex) {
    case kX: endPosition.x += travel; break;
    case kY: endPosition.y += travel; break;
    case kZ: endPosition.z += travel; break;
    default: break; // no axis: it stays at the start
    }
    Apply();
}

void JointedPartFollower::Apply() {
    const float input = source ? source->GetPosition() : 0;
    const float t = inputMin == inputMax ? 0 : Mathf::Clamp01(Mathf::InverseLerp(inputMin, inputMax, input));
    currentPosition = Vector3::Lerp(startPosition, endPosition, t);
    GetTransform().SetLocalPosition(currentPosition);
}

void JointedPartFollower::DescribeFields(FieldTable<JointedPartFollower>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("source", &JointedPartFollower::source);
    fields.Add("inputMin", &JointedPartFollower::inputMin);
    fields.Add("inputMax", &JointedPartFollower::inputMax);
    fields.Add("axisIndex", &JointedPartFollower::axisIndex);
    fields.Add("travel", &JointedPartFollower::travel);
}

SITEWORK_MACHINE_PART(JointedPartFollower);

} // namespace sitework
