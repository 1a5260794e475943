// The ride-along view: the camera rig hangs on the view itself, in a cab or on a boom, and neither orbits nor zooms.
#include "camera_input/camera/attached_camera_view.h"

#include "camera_input/camera/game_camera_controller.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

void AttachedCameraView::DescribeFields(FieldTable<AttachedCameraView>& fields) {
    fields.Inherit<MachineCameraView>();
    fields.Add("lookedThrough", &AttachedCameraView::lookedThrough);
}
SITEWORK_MACHINE_PART(AttachedCameraView);

void AttachedCameraView::Awake() {
    MachineCameraView::Awake();
    // The view rides along whatever the prefab says.
    attachPivot = true;
}

void AttachedCameraView::OnActivated() {
    Controller().ResetPivotLocal();
    ShowLookedThrough(false);
}

void AttachedCameraView::OnDeactivated() {
    ShowLookedThrough(true);
}

void AttachedCameraView::ShowLookedThrough(bool shown) {
    for (const Ref<Renderer>& renderer : lookedThrough) {
        if (renderer) {
            renderer->SetEnabled(shown);
        }
    }
}

} // namespace sitework
