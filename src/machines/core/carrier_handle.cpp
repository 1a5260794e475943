#include "machines/core/carrier_handle.h"

#include "engine_api/resources/field_table.h"
#include "machines/core/machine.h"

namespace sitework {

void CarrierHandle::DescribeFields(FieldTable<CarrierHandle>& fields) {
    fields.Add("carrier", &CarrierHandle::carrier);
    fields.Add("dropPosition", &CarrierHandle::dropPosition);
    fields.Add("dropRotation", &CarrierHandle::dropRotation);
}

PoseValue CarrierHandle::GetDropPose() const {
    const Transform& position = dropPosition ? *dropPosition : GetTransform();
    const Transform& rotation = dropRotation ? *dropRotation : GetTransform();
    return {position.Position(), rotation.Rotation()};
}

SITEWORK_COMPONENT(CarrierHandle);

} // namespace sitework
