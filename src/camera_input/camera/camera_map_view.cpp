// The game camera's look down on the town for the map, and its way back to the machine.
#include "camera_input/camera/camera_map_view.h"

#include "camera_input/camera/game_camera_controller.h"
#include "camera_input/camera/machine_camera_view.h"
#include "engine_api/input/input.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/render_settings.h"
#include "engine_api/system/screen.h"
#include "engine_api/time/time.h"

#include <optional>

namespace sitework {

namespace {

/// The layer that the map view leaves undrawn.
constexpr int kMapHiddenLayerBit = 1 << 22;
/// Degrees from north within which the map's markers work.
constexpr float kNorthTolerance = 1.0f;

} // namespace

// Opening saves what the map changes, the pivot's parent and the far clip, and makes MapViewStep
// the controller's mode. Closing puts these back and returns to the follow mode. Closing a map
// that isn't open does nothing, so stale saved values are never applied.
void CameraMapView::SetMapView(bool on) {
    if (on) {
        controller.mode = [this](float dt) { MapViewStep(dt); };
        if (controller.pivot) {
            savedPivotParent = controller.pivot->Parent();
            pivotReparented = true;
            controller.pivot->SetParent(&controller.GetTransform(), true);
        }
        // The map opens over the point the camera looked from.
        if (controller.mainCamera) {
            controller.mapView.focus = controller.mainCamera->GetTransform().Position();
        }
        controller.mapView.velocity = Vector3::Zero();
        controller.mapView.touching = false;
        controller.insideGeometry = false;
        controller.yawTarget = 0;
        // Only the target is set here. With a zoomMax of 200 it is 100, and MapViewApply eases the
        // real distance there from wherever the follow view left it.
        controller.distanceTarget = controller.mapView.zoomMax * 0.5f;
        if (controller.mainCamera) {
            // Has to be read before the next line overwrites it, as closing relies on it.
            savedFarClip = controller.mainCamera->FarClipPlane();
            controller.mainCamera->SetFarClipPlane(controller.mapView.farClip);
            controller.mainCamera->SetCullingMask(controller.mainCamera->CullingMask() & ~kMapHiddenLayerBit);
        }
        mapViewActive = true;
        return;
    }
    if (!mapViewActive) {
        return;
    }
    // A stopped glide never reaches the end of its routine, where the flag is cleared, so the flag
    // is cleared by hand below.
    if (glideRoutine.IsRunning()) {
        glideRoutine.Stop();
    }
    controller.mapView.gliding = false;
    controller.InstallFollowMode();
    if (pivotReparented && controller.pivot) {
        controller.pivot->SetParent(savedPivotParent.Get(), true);
        pivotReparented = false;
    }
    controller.ResetOrbitToView();
    if (controller.targetView && controller.mainCamera) {
        controller.mainCamera->SetFieldOfView(controller.targetView->fieldOfView);
    }
    if (controller.mainCamera) {
        // SetReturnFarClip may have replaced this value while the map was open, so it need not be
        // the one read on opening.
        controller.mainCamera->SetFarClipPlane(savedFarClip);
        controller.mainCamera->SetCullingMask(controller.mainCamera->CullingMask() | kMapHiddenLayerBit);
        // MapViewApply has been tying the shadow distance to the zoom, so it is worked out anew
        // from the far clip: 800 with a share of 0.5 gives 400.
        QualitySettings::Current().shadowDistance = savedFarClip * controller.shadowDistanceShare;
    }
    // One follow step straight away, so the camera doesn't wait for the next update to leave the
    // map's position.
    controller.FollowViewStep(Time::UnscaledDeltaTime());
    mapViewActive = false;
}

// The passed time is ignored. Panning comes first because MapViewApply reads the focus; the other
// way round, the camera would trail a pan by a frame.
void CameraMapView::MapViewStep(float /*dt*/) {
    if (!mapViewActive) {
        return;
    }
    MapViewPan();
    MapViewApply(Time::UnscaledDeltaTime());
}

void CameraMapView::MapViewPan() {
    const float dt = Time::UnscaledDeltaTime();
    std::optional<Vector3> input;
    // A glide shuts the finger out, so the two don't pull the focus in different directions.
    if (!controller.mapView.gliding && controller.mainCamera &&
        (controller.mapView.touching || Input::TouchCount() > 0)) {
        // The touch position is a share of the screen, with z as its height: (0.5, 0.25) on 1920
        // by 1080 becomes pixel (960, 270).
        const Vector2 screen(controller.mapView.touchPosition.x * static_cast<float>(Screen::Width()),
                             controller.mapView.touchPosition.z * static_cast<float>(Screen::Height()));
        // A ray above the horizon gives no pan this frame.
        if (const std::optional<float> hit =
                controller.mapView.GroundPlane().Raycast(controller.mainCamera->ScreenPointToRay(screen))) {
            // The drag velocity is turned by the heading of the camera's parent; without a parent
            // it is used as it comes.
            const Ref<Transform> parent = controller.mainCamera->GetTransform().Parent();
            const float heading = parent ? parent->LocalEulerAngles().y : 0.0f;
            input = Quaternion::AngleAxis(heading, Vector3::Up()) * controller.mapView.DragVelocity(*hit, dt);
        }
    }
    // Runs every frame, with an empty input when no finger drags or a glide is on.
    controller.mapView.Pan(input, controller.distance, dt);
}

void CameraMapView::MapViewApply(float dt) {
    // Covers a share of the remaining gap each frame: from 40 towards 100, at a rate of 3 and a
    // step of 0.02 s, it moves 6% of 60, to 43.6.
    controller.distance = Mathf::Lerp(controller.distance, controller.distanceTarget, controller.mapView.zoomRate * dt);
    QualitySettings::Current().shadowDistance = 2 * controller.distance;
    if (controller.mainCamera && controller.pivot) {
        // Backs off from the focus along the pivot's own axis, so the focus stays `distance` ahead
        // of the camera whatever the tilt.
        controller.mainCamera->GetTransform().SetPosition(
            controller.pivot->Rotation() * Vector3(0, 0, -controller.distance) + controller.mapView.focus);
    }
    // Read from the eased distance and not its target, so the tilt changes along with the zoom.
    controller.pitchTarget = controller.mapView.pitchByZoom.Evaluate(controller.distance);
    controller.SmoothPitch(5 * dt);
    controller.SmoothYaw(controller.yawTarget, 3 * dt);
    controller.RotatePivot(5);
    // North lies at both ends of the circle: 0.6 and 359.4 count, 1.5 doesn't. The event is raised
    // on each step that passes, not once per turn, so listeners must bear repeats.
    if (controller.yaw < kNorthTolerance || controller.yaw > 360.0f - kNorthTolerance) {
        mapFacingNorth.Raise();
    }
}

void CameraMapView::FocusMapOn(const Vector3& point, float zoom) {
    if (!mapViewActive) {
        return;
    }
    controller.mapView.glidePoint = point;
    if (zoom != 0.0f) {
        // A zoom outside the range is pulled to its nearer end: with limits of 30 and 200, 500
        // becomes 200.
        controller.distanceTarget = Mathf::Clamp(zoom, controller.mapView.zoomMin, controller.mapView.zoomMax);
    }
    if (glideRoutine.IsRunning()) {
        glideRoutine.Stop();
    }
    // Set after the old glide is stopped and before the new one starts, so MapViewPan ignores the
    // finger from the outset.
    controller.mapView.gliding = true;
    glideRoutine = controller.StartCoroutine(GlideRoutine());
}

Routine CameraMapView::GlideRoutine() {
    while (true) {
        // The result is looked at only after the wait, so the finger stays shut out for one more
        // frame after the last glide step.
        const bool going = controller.mapView.GlideStep(Time::UnscaledDeltaTime());
        co_await NextFrame();
        if (!going) {
            break;
        }
    }
    controller.mapView.gliding = false;
}

} // namespace sitework
