/// Makes an object trail a target transform with lag and swing, as a crane's hook block trails the end of its rope:
/// a damped spring pulls it along, its height snaps to the target's, it eases into the target's rotation and rolls
/// towards the side on which the target lies. Out of its states it goes back to its rest pose, or rides the target.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/math/animation_curve.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "machines/core/machine_component.h"

namespace sitework {

class Renderer;
class Transform;

class PoseBlender final : public MachineComponent {
public:
    /// Squared metres and degrees within which `BlendUntilReached` counts the target as reached.
    static constexpr float kReachedSqrDistance = 0.05f;
    static constexpr float kReachedAngle = 0.05f;
    /// Degrees: the roll never goes past this either way.
    static constexpr float kMaxRoll = 100.0f;
    /// Metres sideways, in the object's space, within which the roll is left as it is.
    static constexpr float kRollDeadZone = 0.07f;

    // Content.

    Ref<Transform> followTarget;
    /// Pull-in factor a second by the target's local height.
    AnimationCurve pullCurve;
    /// Roll in degrees by the distance to the target.
    AnimationCurve rollCurve;
    /// When false, the blend step only puts the object on the target.
    bool followEnabled = true;
    /// May be unset.
    Ref<Renderer> partRenderer;

    static void DescribeFields(FieldTable<PoseBlender>& fields);

    void OnInitialize() override;
    void OnMachineLateUpdate() override { Tick(); }
    void OnMachineStateChanged(int oldState, int newState) override;
    void OnPoseRestored(int mode) override { ApplyMode(mode); }

    /// One step of the trailing, the pull scaled by `factor`.
    void Blend(float factor);
    void Tick() { Blend(1.0f); }
    /// Back to the rest pose, shown unless `mode` is 1; in mode 1 it rides the target.
    void ApplyMode(int mode);
    void SnapToTarget();
    void SetRendererVisible(bool visible);
    /// Every collider of the object and its children, inactive ones too.
    void SetCollidersEnabled(bool enabled);
    /// Blends once a frame until the object stands on the target.
    void BlendUntilReached(float factor);

    Vector3 RestLocalPosition() const { return restLocalPosition; }
    void SetRestLocalPosition(const Vector3& value) { restLocalPosition = value; }
    Quaternion RestLocalRotation() const { return restLocalRotation; }
    void SetRestLocalRotation(const Quaternion& value) { restLocalRotation = value; }
    const Vector3& GetVelocity() const { return velocity; }

private:
    /// The machine class whose parts stay where they are parented.
    static constexpr int kStationaryControlKind = 2;
    static constexpr int kRideTargetMode = 1;

    bool KeepsParent() const;
    Routine BlendRoutine(float factor);

    Vector3 velocity;
    Vector3 restLocalPosition;
    Quaternion restLocalRotation = Quaternion::Identity();
    Ref<Transform> restParent;
};

} // namespace sitework
