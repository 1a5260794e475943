// The game camera in the showroom: along its paths, round them with a drag, and to its close-up spots.
#include "camera_input/camera/camera_showroom_view.h"

#include "camera_input/camera/game_camera_controller.h"
#include "camera_input/camera/gesture_motion.h"
#include "camera_input/camera/i_showroom_rig.h"
#include "camera_input/camera/machine_camera_view.h"
#include "data/config/game_flags.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "engine_api/system/screen.h"
#include "engine_api/time/time.h"

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {

/// Farther than this from its spot on the path, the showroom camera jumps there instead of easing.
constexpr float kShowroomSnapDistance = 100.0f;
/// Within this of the camera the showroom's look point stays where it is.
constexpr float kShowroomLookHold = 1.0f;
/// A drag moves the showroom spot by a fifth of its pixels, at most this share of the paths a call.
constexpr float kShowroomDragGain = 0.2f;
constexpr float kShowroomDragStep = 0.05f;

/// The shape of screen that the showroom's paths frame the machine for: that of the interface's reference size.
constexpr float kStageAspect = 1136.0f / 640.0f;

/// The vertical field of view that shows as much across on the present screen as `framed` shows on the stage's
/// shape: a narrower screen (4:3, or a window taller than wide) opens the view upward and downward instead of
/// cutting the machine's ends off, and a wider one keeps it.
float FieldOfViewAcross(float framed) {
    const float aspect = static_cast<float>(Screen::Width()) / static_cast<float>(std::max(Screen::Height(), 1));
    if (aspect >= kStageAspect) {
        return framed;
    }
    const float halfAcross = std::tan(framed * 0.5f * Mathf::kDeg2Rad) * kStageAspect;
    return 2.0f * std::atan(halfAcross / aspect) * Mathf::kRad2Deg;
}

/// The showroom screen's close-up switch.
EngineStatic<bool> showroomCloseUp;

} // namespace

void CameraShowroomView::SetShowroomCloseUp(bool on) {
    *showroomCloseUp = on;
}

bool CameraShowroomView::IsShowroomCloseUp() {
    return *showroomCloseUp;
}

void CameraShowroomView::SetShowroomView(bool on) {
    if (on) {
        if (!showroomRig) {
            Log::Error(controller, "the showroom view was asked for without a showroom");
            return;
        }
        if (controller.targetView) {
            controller.targetView->SaveOrbit();
        }
        showroomSpot = 0;
        showroomLookPoint = showroomRig->GetTargetPoint(0);
        if (controller.mainCamera) {
            framedFieldOfView = controller.mainCamera->FieldOfView();
            controller.mainCamera->SetFieldOfView(FieldOfViewAcross(framedFieldOfView));
            Transform& camera = controller.mainCamera->GetTransform();
            camera.SetPosition(showroomRig->GetCameraPoint(0));
            camera.LookAt(showroomLookPoint);
        }
        controller.mode = [this](float dt) { ShowroomViewStep(dt); };
        showroomViewActive = true;
        return;
    }
    if (!showroomViewActive) {
        return;
    }
    showroomViewActive = false;
    if (controller.mainCamera) {
        controller.mainCamera->SetFieldOfView(framedFieldOfView);
    }
    controller.InstallFollowMode();
    controller.ResetOrbitToView();
    controller.FollowViewStep(Time::UnscaledDeltaTime());
    if (controller.targetView) {
        controller.targetView->OnActivated();
    }
}

void CameraShowroomView::ShowroomViewStep(float dt) {
    if (!showroomRig || !controller.mainCamera) {
        return;
    }
    // The window may change its shape while the showroom is open.
    controller.mainCamera->SetFieldOfView(FieldOfViewAcross(framedFieldOfView));
    Transform& camera = controller.mainCamera->GetTransform();
    const Vector3 spot = showroomRig->GetCameraPoint(showroomSpot);
    if (Vector3::Distance(camera.Position(), spot) > kShowroomSnapDistance) {
        camera.SetPosition(spot);
    }
    Vector3 goal = spot;
    bool lookAtB = false;
    const bool closeUp = *showroomCloseUp;
    if (closeUp) {
        const Ref<Transform> a = showroomRig->GetCloseUpSpotA();
        const Ref<Transform> b = showroomRig->GetCloseUpSpotB();
        if (a && b) {
            // A tie goes to the second spot.
            lookAtB = Vector3::Distance(camera.Position(), b->Position()) <=
                      Vector3::Distance(camera.Position(), a->Position());
            goal = lookAtB ? b->Position() : a->Position();
        }
    }
    const Vector3 position = Vector3::Lerp(camera.Position(), goal, controller.showroomFollowRate * dt);
    camera.SetPosition(position);
    if (Vector3::Distance(showroomLookPoint, position) > kShowroomLookHold) {
        showroomLookPoint = Vector3::Lerp(showroomLookPoint, showroomRig->GetTargetPoint(showroomSpot),
                                          controller.showroomFollowRate * dt);
    }
    const Ref<Transform> target = lookAtB ? showroomRig->GetCloseUpTargetB() : showroomRig->GetCloseUpTargetA();
    if (closeUp && target) {
        const Quaternion look = Quaternion::LookRotation(target->Position() - position, Vector3::Up());
        camera.SetRotation(Quaternion::Lerp(camera.Rotation(), look, controller.showroomTurnRate * dt));
    } else {
        camera.LookAt(showroomLookPoint);
    }
}

void CameraShowroomView::Drag(const GestureMotion& motion) {
    if (GameFlags::IsShowroomActive() && !*showroomCloseUp) {
        const float pixels = motion.delta.x * static_cast<float>(Screen::Width());
        float spot = showroomSpot - std::clamp(pixels * kShowroomDragGain, -kShowroomDragStep, kShowroomDragStep);
        if (spot >= 1.0f) {
            spot -= 1.0f;
        } else if (spot < 0.0f) {
            spot += 1.0f;
        }
        showroomSpot = std::clamp(spot, 0.0f, 1.0f);
    }
}

} // namespace sitework
