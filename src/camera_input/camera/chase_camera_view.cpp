// A view that swings behind the moving vehicle once the player stops touching the screen, and in front of it when it
// reverses; its look point leads the vehicle by speed and distance.
#include "camera_input/camera/chase_camera_view.h"

#include "camera_input/camera/game_camera_controller.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "foundation/math/speed_units.h"
#include "vehicle/core/vehicle_data_bus.h"

namespace sitework {

// Steers the controller's orbit round a look point that this object's own transform carries. On
// each update ComputeYawTarget works out the wanted yaw and moves the look point, then UpdateView
// hands the yaw to the controller, which does the smoothing. Drags and pinches go straight to the
// controller, and the time of the last drag holds the automatic swing back. Start must run before
// the first update, because the look point is measured from the local position it stores.
void ChaseCameraView::DescribeFields(FieldTable<ChaseCameraView>& fields) {
    fields.Inherit<MachineCameraView>();
    fields.Add("referenceTransform", &ChaseCameraView::referenceTransform);
    fields.Add("rigidbody", &ChaseCameraView::rigidbody);
    fields.Add("yawRate", &ChaseCameraView::yawRate);
    fields.Add("swingRate", &ChaseCameraView::swingRate);
    fields.Add("pitchGain", &ChaseCameraView::pitchGain);
    fields.Add("steeringSwing", &ChaseCameraView::steeringSwing);
    fields.Add("swingGain", &ChaseCameraView::swingGain);
    fields.Add("minSwingSpeed", &ChaseCameraView::minSwingSpeed);
    fields.Add("lookOffset", &ChaseCameraView::lookOffset);
    fields.Add("offsetBySpeed", &ChaseCameraView::offsetBySpeed);
    fields.Add("offsetByDistance", &ChaseCameraView::offsetByDistance);
}
SITEWORK_MACHINE_PART(ChaseCameraView);

void ChaseCameraView::Start() {
    MachineCameraView::Start();
    startLocalPosition = GetTransform().LocalPosition();
}

float ChaseCameraView::Heading() const {
    return HeadingOf(referenceTransform ? *referenceTransform : GetTransform());
}

// A saved orbit wins. Without one the yaw is set to the heading outright, so the view doesn't open
// with a long swing.
void ChaseCameraView::OnActivated() {
    if (RestoreSavedOrbit()) {
        return;
    }
    GameCameraController& camera = Controller();
    camera.SetYaw(Heading());
    camera.SettleOrbit();
}

// The target is set before the smoothing that reads it; otherwise the yaw would chase the previous
// frame's target.
void ChaseCameraView::UpdateView(float dt) {
    GameCameraController& camera = Controller();
    camera.SetYawTarget(ComputeYawTarget(dt));
    camera.ClampPitch(true);
    camera.SmoothYaw(camera.GetYawTarget(), yawRate * dt);
    camera.EaseOrbit(dt);
}

float ChaseCameraView::ComputeYawTarget(float dt) {
    GameCameraController& camera = Controller();
    // Starting from the present target leaves the yaw where the player put it during a drag or at
    // low speed.
    float yaw = camera.GetYawTarget();
    float speed = 0;
    if (camera.IsDragActive()) {
        lastTouchTime = Time::RealtimeSinceStartup();
    } else {
        const Transform& reference = referenceTransform ? *referenceTransform : GetTransform();
        // Speed along the reference's forward axis: 10 m/s ahead gives 36 km/h, reversing gives a
        // negative value and a purely sideways slide 0. Without a rigidbody it is 0, so there is
        // no swing.
        speed = rigidbody ? Vector3::Dot(rigidbody->Velocity(), reference.Forward()) * kKmhPerMetrePerSecond : 0.0f;
        if (Mathf::Abs(speed) > minSwingSpeed) {
            const float steering = dataBus ? dataBus->Get(InputSlot::Steering) * kBusScale : 0.0f;
            steeringSmoothed = Mathf::Lerp(steeringSmoothed, steering, 2 * dt);
            // The swing fades in during the second after the last touch.
            const float fade = Mathf::Clamp01(Time::RealtimeSinceStartup() - 1 - lastTouchTime);
            // In reverse the goal is turned half round: a heading of 270 gives 450, which the
            // angle interpolation treats as 90.
            const float behind = (speed > 0 ? 0.0f : 180.0f) + Heading();
            // The fade is 0 until one second after the last touch, 0.25 at 1.25 s and full at two
            // seconds. The steering term isn't faded, and its sign flips in reverse.
            yaw = Mathf::LerpAngle(yaw + steeringSmoothed * steeringSwing * Mathf::Sign(speed), behind,
                                   fade * swingGain * dt * swingRate);
        }
    }
    const Vector3 lead = startLocalPosition + lookOffset * offsetByDistance.Evaluate(camera.GetDistance());
    // During a drag the speed is still 0 here, so the look point heads for its standstill place.
    // If the speed curve gives 0.5 and the lead is 4 m, the goal is 2 m out.
    lookPointTarget = Vector3::Lerp(startLocalPosition, lead, offsetBySpeed.Evaluate(speed));
    GetTransform().SetLocalPosition(Vector3::Lerp(GetTransform().LocalPosition(), lookPointTarget, dt));
    return yaw;
}

void ChaseCameraView::OnDrag(float dx, float dy) {
    // Only the larger movement counts, so a slanting drag never turns both ways at once; a tie
    // goes to pitch.
    if (Mathf::Abs(dx) > Mathf::Abs(dy)) {
        Controller().RotateYaw(dx, pitchGain);
    } else {
        Controller().RotatePitch(-dy, pitchGain * 0.5f);
    }
}

void ChaseCameraView::OnPinch(float a, float /*b*/) {
    Controller().Zoom(a);
}

} // namespace sitework
