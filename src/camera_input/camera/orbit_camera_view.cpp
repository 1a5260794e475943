// The free orbit about a machine: drags turn and tilt it, pinches zoom, and it comes back where the player left it.
#include "camera_input/camera/orbit_camera_view.h"

#include "camera_input/camera/game_camera_controller.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

void OrbitCameraView::DescribeFields(FieldTable<OrbitCameraView>& fields) {
    fields.Inherit<MachineCameraView>();
    fields.Add("referenceTransform", &OrbitCameraView::referenceTransform);
    fields.Add("yawGain", &OrbitCameraView::yawGain);
    fields.Add("yawRate", &OrbitCameraView::yawRate);
}
SITEWORK_MACHINE_PART(OrbitCameraView);

// Falls back to the view's own transform while `referenceTransform` is unset.
float OrbitCameraView::Heading() const {
    return HeadingOf(referenceTransform ? *referenceTransform : GetTransform());
}

void OrbitCameraView::OnActivated() {
    // An orbit kept by `SaveOrbit` wins, also when a machine state change activates the view
    // again; the heading counts only while none has been kept.
    if (RestoreSavedOrbit()) {
        return;
    }
    GameCameraController& camera = Controller();
    camera.SetYawTarget(Heading());
    camera.SnapYaw();
    camera.SettleOrbit();
}

void OrbitCameraView::UpdateView(float dt) {
    GameCameraController& camera = Controller();
    camera.ClampPitch(true);
    // Eases toward the yaw target instead of jumping to it; the step is `yawRate` scaled by the
    // frame's time.
    camera.SmoothYaw(camera.GetYawTarget(), yawRate * dt);
    camera.EaseOrbit(dt);
}

void OrbitCameraView::OnDrag(float dx, float dy) {
    // Only the larger axis acts, so a slanted drag never turns and tilts at once, and a tie tilts.
    // With the default gains, (3, -2) turns by 3 at gain 1, while (2, -2) tilts by 2 at gain 0.5.
    if (Mathf::Abs(dx) > Mathf::Abs(dy)) {
        Controller().RotateYaw(dx, yawGain);
    } else {
        Controller().RotatePitch(-dy, yawGain * pitchShare);
    }
}

void OrbitCameraView::OnPinch(float a, float /*b*/) {
    Controller().Zoom(a);
}

} // namespace sitework
