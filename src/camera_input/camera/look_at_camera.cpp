// A short scripted camera shot of a place: the camera either flies along one path while it looks at a point moving
// along a second path, or stands at a fixed position looking at a fixed point.
#include "camera_input/camera/look_at_camera.h"

#include "camera_input/camera/game_camera_controller.h"
#include "data/localization/localization_manager.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/math/range_math.h"
#include "foundation/splines/spline_path.h"
#include "ui/popups/popup_manager.h"

#include <algorithm>
#include <utility>

namespace sitework {

namespace {
/// A point of a path at a share of its length, in the world.
Vector3 PathPoint(const SplinePath& path, float length, float t) {
    const float distance = RangeMath::Remap(std::clamp(t, 0.0f, 1.0f), 0.0f, 1.0f, 0.0f, length);
    return path.GetTransform().TransformPoint(path.GetPointAtDistance(distance));
}

EngineStatic<LookAtCamera::GateFiler> gateFiler;

void Register(LookAtCamera& shot) {
    if (shot.locationName.empty()) {
        return;
    }
    (*gateFiler)(shot.locationName, Ref<IGateMarker>(&shot));
}
} // namespace

void LookAtCamera::SetGateFiler(GateFiler filer) {
    *gateFiler = std::move(filer);
}

void LookAtCamera::Start() {
    ManagedBehaviour::Start();
    Register(*this);
    // The places are filed once the game's managers are set up, after this shot has started.
    EventChannelRegistry::InGameChanged.Add({this, [this](const InGameChangedArgs& args) {
                                                 if (args.inGame) {
                                                     Register(*this);
                                                 }
                                             }});
}

void LookAtCamera::OnDestroy() {
    // A shot that goes while it runs gives the camera back.
    if (playing) {
        if (const Ref<GameCameraController> camera = GameCameraController::Instance()) {
            camera->SetOverrideLock(false);
        }
        playing = false;
    }
}

void LookAtCamera::PushShot(GameCameraController& camera, void (LookAtCamera::*step)(float), bool focus) {
    const Ref<LookAtCamera> self = this;
    camera.PushCameraMode(
        [self, step](float dt) {
            if (self) {
                (self.Get()->*step)(dt);
            }
        },
        true, true, focus);
    playing = true;
}

void LookAtCamera::Play(Action finished) {
    const Ref<GameCameraController> camera = GameCameraController::Instance();
    if (camera && camera->IsModePushed()) {
        // Another shot holds the camera, as when a second stage opens while the first one's shot runs: this one is
        // left out, and what waits for its end goes on at once rather than never.
        finished();
        return;
    }
    switch (shotMode) {
    case ShotMode::Fixed:
        if (camera) {
            PushShot(*camera, &LookAtCamera::UpdateFixedShot, false);
        }
        break;
    case ShotMode::Path:
        if (!cameraPath || !targetPath) {
            return;
        }
        cameraPathLength = cameraPath->BuildDistanceTable(kPathSamples);
        targetPathLength = targetPath->BuildDistanceTable(kPathSamples);
        if (camera) {
            PushShot(*camera, &LookAtCamera::UpdatePathShot, true);
        }
        break;
    }
    if (!noticeTextName.empty()) {
        PopupManager::ShowNotice(LocalizationManager::GetTextByName(noticeTextName),
                                 noticeKindZero ? kPlainNotice : kGateNotice);
    }
    onFinished = std::move(finished);
}

void LookAtCamera::UpdateFixedShot(float frameTime) {
    const Ref<GameCameraController> camera = GameCameraController::Instance();
    if (camera) {
        camera->ApplyPose(cameraPosition, Quaternion::LookRotation(targetPosition - cameraPosition));
    }
    // The time passed in is unscaled: a shot counting game time would never end while the game is paused.
    if (elapsed >= moveDuration) {
        Finish();
    } else {
        elapsed += frameTime;
    }
}

void LookAtCamera::UpdatePathShot(float frameTime) {
    const Ref<Camera> mainCamera = GameCameraController::GetCamera();
    const Ref<GameCameraController> camera = GameCameraController::Instance();
    if (!mainCamera || !camera) {
        Log::Error(*this, "a camera shot runs without a main camera");
        return;
    }
    const float e = GameCameraController::EaseProgress(easing, elapsed, moveDuration);
    const Vector3 from = GetCameraPathPoint(reverseCameraPath ? 1.0f - e : e);
    const Vector3 to = GetTargetPathPoint(reverseTargetPath ? 1.0f - e : e);
    camera->ApplyPose(from, Quaternion::LookRotation(to - from));
    mainCamera->SetFieldOfView(fieldOfView);
    if (holdBefore < holdTime) {
        holdBefore += frameTime;
    } else if (elapsed < moveDuration) {
        elapsed += frameTime;
    } else if (holdAfter < holdTime) {
        holdAfter += frameTime;
    } else {
        Finish();
    }
}

Vector3 LookAtCamera::GetCameraPathPoint(float t) const {
    return PathPoint(*cameraPath, cameraPathLength, t);
}

Vector3 LookAtCamera::GetTargetPathPoint(float t) const {
    return PathPoint(*targetPath, targetPathLength, t);
}

void LookAtCamera::Finish() {
    PopupManager::CloseNotice();
    if (playing) {
        if (const Ref<GameCameraController> camera = GameCameraController::Instance()) {
            camera->SetOverrideLock(false);
        }
        playing = false;
    }
    // Cleared before the call, so that a shot played again from the callback keeps its own callback and timers.
    const Action finished = std::exchange(onFinished, {});
    elapsed = holdBefore = holdAfter = 0;
    finished();
}

void LookAtCamera::ResetTimers() {
    elapsed = holdBefore = 0;
    onFinished = {};
}

void LookAtCamera::DescribeFields(FieldTable<LookAtCamera>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("shotMode", &LookAtCamera::shotMode);
    fields.Add("cameraPosition", &LookAtCamera::cameraPosition);
    fields.Add("targetPosition", &LookAtCamera::targetPosition);
    fields.Add("moveDuration", &LookAtCamera::moveDuration);
    fields.Add("holdTime", &LookAtCamera::holdTime);
    fields.Add("easing", &LookAtCamera::easing);
    fields.Add("cameraPath", &LookAtCamera::cameraPath);
    fields.Add("targetPath", &LookAtCamera::targetPath);
    fields.Add("reverseCameraPath", &LookAtCamera::reverseCameraPath);
    fields.Add("reverseTargetPath", &LookAtCamera::reverseTargetPath);
    fields.Add("noticeTextName", &LookAtCamera::noticeTextName);
    fields.Add("noticeKindZero", &LookAtCamera::noticeKindZero);
    fields.Add("fieldOfView", &LookAtCamera::fieldOfView);
    fields.Add("locationName", &LookAtCamera::locationName);
}

SITEWORK_COMPONENT(LookAtCamera);

} // namespace sitework
