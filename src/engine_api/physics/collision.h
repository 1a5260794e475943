/// The messages of the physics, and the interfaces that a component implements to get them.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"

#include <span>

namespace sitework {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;
    /// Points at the receiver of the message.
    Vector3 normal;
    /// Negative where the shapes overlap.
    float separation = 0.0f;
};

/// Two colliders that touch, as one of them sees it.
struct Collision {
    Ref<Collider> thisCollider;
    /// The other one.
    Ref<Collider> collider;
    /// The other's velocity less the receiver's, before the step.
    Vector3 relativeVelocity;
    /// Valid during the message; empty on exit.
    std::span<const ContactPoint> contacts;

    Ref<Rigidbody> GetRigidbody() const;
    /// The other body's object when there is a body, else the other collider's.
    GameObject& GetGameObject() const;
    Transform& GetTransform() const;
};

/// For a component on the body's object, or on a static collider's. Messages come at the end of a physics step, for
/// each pair of colliders; `Stay` pauses while both sleep. A collider that is switched off or destroyed sends no exit.
class ICollisionListener {
public:
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

protected:
    ~ICollisionListener() = default;
};

/// For a component on the object of either collider, or of its body. One of the two must be a trigger, and one must
/// have a body, which may be kinematic. A collider that is switched off or destroyed sends no exit.
class ITriggerListener {
public:
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

protected:
    ~ITriggerListener() = default;
};

} // namespace sitework
