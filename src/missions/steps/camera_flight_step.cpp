// A mission step that takes the camera over and flies it along a path while it looks at a point moving along a second
// path, both on one eased clock, with waits before and after.
#include "missions/steps/camera_flight_step.h"

#include "audio/core/audio_manager.h"
#include "camera_input/camera/game_camera_controller.h"
#include "camera_input/input/player_input.h"
#include "data/config/app_config.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "foundation/splines/spline_path.h"
#include "missions/objectives/mission_objective.h"

#include <algorithm>

namespace sitework {

namespace {
/// A path's point at a share of its length, in the world.
Vector3 PointAt(const SplinePath& path, float length, float share) {
    return path.GetTransform().TransformPoint(path.GetPointAtDistance(share * length));
}

void ResetPath(SplinePath& path) {
    Transform& transform = path.GetTransform();
    Vector3 euler = transform.EulerAngles();
    euler.y = 0;
    transform.SetRotation(Quaternion::Euler(euler));
    transform.SetPosition(Vector3::Zero());
}
} // namespace

void CameraFlightStep::DescribeFields(FieldTable<CameraFlightStep>& fields) {
    fields.Inherit<MissionAction>();
    fields.Add("resetPaths", &CameraFlightStep::resetPaths);
    fields.Add("duration", &CameraFlightStep::duration);
    fields.Require("positionPath", &CameraFlightStep::positionPath);
    fields.Require("lookPath", &CameraFlightStep::lookPath);
    fields.Add("preDelay", &CameraFlightStep::preDelay);
    fields.Add("postDelay", &CameraFlightStep::postDelay);
    fields.Add("easing", &CameraFlightStep::easing);
    fields.Add("reversePosition", &CameraFlightStep::reversePosition);
    fields.Add("reverseLook", &CameraFlightStep::reverseLook);
    fields.Add("active", &CameraFlightStep::active);
    fields.Add("fieldOfView", &CameraFlightStep::fieldOfView);
}

void CameraFlightStep::Start() {
    MissionAction::Start();
    if (resetPaths) {
        ResetPath(*positionPath);
        ResetPath(*lookPath);
    }
    positionPathLength = positionPath->BuildDistanceTable(kPathSamples);
    lookPathLength = lookPath->BuildDistanceTable(kPathSamples);
}

void CameraFlightStep::OnStarted() {
    flightTime = preTime = postTime = 0;
}

Routine CameraFlightStep::Execute() {
    if (!active) {
        co_return;
    }
    if (AppConfig::IsDebugMenuEnabled()) {
        if (const Ref<PlayerInput> input = PlayerInput::Instance()) {
            skipTap = input->OnTap().Subscribe({this, &CameraFlightStep::OnTapped});
        }
    }
    AudioManager::MarkActivity();
    if (const Ref<GameCameraController> camera = GameCameraController::Instance()) {
        const Ref<CameraFlightStep> self = this;
        // Focus, not pause: a paused game would stop the flight's own clock for ever.
        camera->PushCameraMode(
            [self](float /*dt*/) {
                if (self) {
                    self->ComputePose();
                }
            },
            true, false, true);
        cameraHeld = true;
    }
    while (preTime < preDelay) {
        preTime += Time::DeltaTime();
        co_await NextFrame();
    }
    while (flightTime < duration) {
        flightTime += Time::DeltaTime();
        co_await EndOfFrame();
    }
    while (postTime < postDelay) {
        postTime += Time::DeltaTime();
        co_await NextFrame();
    }
    HandOver();
}

void CameraFlightStep::ComputePose() {
    const Ref<GameCameraController> camera = GameCameraController::Instance();
    if (!camera) {
        return;
    }
    const float t = GameCameraController::EaseProgress(easing, flightTime, duration);
    const Vector3 position = PointAt(*positionPath, positionPathLength, reversePosition ? 1 - t : t);
    const Vector3 target = PointAt(*lookPath, lookPathLength, reverseLook ? 1 - t : t);
    camera->ApplyPose(position, Quaternion::LookRotation(target - position));
    if (const Ref<Camera> main = GameCameraController::GetCamera()) {
        main->SetFieldOfView(fieldOfView);
    }
}

bool CameraFlightStep::NextStepIsFlight() {
    const Ref<MissionObjective> objective = GetParentObjective();
    if (!objective) {
        return false;
    }
    for (const std::vector<Ref<MissionAction>>* list : {&objective->startSteps, &objective->endSteps}) {
        const auto at = std::find(list->begin(), list->end(), Ref<MissionAction>(this));
        if (at != list->end()) {
            const auto next = at + 1;
            // A flight that is switched off never takes the camera, which would then stay held for ever.
            const auto* flight = next != list->end() && *next ? dynamic_cast<CameraFlightStep*>(next->Get()) : nullptr;
            return flight && flight->active;
        }
    }
    return false;
}

void CameraFlightStep::HandOver() {
    if (cameraHeld) {
        // Kept locked, the next flight's push takes the camera as it is, so the state saved by the first flight of a
        // run is what comes back at the end of the last.
        if (const Ref<GameCameraController> camera = GameCameraController::Instance()) {
            camera->SetOverrideLock(NextStepIsFlight());
        }
        cameraHeld = false;
    }
    skipTap = {};
}

void CameraFlightStep::Skip() {
    flightTime = duration;
    if (const Ref<GameCameraController> camera = GameCameraController::Instance(); camera && cameraHeld) {
        const bool keep = NextStepIsFlight();
        camera->SetOverrideLock(keep);
        // Handed back now, the camera is not released again when the post-delay is over.
        cameraHeld = keep;
    }
    skipTap = {};
}

void CameraFlightStep::OnTapped(const GesturePoint& /*point*/) {
    Skip();
}

void CameraFlightStep::Release() {
    if (cameraHeld) {
        if (const Ref<GameCameraController> camera = GameCameraController::Instance()) {
            camera->SetOverrideLock(false);
        }
        cameraHeld = false;
    }
    skipTap = {};
}

Routine CameraFlightStep::StageEndRoutine(EndKind /*kind*/) {
    Release();
    co_return;
}

SITEWORK_COMPONENT(CameraFlightStep);

} // namespace sitework
