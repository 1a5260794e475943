// A camera rig of its own for a driven vehicle: four modes, a key to step through them, and a per-vehicle setup.
#include "devtools/vehicle/vehicle_camera_controller.h"

#include "engine_api/input/input.h"
#include "engine_api/math/mathf.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"

#include <cmath>

namespace sitework {

namespace {

// Moves one transform in two steps a frame: Update takes up a changed target, then LateUpdate
// settles which mode is on and lets that mode place the camera. The controller owns the four modes
// and calls them through their common base, Initialize first, then OnEnable and Reset whenever a
// mode takes over, and OnDisable when it leaves. A vehicle's setup is copied into the modes when
// the target changes, not read each frame. The modes blend from where the camera already is,
// multiplying a damping rate by the unscaled frame time.
float Dt() {
    return Time::UnscaledDeltaTime();
}

} // namespace

float VehicleCameraMode::GetInputAxis(std::string_view axis) {
    return axis.empty() ? 0.0f : Input::GetAxis(axis);
}

// ---- Attach -------------------------------------------------------------------------------------------------------

void AttachCameraMode::DescribeFields(FieldTable<AttachCameraMode>& fields) {
    fields.Add("hotkey", &AttachCameraMode::hotkey);
}

void AttachCameraMode::SetTargetConfig(const VehicleCameraTarget& setup) {
    attachPoint = setup.attachPoint;
}

void AttachCameraMode::Update(Transform& camera, Transform* target) {
    // The vehicle's own attach point wins over the target. With neither, the camera stays where it
    // is; otherwise it copies the pose with no smoothing.
    Transform* point = attachPoint ? attachPoint.Get() : target;
    if (!point) {
        return;
    }
    camera.SetPosition(point->Position());
    camera.SetRotation(point->Rotation());
}

// ---- Smooth follow ------------------------------------------------------------------------------------------------

void SmoothFollowCameraMode::DescribeFields(FieldTable<SmoothFollowCameraMode>& fields) {
    fields.Add("hotkey", &SmoothFollowCameraMode::hotkey);
    fields.Add("distance", &SmoothFollowCameraMode::distance);
    fields.Add("height", &SmoothFollowCameraMode::height);
    fields.Add("viewHeightRatio", &SmoothFollowCameraMode::viewHeightRatio);
    fields.Add("heightDamping", &SmoothFollowCameraMode::heightDamping);
    fields.Add("rotationDamping", &SmoothFollowCameraMode::rotationDamping);
    fields.Add("followVelocity", &SmoothFollowCameraMode::followVelocity);
    fields.Add("velocityDamping", &SmoothFollowCameraMode::velocityDamping);
}

void SmoothFollowCameraMode::SetTargetConfig(const VehicleCameraTarget& setup) {
    // These replace the values the mode was loaded with; the other dampings and the view height
    // ratio stay as they were for every vehicle.
    distance = setup.followDistance;
    height = setup.followHeight;
    rotationDamping = setup.followRotationDamping;
}

void SmoothFollowCameraMode::Reset(Transform& /*camera*/, Transform* target) {
    if (!target) {
        return;
    }
    // Without this the first Update would measure the jump from an old position as a huge velocity
    // and swing the camera after it.
    lastTargetPosition = target->Position();
    // Starts the smoothed direction along the heading, so the yaw has a usable direction before
    // the vehicle has moved.
    motionDirection = target->Forward() * 2.0f;
    wantedYaw = target->EulerAngles().y;
}

void SmoothFollowCameraMode::Update(Transform& camera, Transform* target) {
    if (!target) {
        return;
    }
    const float dt = Dt();
    const Vector3 position = target->Position();
    // Velocity comes from the change in position, not from a physics body, so any moving transform
    // can be followed. A frame of zero length counts as standing still, which avoids a division by
    // zero.
    Vector3 velocity = dt > 0 ? (position - lastTargetPosition) / dt : Vector3::Zero();
    lastTargetPosition = position;
    velocity.y = 0;
    // At 1 m/s or less the direction is mostly jitter, so the last wanted yaw is held and the
    // camera doesn't spin round a parked vehicle.
    if (velocity.Magnitude() > 1.0f) {
        motionDirection = Vector3::Lerp(motionDirection, velocity, velocityDamping * dt);
        // The yaw is measured from +z towards +x, hence x before z: a direction of (1, 0, 1) gives
        // 45 degrees and (1, 0, 0) gives 90.
        wantedYaw = std::atan2(motionDirection.x, motionDirection.z) * Mathf::kRad2Deg;
    }
    // Overrides the yaw found above, so in this setting the camera stays behind the heading even
    // when the vehicle reverses or slides.
    if (!followVelocity) {
        wantedYaw = target->EulerAngles().y;
    }
    // Blends as an angle, so going from 350 to 10 degrees turns 20 and not 340. With a damping of
    // 3 and a frame of 0.02 s, the camera covers 0.06 of the remaining turn.
    const float yaw = Mathf::LerpAngle(camera.EulerAngles().y, wantedYaw, rotationDamping * dt);
    const float y = Mathf::Lerp(camera.Position().y, position.y + height, heightDamping * dt);
    // Only yaw and height are smoothed. The horizontal distance is exact in every frame, so the
    // camera doesn't fall behind at speed.
    Vector3 placed = position - Quaternion::Euler(0, yaw, 0) * Vector3::Forward() * distance;
    placed.y = y;
    camera.SetPosition(placed);
    // Aims above the vehicle's origin: a height of 5 and a ratio of 0.5 look at a point 2.5 up. It
    // runs after the move because the aim depends on the new position.
    camera.LookAt(position + Vector3::Up() * height * viewHeightRatio);
}

// ---- Orbit --------------------------------------------------------------------------------------------------------

void OrbitCameraMode::DescribeFields(FieldTable<OrbitCameraMode>& fields) {
    fields.Add("hotkey", &OrbitCameraMode::hotkey);
    fields.Add("distance", &OrbitCameraMode::distance);
    fields.Add("minPitch", &OrbitCameraMode::minPitch);
    fields.Add("maxPitch", &OrbitCameraMode::maxPitch);
    fields.Add("yawSensitivity", &OrbitCameraMode::yawSensitivity);
    fields.Add("pitchSensitivity", &OrbitCameraMode::pitchSensitivity);
    fields.Add("rotationDamping", &OrbitCameraMode::rotationDamping);
    fields.Add("minDistance", &OrbitCameraMode::minDistance);
    fields.Add("maxDistance", &OrbitCameraMode::maxDistance);
    fields.Add("zoomSensitivity", &OrbitCameraMode::zoomSensitivity);
    fields.Add("distanceDamping", &OrbitCameraMode::distanceDamping);
    fields.Add("horizontalAxis", &OrbitCameraMode::horizontalAxis);
    fields.Add("verticalAxis", &OrbitCameraMode::verticalAxis);
    fields.Add("zoomAxis", &OrbitCameraMode::zoomAxis);
}

void OrbitCameraMode::SetTargetConfig(const VehicleCameraTarget& setup) {
    // May lie outside the limits for now; Update clamps it before use.
    distance = setup.followDistance;
    minDistance = setup.orbitMinDistance;
    minPitch = setup.orbitMinPitch;
}

void OrbitCameraMode::Reset(Transform& camera, Transform* /*target*/) {
    // Drops any zoom still under way. RefreshTarget hands out the setup before it resets, so a new
    // vehicle starts at its own distance.
    currentDistance = distance;
    const Vector3 angles = camera.EulerAngles();
    // Takes the camera's present angles as the wanted ones, so taking over from another mode
    // causes no turn by itself.
    yaw = angles.y;
    pitch = angles.x;
}

void OrbitCameraMode::Update(Transform& camera, Transform* target) {
    if (!target) {
        return;
    }
    const float dt = Dt();
    // The axes are added as they come, not scaled by frame time, so each is taken as the movement
    // of one frame. A zoom axis of 0.1 at a sensitivity of 10 brings the camera 1 closer.
    yaw += GetInputAxis(horizontalAxis) * yawSensitivity;
    pitch -= GetInputAxis(verticalAxis) * pitchSensitivity;
    distance -= GetInputAxis(zoomAxis) * zoomSensitivity;
    // The stored values are clamped, not just the result, so input pushed past a limit doesn't
    // pile up and have to be undone first.
    pitch = Mathf::Clamp(pitch, minPitch, maxPitch);
    distance = Mathf::Clamp(distance, minDistance, maxDistance);
    currentDistance = Mathf::Lerp(currentDistance, distance, distanceDamping * dt);
    // Rotation goes first, since the position is set back along the smoothed rotation. That keeps
    // the target in the centre of the view while the camera is still turning.
    camera.SetRotation(Quaternion::Slerp(camera.Rotation(), Quaternion::Euler(pitch, yaw, 0), rotationDamping * dt));
    camera.SetPosition(target->Position() + camera.Rotation() * Vector3(0, 0, -currentDistance));
}

// ---- Look-at ------------------------------------------------------------------------------------------------------

void LookAtCameraMode::DescribeFields(FieldTable<LookAtCameraMode>& fields) {
    fields.Add("hotkey", &LookAtCameraMode::hotkey);
    fields.Add("rotationDamping", &LookAtCameraMode::rotationDamping);
    fields.Add("minFov", &LookAtCameraMode::minFov);
    fields.Add("maxFov", &LookAtCameraMode::maxFov);
    fields.Add("fovSensitivity", &LookAtCameraMode::fovSensitivity);
    fields.Add("fovDamping", &LookAtCameraMode::fovDamping);
    fields.Add("autoFov", &LookAtCameraMode::autoFov);
    fields.Add("viewSize", &LookAtCameraMode::viewSize);
    fields.Add("viewSizeSensitivity", &LookAtCameraMode::viewSizeSensitivity);
    fields.Add("zoomAxis", &LookAtCameraMode::zoomAxis);
    fields.Add("freeMove", &LookAtCameraMode::freeMove);
    fields.Add("moveSpeed", &LookAtCameraMode::moveSpeed);
    fields.Add("positionDamping", &LookAtCameraMode::positionDamping);
    fields.Add("forwardAxis", &LookAtCameraMode::forwardAxis);
    fields.Add("sideAxis", &LookAtCameraMode::sideAxis);
    fields.Add("verticalAxis", &LookAtCameraMode::verticalAxis);
}

void LookAtCameraMode::SetTargetConfig(const VehicleCameraTarget& setup) {
    viewSize = setup.lookAtViewSize;
}

void LookAtCameraMode::Initialize(Transform& cameraTransform) {
    camera = cameraTransform.GetGameObject().GetComponentInChildren<Camera>(true);
}

void LookAtCameraMode::OnEnable(Transform& cameraTransform) {
    // The camera is pulled towards this point in every update, so it must start at the present
    // position or the camera would drift to an old one.
    wantedPosition = cameraTransform.Position();
    if (camera) {
        // The lens is shared with the other modes, so its field of view is kept here and given
        // back in OnDisable.
        wantedFov = savedFov = camera->FieldOfView();
    }
}

void LookAtCameraMode::OnDisable(Transform& /*cameraTransform*/) {
    if (camera) {
        camera->SetFieldOfView(savedFov);
    }
}

void LookAtCameraMode::Update(Transform& cameraTransform, Transform* target) {
    const float dt = Dt();
    if (freeMove) {
        const float step = moveSpeed * dt;
        Vector3 flatForward = cameraTransform.Forward();
        // Flattened so that moving forward keeps its height and speed however steeply the camera
        // looks down at the vehicle.
        flatForward.y = 0;
        wantedPosition = wantedPosition + flatForward.Normalized() * (step * GetInputAxis(forwardAxis)) +
                         cameraTransform.Right() * (step * GetInputAxis(sideAxis)) +
                         cameraTransform.Up() * (step * GetInputAxis(verticalAxis));
    }
    cameraTransform.SetPosition(Vector3::Lerp(cameraTransform.Position(), wantedPosition, positionDamping * dt));
    if (target) {
        // Uses the position just set, so the aim belongs to this frame's place.
        const Quaternion look = Quaternion::LookRotation(target->Position() - cameraTransform.Position());
        cameraTransform.SetRotation(Quaternion::Slerp(cameraTransform.Rotation(), look, rotationDamping * dt));
    }
    if (!camera) {
        return;
    }
    float fov = 0;
    if (autoFov && target) {
        // The zoom input changes the size to keep in view, not the angle. A size of 5 at a
        // distance of 10 gives about 26.6 degrees, and at 50 about 5.7, which the default lower
        // limit lifts to 10.
        viewSize = std::max(viewSize - GetInputAxis(zoomAxis) * viewSizeSensitivity, 0.0f);
        fov = std::atan2(viewSize, Vector3::Distance(cameraTransform.Position(), target->Position())) * Mathf::kRad2Deg;
    } else {
        // Steps from the clamped wish of the last frame, not from the lens, which is still
        // catching up.
        fov = wantedFov - GetInputAxis(zoomAxis) * fovSensitivity;
    }
    wantedFov = Mathf::Clamp(fov, minFov, maxFov);
    camera->SetFieldOfView(Mathf::Lerp(camera->FieldOfView(), wantedFov, fovDamping * dt));
}

// ---- The vehicle's setup and the controller -----------------------------------------------------------------------

void VehicleCameraTarget::DescribeFields(FieldTable<VehicleCameraTarget>& fields) {
    fields.Add("lookTarget", &VehicleCameraTarget::lookTarget);
    fields.Add("attachPoint", &VehicleCameraTarget::attachPoint);
    fields.Add("followDistance", &VehicleCameraTarget::followDistance);
    fields.Add("followHeight", &VehicleCameraTarget::followHeight);
    fields.Add("followRotationDamping", &VehicleCameraTarget::followRotationDamping);
    fields.Add("orbitMinDistance", &VehicleCameraTarget::orbitMinDistance);
    fields.Add("orbitMinPitch", &VehicleCameraTarget::orbitMinPitch);
    fields.Add("lookAtViewSize", &VehicleCameraTarget::lookAtViewSize);
}

void VehicleCameraController::DescribeFields(FieldTable<VehicleCameraController>& fields) {
    fields.Add("modeIndex", &VehicleCameraController::modeIndex);
    fields.Add("target", &VehicleCameraController::target);
    fields.Add("changeModeKey", &VehicleCameraController::changeModeKey);
    fields.Add("attachMode", &VehicleCameraController::attachMode);
    fields.Add("smoothFollowMode", &VehicleCameraController::smoothFollowMode);
    // Scene data names the orbit mode as the mouse orbit it once was.
    fields.Add("mouseOrbit", &VehicleCameraController::orbitMode);
    fields.Add("lookAtMode", &VehicleCameraController::lookAtMode);
}

void VehicleCameraController::OnEnable() {
    cameraTransform = &GetTransform();
    // The order gives modeIndex its meaning. The array points at this object's own members, and it
    // must be filled before RefreshTarget, which hands a setup to every entry.
    modes = {&attachMode, &smoothFollowMode, &orbitMode, &lookAtMode};
    modesReady = true;
    for (VehicleCameraMode* mode : modes) {
        mode->Initialize(*cameraTransform);
    }
    RefreshTarget();
    // From here Current means the chosen mode. It indexes the array directly, so modeIndex has to
    // be 0 to 3.
    appliedModeIndex = modeIndex;
    Current().OnEnable(*cameraTransform);
    Current().Reset(*cameraTransform, effectiveTarget.Get());
}

void VehicleCameraController::OnDisable() {
    if (modesReady) {
        Current().OnDisable(*cameraTransform);
    }
    // Forgetting the target makes the next OnEnable read the vehicle's setup afresh, even if the
    // target is the same.
    lastTarget = {};
    effectiveTarget = {};
}

void VehicleCameraController::NextCameraMode() {
    if (IsEnabled()) {
        // Only the wish changes: 3 wraps to 0, and LateUpdate carries out the switch.
        modeIndex = (modeIndex + 1) % kModeCount;
    }
}

void VehicleCameraController::ResetCamera() {
    if (IsEnabled() && modesReady) {
        Current().Reset(*cameraTransform, effectiveTarget.Get());
    }
}

void VehicleCameraController::RefreshTarget() {
    if (target == lastTarget) {
        return;
    }
    if (target) {
        if (const Ref<VehicleCameraTarget> setup = target->GetGameObject().GetComponent<VehicleCameraTarget>()) {
            // The look target replaces only what the modes follow; change detection still goes by
            // the vehicle itself.
            effectiveTarget = setup->lookTarget ? setup->lookTarget : target;
            // All modes get the setup, not just the current one, so a later switch needs no
            // further lookup.
            for (VehicleCameraMode* mode : modes) {
                mode->SetTargetConfig(*setup);
            }
        } else {
            effectiveTarget = target;
        }
        // Comes after the setup and the effective target are in place, since Reset reads both.
        ResetCamera();
    } else {
        effectiveTarget = {};
    }
    lastTarget = target;
}

void VehicleCameraController::Update() {
    RefreshTarget();
}

void VehicleCameraController::LateUpdate() {
    // The change key takes precedence over the hotkeys in the same frame. If two hotkeys go down
    // together, the later mode in the array wins.
    if (Input::GetKeyDown(changeModeKey)) {
        NextCameraMode();
    } else {
        for (int i = 0; i < kModeCount; ++i) {
            if (modes[static_cast<std::size_t>(i)]->hotkey != KeyCode::None &&
                Input::GetKeyDown(modes[static_cast<std::size_t>(i)]->hotkey)) {
                modeIndex = i;
            }
        }
    }
    // Comparing with the applied index also catches a modeIndex set from outside.
    if (modeIndex != appliedModeIndex) {
        // Must run before the index changes, while Current is still the old mode, so that look-at
        // can put back the field of view.
        Current().OnDisable(*cameraTransform);
        appliedModeIndex = modeIndex;
        Current().OnEnable(*cameraTransform);
        Current().Reset(*cameraTransform, effectiveTarget.Get());
    }
    Current().Update(*cameraTransform, effectiveTarget.Get());
}

SITEWORK_COMPONENT(VehicleCameraTarget);
SITEWORK_COMPONENT(VehicleCameraController);

} // namespace sitework
