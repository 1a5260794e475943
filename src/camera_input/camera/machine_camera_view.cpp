// A way of looking at a machine, carried by the machine as one of its parts: orbit freely, follow the heading, ride
// along, chase the moving vehicle or look from far away.
#include "camera_input/camera/machine_camera_view.h"

#include "camera_input/camera/game_camera_controller.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "machines/core/machine.h"

namespace sitework {

void MachineCameraView::DescribeFields(FieldTable<MachineCameraView>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("attachPivot", &MachineCameraView::attachPivot);
    fields.Add("viewId", &MachineCameraView::viewId);
    fields.Add("isDefault", &MachineCameraView::isDefault);
    fields.Add("minDistance", &MachineCameraView::minDistance);
    fields.Add("maxDistance", &MachineCameraView::maxDistance);
    fields.Add("zoomSpeed", &MachineCameraView::zoomSpeed);
    fields.Add("distanceRate", &MachineCameraView::distanceRate);
    fields.Add("pitchCurve", &MachineCameraView::pitchCurve);
    fields.Add("fieldOfView", &MachineCameraView::fieldOfView);
}

void MachineCameraView::SaveOrbit() {
    const GameCameraController& camera = Controller();
    savedYawTarget = camera.GetYawTarget();
    savedPitchTarget = camera.GetPitchTarget();
    savedDistance = Mathf::Clamp(camera.GetDistance(), minDistance, maxDistance);
    hasSavedOrbit = true;
}

bool MachineCameraView::RestoreSavedOrbit() const {
    if (hasSavedOrbit) {
        Controller().SetOrbitImmediate(savedPitchTarget, savedYawTarget, savedDistance);
    }
    return hasSavedOrbit;
}

void MachineCameraView::OnMachineStateChanged(int /*previousState*/, int newState) {
    if (newState == Machine::kIdle) {
        return;
    }
    // Only the view in use restarts: every view of the state restarting would leave the orbit to the last one.
    const Ref<GameCameraController> camera = GameCameraController::Instance();
    if (IsEnabledInMachineState() && camera && camera->GetTarget().Get() == this) {
        OnActivated();
    }
}

float MachineCameraView::HeadingOf(const Transform& transform) {
    return transform.EulerAngles().y;
}

GameCameraController& MachineCameraView::Controller() {
    return *GameCameraController::Instance();
}

} // namespace sitework
