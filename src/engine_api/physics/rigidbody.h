/// Lets the physics move an object, with the colliders at and below it as one shape.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/objects/component.h"
#include "engine_api/physics/raycast_hit.h"
#include "engine_api/resources/enum_names.h"

#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace sitework {

namespace engine {
class BodyNode;
}

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

enum class RigidbodyInterpolation { None, Interpolate };
SITEWORK_ENUM_NAMES(RigidbodyInterpolation, None, Interpolate);

/// Writing the transform, or one above it, teleports the body and keeps its velocity. Bodies may nest: a dynamic one
/// moves by itself, a kinematic one rides on its parent. A value that is not finite, or a mass that is not positive,
/// is refused with an error in the log.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// The share of the velocity that is lost in a second.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// Between steps an interpolated body is shown up to a step late; `FixedUpdate` always sees the true pose.
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;

    float Mass() const { return mass; }
    void SetMass(float value);
    bool IsKinematic() const { return isKinematic; }
    void SetKinematic(bool value);

    // Until they are set, these follow from the colliders. They are in the object's axes, unscaled.
    Vector3 CenterOfMass() const;
    void SetCenterOfMass(const Vector3& value);
    Vector3 InertiaTensor() const;
    void SetInertiaTensor(const Vector3& value);
    Quaternion InertiaTensorRotation() const { return inertiaTensorRotation; }
    void SetInertiaTensorRotation(const Quaternion& value);
    Vector3 WorldCenterOfMass() const;

    /// The pose in the simulation, never interpolated.
    Vector3 Position() const;
    Quaternion Rotation() const;
    /// The body goes there in the next step: a kinematic one travels there and carries what lies on it, a dynamic one
    /// is set there as the step begins and drawn on its way there if it interpolates. Until then it stands where it
    /// stood, for queries as for `Position` and `Rotation`.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& value);
    /// Radians a second.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& value);
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // A force acts during the next step. These do nothing to a kinematic or inactive body.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();
    /// The solver starts each contact from the push it needed in the last step; after this, the body's contacts
    /// start the next step from none, as new ones do.
    void ForgetContactImpulses();

    /// Sweeps the body's solid colliders from where it stands now. Each sees the layers that its own meets, and no
    /// triggers. What they overlap at the start is left out of `SweepTest`, and lies at distance 0 in `SweepTestAll`.
    std::optional<RaycastHit> SweepTest(const Vector3& direction,
                                        float maxDistance = std::numeric_limits<float>::infinity()) const;
    std::vector<RaycastHit> SweepTestAll(const Vector3& direction,
                                         float maxDistance = std::numeric_limits<float>::infinity()) const;

    static void DescribeFields(FieldTable<Rigidbody>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;
    void OnTransformChanged(const Transform& source) override;

private:
    friend class engine::BodyNode;

    bool Accept(bool isValid, const char* what) const;
    bool CanPush(const Vector3& amount, const char* what) const;
    void MassChanged();

    float mass = 1.0f;
    bool isKinematic = false;
    std::optional<Vector3> centerOfMass;
    std::optional<Vector3> inertiaTensor;
    Quaternion inertiaTensorRotation;
    std::unique_ptr<engine::BodyNode> node;
};

} // namespace sitework
