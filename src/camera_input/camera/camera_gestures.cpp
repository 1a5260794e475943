// The player's camera gestures: to the camera mode that is on, or to the followed machine's view.
#include "camera_input/camera/camera_gestures.h"

#include "camera_input/camera/game_camera_controller.h"
#include "camera_input/camera/gesture_motion.h"
#include "camera_input/camera/machine_camera_view.h"
#include "camera_input/input/player_input.h"

namespace sitework {

namespace {

/// The drag delta arrives in normalized screen units; the views work in thousandths.
constexpr float kDragScale = 1000.0f;

} // namespace

// The lambdas hold `this`, so this object must live as long as the controller that the listeners
// are tied to.
void CameraGestures::Hook() {
    // The controller owns the listeners: they end with it.
    const Ref<PlayerInput> input = PlayerInput::Instance();
    // Without a player input nothing is hooked and nothing here tries again, so the input must
    // exist before this call.
    if (!input) {
        return;
    }
    input->OnPinch().Add({&controller, [this](const GestureMotion& motion) { OnPinch(motion); }});
    input->OnPinchStarted().Add({&controller, [this](const GestureMotion& motion) { OnPinchStarted(motion); }});
    input->OnDrag().Add({&controller, [this](const GestureMotion& motion) { OnDrag(motion); }});
    input->OnTwoFingerDrag().Add({&controller, [this](const GestureMotion& motion) { OnTwoFingerDrag(motion); }});
    input->OnTap().Add({&controller, [this](const GesturePoint& point) { OnTap(point); }});
    input->OnPress().Add({&controller, [this](const GesturePoint& point) { OnPress(point); }});
    input->OnRelease().Add({&controller, [this](const GesturePoint& point) { OnRelease(point); }});
}

bool CameraGestures::IsDragActive() {
    return PlayerInput::Instance() && PlayerInput::IsDragActive();
}

void CameraGestures::OnPinch(const GestureMotion& motion) {
    if (controller.map.IsActive()) {
        // The map turns the present target distance and the pinch into a new target; only the x
        // part of the motion counts.
        controller.distanceTarget = controller.mapView.Pinch(controller.distanceTarget, motion.delta.x);
        return;
    }
    if (!controller.targetView) {
        return;
    }
    controller.targetView->OnPinch(motion.delta.x, motion.delta.y);
}

void CameraGestures::OnPinchStarted(const GestureMotion& motion) {
    // The view goes with its machine; a release may come after the machine has gone.
    if (controller.targetView) {
        controller.targetView->OnPinchStarted(motion.delta.x, motion.delta.y);
    }
}

// The first active mode takes the drag and the rest do not see it: showroom, free flight, map,
// then the machine's view. The order matters because a target view may still be set while a mode
// is on, and would turn along with it.
void CameraGestures::OnDrag(const GestureMotion& motion) {
    if (controller.showroom.IsActive()) {
        controller.showroom.Drag(motion);
        return;
    }
    if (controller.freeFlight.IsActive()) {
        // The raw delta goes in because the look scales it by the screen itself: a tenth of a 1920
        // pixel width turns 0.1 * 0.3 * 1920 = 57.6 degrees.
        controller.freeFlight.FreeFlyLook(motion);
        return;
    }
    if (controller.map.IsActive()) {
        // The map works on the ground plane, so the screen's y becomes z and the height stays 0.
        controller.mapView.Drag({motion.position.x, 0, motion.position.y}, {motion.delta.x, 0, motion.delta.y});
        return;
    }
    if (controller.targetView) {
        // A drag over a twentieth of the screen, 0.05, reaches the view as 50.
        controller.targetView->OnDrag(motion.delta.x * kDragScale, motion.delta.y * kDragScale);
    }
}

// The view gets these deltas in normalized units, without the scale that `OnDrag` applies. While
// the map is on, the gesture is dropped.
void CameraGestures::OnTwoFingerDrag(const GestureMotion& motion) {
    if (controller.targetView && !controller.map.IsActive()) {
        controller.targetView->OnTwoFingerDrag(motion.delta.x, motion.delta.y);
    }
}

void CameraGestures::OnTap(const GesturePoint& point) {
    if (controller.targetView && !controller.map.IsActive()) {
        controller.targetView->OnTap(point.position.x, point.position.y);
    }
}

void CameraGestures::OnPress(const GesturePoint& point) {
    if (controller.map.IsActive()) {
        // The map needs no position here, only that a finger is down; `OnRelease` clears the flag
        // under the same map check. The view behind the map hears of neither.
        controller.mapView.touching = true;
        return;
    }
    if (controller.targetView) {
        controller.targetView->OnPress(point.position.x, point.position.y);
    }
}

void CameraGestures::OnRelease(const GesturePoint& point) {
    if (controller.map.IsActive()) {
        controller.mapView.touching = false;
        return;
    }
    // The view is looked up afresh at each event, not kept from the press, so a release may reach
    // another view than the press did, or none.
    if (controller.targetView) {
        controller.targetView->OnRelease(point.position.x, point.position.y);
    }
}

} // namespace sitework
