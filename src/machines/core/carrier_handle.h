/// Names a machine as a carrier that others can be loaded onto, and the pose at which a carried machine is set down.
#pragma once

#include "engine_api/objects/component.h"
#include "engine_api/objects/ref.h"
#include "foundation/math/pose_value.h"

namespace sitework {

class Machine;

class CarrierHandle final : public Component {
public:
    Ref<Machine> carrier;
    /// The drop pose: the position of one transform and the rotation of the other; the handle's own when unset.
    Ref<Transform> dropPosition;
    Ref<Transform> dropRotation;

    PoseValue GetDropPose() const;

    static void DescribeFields(FieldTable<CarrierHandle>& fields);
};

} // namespace sitework
