// The game camera's map view: settings and state of the look down on the town.
#include "camera_input/camera/map_view_settings.h"

#include "engine_api/math/mathf.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

namespace {

/// A glide ends this close to its point, along the ground.
constexpr float kGlideArrival = 2.0f;
/// The glide closes `maxPanSpeed` / this of the gap per second.
constexpr float kGlideDivisor = 750.0f;

/// One axis of a focus that the spring pulls back from beyond an edge (`over` the overshoot it pulled by, as in
/// `Pan`): once back at the edge it stops there.
void SettleAtEdge(float& position, float& speed, float over, float lo, float hi) {
    if (over < 0.0f && position <= hi) {
        position = hi;
        speed = 0.0f;
    } else if (over > 0.0f && position >= lo) {
        position = lo;
        speed = 0.0f;
    }
}

} // namespace

void MapViewSettings::DescribeFields(FieldTable<MapViewSettings>& fields) {
    fields.Add("farClip", &MapViewSettings::farClip);
    fields.Add("panGain", &MapViewSettings::panGain);
    fields.Add("maxPanSpeed", &MapViewSettings::maxPanSpeed);
    fields.Add("freeDamping", &MapViewSettings::freeDamping);
    fields.Add("touchDamping", &MapViewSettings::touchDamping);
    fields.Add("zoomMin", &MapViewSettings::zoomMin);
    fields.Add("zoomMax", &MapViewSettings::zoomMax);
    fields.Add("pinchGain", &MapViewSettings::pinchGain);
    fields.Add("zoomRate", &MapViewSettings::zoomRate);
    fields.Add("pitchByZoom", &MapViewSettings::pitchByZoom);
    fields.Add("groundHeight", &MapViewSettings::groundHeight);
    fields.Add("boundsMinNear", &MapViewSettings::boundsMinNear);
    fields.Add("boundsMaxNear", &MapViewSettings::boundsMaxNear);
    fields.Add("boundsMinFar", &MapViewSettings::boundsMinFar);
    fields.Add("boundsMaxFar", &MapViewSettings::boundsMaxFar);
    fields.Add("boundsSpring", &MapViewSettings::boundsSpring);
    fields.Add("edgeDamping", &MapViewSettings::edgeDamping);
}

void MapViewSettings::Bounds(float distance, Vector3& lo, Vector3& hi) const {
    const float t = Mathf::InverseLerp(zoomMin, zoomMax, distance);
    lo = Vector3::Lerp(boundsMinNear, boundsMinFar, t);
    hi = Vector3::Lerp(boundsMaxNear, boundsMaxFar, t);
}

Vector3 MapViewSettings::DragVelocity(float rayDistance, float dt) const {
    if (dt <= 0.0f) {
        return Vector3::Zero();
    }
    return -dragDelta / dt * rayDistance * panGain;
}

void MapViewSettings::Pan(std::optional<Vector3> touchInput, float distance, float dt) {
    if (gliding) {
        return;
    }
    Vector3 damping(freeDamping, 0.0f, freeDamping);
    Vector3 input = Vector3::Zero();
    if (touchInput) {
        input = *touchInput;
        damping = Vector3(touchDamping, 0.0f, touchDamping);
    }
    Vector3 lo;
    Vector3 hi;
    Bounds(distance, lo, hi);
    Vector3 over = Vector3::Zero();
    const Vector3 toHi = hi - focus;
    if (toHi.x < 0.0f) {
        over.x += toHi.x;
        damping.x = edgeDamping;
    }
    if (toHi.z < 0.0f) {
        over.z += toHi.z;
        damping.z = edgeDamping;
    }
    const Vector3 toLo = lo - focus;
    if (toLo.x > 0.0f) {
        over.x += toLo.x;
        damping.x = edgeDamping;
    }
    if (toLo.z > 0.0f) {
        over.z += toLo.z;
        damping.z = edgeDamping;
    }
    const Vector3 goal = input + over * boundsSpring;
    // The damping divides the change of each frame, not of a second.
    velocity.x += (goal.x - velocity.x) / damping.x;
    velocity.z += (goal.z - velocity.z) / damping.z;
    velocity.y = goal.y;
    if (velocity.Magnitude() > maxPanSpeed) {
        velocity = velocity.Normalized() * maxPanSpeed;
    }
    focus += velocity * dt;
    // Let go beyond the edge, the spring pulls the focus back to it and no farther: the speed that the spring gave
    // would otherwise coast the map on, deep into the town and for seconds, from where the player left it.
    if (!touchInput) {
        SettleAtEdge(focus.x, velocity.x, over.x, lo.x, hi.x);
        SettleAtEdge(focus.z, velocity.z, over.z, lo.z, hi.z);
    }
    dragDelta = Vector3::Zero();
}

float MapViewSettings::Pinch(float distanceTarget, float pinch) const {
    return Mathf::Clamp(distanceTarget - pinch * pinchGain, zoomMin, zoomMax);
}

bool MapViewSettings::GlideStep(float dt) {
    Vector3 gap = focus - glidePoint;
    gap.y = 0.0f;
    focus = Vector3::Lerp(focus, glidePoint, dt * maxPanSpeed / kGlideDivisor);
    return gap.Magnitude() > kGlideArrival;
}

} // namespace sitework
