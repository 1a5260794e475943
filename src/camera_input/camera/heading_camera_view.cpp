// A view whose yaw is tied to the machine's heading plus an offset that the player swings with a drag.
#include "camera_input/camera/heading_camera_view.h"

#include "camera_input/camera/game_camera_controller.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

void HeadingCameraView::DescribeFields(FieldTable<HeadingCameraView>& fields) {
    fields.Inherit<MachineCameraView>();
    fields.Add("referenceTransform", &HeadingCameraView::referenceTransform);
    fields.Add("defaultHeadingOffset", &HeadingCameraView::defaultHeadingOffset);
    fields.Add("offsetGain", &HeadingCameraView::offsetGain);
    fields.Add("offsetRate", &HeadingCameraView::offsetRate);
}
SITEWORK_MACHINE_PART(HeadingCameraView);

// Without a reference transform, the heading comes from the view's own transform.
float HeadingCameraView::Heading() const {
    return HeadingOf(referenceTransform ? *referenceTransform : GetTransform());
}

void HeadingCameraView::OnActivated() {
    GameCameraController& camera = Controller();
    // Offset and target start equal, so no swing left from an earlier activation plays on.
    headingOffset = headingOffsetTarget = static_cast<float>(defaultHeadingOffset);
    camera.SetYawTarget(Heading() + headingOffset);
    camera.SnapYaw();
    camera.SettleOrbit();
}

void HeadingCameraView::UpdateView(float dt) {
    GameCameraController& camera = Controller();
    // Covers a share of the remaining gap each frame: at rate 0.3 and `dt` 0.02, a gap of 10
    // degrees shrinks by 0.06.
    headingOffset = Mathf::Lerp(headingOffset, headingOffsetTarget, offsetRate * dt);
    // The heading is added after the easing, so the yaw takes a turn of the machine at once and
    // only the player's swing lags.
    camera.SetYawTarget(headingOffset + Heading());
    camera.ClampPitch(true);
    camera.SnapYaw();
    camera.EaseOrbit(dt);
}

void HeadingCameraView::OnDrag(float dx, float dy) {
    // The larger movement decides, so a drag never does both; a tie goes to the pitch.
    if (Mathf::Abs(dx) > Mathf::Abs(dy)) {
        // Moves only the target, which `UpdateView` eases toward; the sum isn't wrapped at 360.
        headingOffsetTarget += offsetGain * dx;
    } else {
        Controller().RotatePitch(-dy, offsetGain * 0.5f);
    }
}

void HeadingCameraView::OnPinch(float a, float /*b*/) {
    Controller().Zoom(a);
}

} // namespace sitework
