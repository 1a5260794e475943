/// A camera rig of its own for a driven vehicle, apart from the game's camera: it moves the transform of the object
/// it sits on, in one of four modes at a time (attach, smooth follow, orbit, look-at), which a key steps through or
/// picks. A vehicle may carry a `VehicleCameraTarget` that tunes the modes for it and names the points to look at and
/// to sit at. Every smoothing runs on the unscaled frame time, so the rig moves on while the game's time is slowed.
#pragma once

#include "engine_api/input/key_code.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/behaviour.h"

#include <array>
#include <string>
#include <string_view>

namespace sitework {

class Camera;
class Transform;
class VehicleCameraTarget;

/// One way of placing the camera. Every step is empty in the base.
class VehicleCameraMode {
public:
    /// Picks this mode; none: only the change key reaches it.
    KeyCode hotkey = KeyCode::None;

    virtual ~VehicleCameraMode() = default;
    virtual void SetTargetConfig(const VehicleCameraTarget& /*setup*/) {}
    virtual void Initialize(Transform& /*camera*/) {}
    virtual void OnEnable(Transform& /*camera*/) {}
    virtual void Reset(Transform& /*camera*/, Transform* /*target*/) {}
    virtual void Update(Transform& /*camera*/, Transform* /*target*/) {}
    virtual void OnDisable(Transform& /*camera*/) {}

    /// 0 for an empty name: an input left unnamed is switched off.
    static float GetInputAxis(std::string_view axis);
};

/// The camera sits at the vehicle's attach point, or at the vehicle itself, and turns with it.
class AttachCameraMode final : public VehicleCameraMode {
public:
    Ref<Transform> attachPoint;

    static void DescribeFields(FieldTable<AttachCameraMode>& fields);
    void SetTargetConfig(const VehicleCameraTarget& setup) override;
    void Update(Transform& camera, Transform* target) override;
};

/// Behind and above the vehicle, turning after the way it moves (or its heading).
class SmoothFollowCameraMode final : public VehicleCameraMode {
public:
    float distance = 10.0f;
    float height = 5.0f;
    float viewHeightRatio = 0.5f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;
    bool followVelocity = true;
    float velocityDamping = 5.0f;
    Vector3 lastTargetPosition;
    Vector3 motionDirection;
    float wantedYaw = 0.0f;

    static void DescribeFields(FieldTable<SmoothFollowCameraMode>& fields);
    void SetTargetConfig(const VehicleCameraTarget& setup) override;
    void Reset(Transform& camera, Transform* target) override;
    void Update(Transform& camera, Transform* target) override;
};

/// Round the vehicle by two axes, in and out by a third.
class OrbitCameraMode final : public VehicleCameraMode {
public:
    float distance = 10.0f;
    float minPitch = -20.0f;
    float maxPitch = 80.0f;
    float yawSensitivity = 5.0f;
    float pitchSensitivity = 2.5f;
    float rotationDamping = 4.0f;
    float minDistance = 5.0f;
    float maxDistance = 50.0f;
    float zoomSensitivity = 10.0f;
    float distanceDamping = 4.0f;
    std::string horizontalAxis = "Swing";
    std::string verticalAxis = "Stick";
    std::string zoomAxis = "Extend";
    float yaw = 0.0f;
    float pitch = 0.0f;
    float currentDistance = 0.0f;

    static void DescribeFields(FieldTable<OrbitCameraMode>& fields);
    void SetTargetConfig(const VehicleCameraTarget& setup) override;
    void Reset(Transform& camera, Transform* target) override;
    void Update(Transform& camera, Transform* target) override;
};

/// Stands where it is (or moves by three axes) and turns to the vehicle, zooming by the field of view.
class LookAtCameraMode final : public VehicleCameraMode {
public:
    float rotationDamping = 6.0f;
    float minFov = 10.0f;
    float maxFov = 60.0f;
    float fovSensitivity = 20.0f;
    float fovDamping = 4.0f;
    /// The field of view keeps `viewSize` metres in sight at the vehicle's distance.
    bool autoFov = false;
    float viewSize = 5.0f;
    float viewSizeSensitivity = 5.0f;
    std::string zoomAxis = "Extend";
    bool freeMove = false;
    float moveSpeed = 2.0f;
    float positionDamping = 5.0f;
    std::string forwardAxis;
    std::string sideAxis;
    std::string verticalAxis;
    Ref<Camera> camera;
    Vector3 wantedPosition;
    float wantedFov = 0.0f;
    float savedFov = 0.0f;

    static void DescribeFields(FieldTable<LookAtCameraMode>& fields);
    void SetTargetConfig(const VehicleCameraTarget& setup) override;
    void Initialize(Transform& cameraTransform) override;
    void OnEnable(Transform& cameraTransform) override;
    void Update(Transform& cameraTransform, Transform* target) override;
    void OnDisable(Transform& cameraTransform) override;
};

/// On the vehicle: how the rig's modes take it.
class VehicleCameraTarget final : public Behaviour {
public:
    /// Followed and looked at in place of the vehicle itself.
    Ref<Transform> lookTarget;
    /// Where the attach mode puts the camera.
    Ref<Transform> attachPoint;
    float followDistance = 10.0f;
    float followHeight = 3.5f;
    float followRotationDamping = 3.0f;
    float orbitMinDistance = 3.8f;
    float orbitMinPitch = 0.0f;
    float lookAtViewSize = 5.0f;

    static void DescribeFields(FieldTable<VehicleCameraTarget>& fields);
};

class VehicleCameraController final : public Behaviour {
public:
    static constexpr int kModeCount = 4;

    /// 0 attach, 1 smooth follow, 2 orbit, 3 look-at; not clamped.
    int modeIndex = 1;
    Ref<Transform> target;
    KeyCode changeModeKey = KeyCode::C;
    AttachCameraMode attachMode;
    SmoothFollowCameraMode smoothFollowMode;
    OrbitCameraMode orbitMode;
    LookAtCameraMode lookAtMode;

    static void DescribeFields(FieldTable<VehicleCameraController>& fields);

    /// The next mode, after the last the first; it takes over in the next late update.
    void NextCameraMode();
    /// The current mode starts again from where the camera and the vehicle are.
    void ResetCamera();
    int GetAppliedModeIndex() const { return appliedModeIndex; }
    Transform* GetEffectiveTarget() const { return effectiveTarget.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void RefreshTarget();
    VehicleCameraMode& Current() { return *modes[static_cast<std::size_t>(appliedModeIndex)]; }

    Transform* cameraTransform = nullptr;
    int appliedModeIndex = 0;
    std::array<VehicleCameraMode*, kModeCount> modes{};
    bool modesReady = false;
    Ref<Transform> lastTarget;
    Ref<Transform> effectiveTarget;
};

} // namespace sitework
