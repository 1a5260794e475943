// Opens a pair of hinged bodies in step with a jointed part's travel.
#include "machines/joints/joint_pair_link.h"

#include "engine_api/math/mathf.h"
#include "engine_api/resources/field_table.h"
#include "machines/joints/jointed_machine_part.h"
#include "vehicle/controllers/joint_pair_drive.h"

namespace sitework {

void JointPairLink::DescribeFields(FieldTable<JointPairLink>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Require("source", &JointPairLink::source);
    fields.Require("drive", &JointPairLink::drive);
    fields.Add("inputMin", &JointPairLink::inputMin);
    fields.Add("inputMax", &JointPairLink::inputMax);
    fields.Add("minAngle", &JointPairLink::minAngle);
    fields.Add("maxAngle", &JointPairLink::maxAngle);
}

void JointPairLink::Apply() {
    if (!source || !drive) {
        return;
    }
    // A travel of no length switches the pair at its start.
    const float span = inputMax - inputMin;
    const float share = span > 0.0f ? Mathf::Clamp01((source->GetPosition() - inputMin) / span)
                                    : (source->GetPosition() >= inputMin ? 1.0f : 0.0f);
    drive->angle = Mathf::Lerp(minAngle, maxAngle, share);
}

SITEWORK_MACHINE_PART(JointPairLink);

} // namespace sitework
