// Names a machine as a carrier that others can be loaded onto, and the pose at which a carried machine is set down.
#include "machines/core/carrier_handle.h"

#include "engine_api/math/mathf.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "foundation/math/speed_units.h"
#include "machines/core/machine.h"

namespace sitework {

namespace {
/// km/h above which the carrier counts as moving.
constexpr float kMovingSpeed = 0.25f;
/// Per second: how fast the smoothed speed follows the measured one.
constexpr float kSpeedSmoothing = 5.0f;
/// m ahead of the carrier of the point tracked in lead mode.
constexpr float kLeadAhead = 15.0f;
} // namespace

void CarrierHandle::DescribeFields(FieldTable<CarrierHandle>& fields) {
    fields.Add("carrier", &CarrierHandle::carrier);
    fields.Add("dropPosition", &CarrierHandle::dropPosition);
    fields.Add("dropRotation", &CarrierHandle::dropRotation);
    fields.Add("radius", &CarrierHandle::radius);
}

Transform& CarrierHandle::PositionTransform() const {
    return carrier ? carrier->GetBodyTransform() : GetTransform();
}

Vector3 CarrierHandle::UpdatePosition(int mode, float step) {
    if (step > 0.0f) {
        measuredSpeed = Vector3::Distance(currentPosition, lastPosition) / step * kKmhPerMetrePerSecond;
    }
    smoothedSpeed = Mathf::Lerp(smoothedSpeed, measuredSpeed, Time::DeltaTime() * kSpeedSmoothing);
    lastPosition = currentPosition;
    const Transform& at = PositionTransform();
    currentPosition = at.Position();
    if (mode == kLeadMode) {
        currentPosition += at.TransformDirection({0.0f, 0.0f, kLeadAhead});
    }
    return currentPosition;
}

void CarrierHandle::Reset() {
    smoothedSpeed = 0.0f;
    measuredSpeed = 0.0f;
    currentPosition = PositionTransform().Position();
    lastPosition = currentPosition;
}

bool CarrierHandle::IsMoving() const {
    return smoothedSpeed > kMovingSpeed;
}

PoseValue CarrierHandle::GetDropPose() const {
    const Transform& position = dropPosition ? *dropPosition : GetTransform();
    const Transform& rotation = dropRotation ? *dropRotation : GetTransform();
    return {position.Position(), rotation.Rotation()};
}

SITEWORK_COMPONENT(CarrierHandle);

} // namespace sitework
