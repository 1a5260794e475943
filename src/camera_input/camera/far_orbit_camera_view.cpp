// A wide view from the side-rear at the farthest distance; it tilts ten times slower than it turns.
#include "camera_input/camera/far_orbit_camera_view.h"

#include "camera_input/camera/game_camera_controller.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

void FarOrbitCameraView::DescribeFields(FieldTable<FarOrbitCameraView>& fields) {
    fields.Inherit<OrbitCameraView>();
}
SITEWORK_MACHINE_PART(FarOrbitCameraView);

void FarOrbitCameraView::OnActivated() {
    GameCameraController& camera = Controller();
    camera.SetDistance(maxDistance);
    camera.SetYawTarget(Heading() + kYawFromHeading);
    camera.SnapYaw();
    camera.SettleOrbit();
}

} // namespace sitework
