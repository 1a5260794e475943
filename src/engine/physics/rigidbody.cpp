// Lets the physics move an object, with the colliders at and below it as one shape.
#include "engine_api/physics/rigidbody.h"

#include "engine/objects/life_cycle.h"
#include "engine/physics/body_node.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"

namespace sitework {
namespace {

/// A push wakes a sleeping body, unless it is no push at all; an awake one goes on counting toward its sleep, so that
/// the small forces which hold a body at rest (a standing machine's tyres) let it fall asleep as it would without them.
void WakeToPush(btRigidBody& body, const Vector3& push) {
    if (!body.isActive() && push != Vector3()) {
        engine::PhysicsSystem::Get().Wake(body);
    }
}

using engine::BodyNode;
using engine::FromBullet;
using engine::PhysicsSystem;
using engine::ToBullet;

} // namespace

// The node is made with the component and held for its whole life, so the methods below use it
// without a null check. Whether its body is in the world is a separate question, which `InWorld`
// or `IsDynamic` answers before `Body()` is touched.
Rigidbody::Rigidbody() : node(std::make_unique<BodyNode>(*this)) {}

// Defaulted here because destroying the `unique_ptr` needs the complete `BodyNode`.
Rigidbody::~Rigidbody() = default;

void Rigidbody::DescribeFields(FieldTable<Rigidbody>& fields) {
    fields.Add("mass", &Rigidbody::mass);
    fields.Add("drag", &Rigidbody::drag);
    fields.Add("angularDrag", &Rigidbody::angularDrag);
    fields.Add("useGravity", &Rigidbody::useGravity);
    fields.Add("isKinematic", &Rigidbody::isKinematic);
    fields.Add("interpolation", &Rigidbody::interpolation);
    // This and the inertia tensor are optional: while one is empty, its getter answers with the
    // node's value instead.
    fields.Add("centerOfMass", &Rigidbody::centerOfMass);
    fields.Add("inertiaTensor", &Rigidbody::inertiaTensor);
}
SITEWORK_COMPONENT(Rigidbody);

// Hands `isValid` back, so a setter can test and log in one condition. A refused value is logged
// and leaves the old one in place.
bool Rigidbody::Accept(bool isValid, const char* what) const {
    if (!isValid) {
        Log::Error(*this, "{} refuses {}", Describe(), what);
    }
    return isValid;
}

// True means that the body is dynamic and that the caller may use `node->Body()`. An amount that
// is not finite is logged; a body that is not dynamic is passed over in silence.
bool Rigidbody::CanPush(const Vector3& amount, const char* what) const {
    PhysicsSystem::Get().Flush(); // a body added in this frame is pushed too
    return Accept(amount.IsFinite(), what) && node->IsDynamic();
}

void Rigidbody::MassChanged() {
    node->MarkMassChanged();
}

void Rigidbody::SetMass(float value) {
    // NaN, infinity, zero and negative masses are logged and dropped. The mass it already has is
    // accepted, but marks nothing.
    if (Accept(std::isfinite(value) && value > 0, "a mass that is not positive") && value != mass) {
        mass = value;
        MassChanged();
    }
}

void Rigidbody::SetKinematic(bool value) {
    if (value != isKinematic) {
        isKinematic = value;
        node->MarkKinematicChanged();
    }
}

Vector3 Rigidbody::CenterOfMass() const {
    PhysicsSystem::Get().Flush();
    // `value_or` evaluates its argument even when a centre was set, so the node is asked either
    // way and must be flushed first.
    return centerOfMass.value_or(node->CenterOfMass());
}

void Rigidbody::SetCenterOfMass(const Vector3& value) {
    if (Accept(value.IsFinite(), "a centre of mass that is not finite")) {
        centerOfMass = value;
        MassChanged();
    }
}

Vector3 Rigidbody::InertiaTensor() const {
    PhysicsSystem::Get().Flush();
    return inertiaTensor.value_or(node->InertiaTensor());
}

void Rigidbody::SetInertiaTensor(const Vector3& value) {
    // One bad axis refuses the whole tensor: (1, 0, 1) changes nothing.
    if (Accept(value.IsFinite() && value.x > 0 && value.y > 0 && value.z > 0, "an inertia that is not positive")) {
        inertiaTensor = value;
        MassChanged();
    }
}

void Rigidbody::SetInertiaTensorRotation(const Quaternion& value) {
    if (Accept(value.IsFinite(), "an inertia rotation that is not finite")) {
        // Stored at unit length, so a quaternion of length 2 gives the same turn as its normalized
        // form.
        inertiaTensorRotation = value.Normalized();
        MassChanged();
    }
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    // The local centre is turned and then offset, with no scale applied: at (10, 0, 0), turned
    // half way round the y axis, a local centre of (1, 0, 0) lies at (9, 0, 0).
    return Position() + Rotation() * CenterOfMass();
}

Vector3 Rigidbody::Position() const {
    PhysicsSystem::Get().Flush();
    return node->Position();
}

Quaternion Rigidbody::Rotation() const {
    PhysicsSystem::Get().Flush();
    return node->Rotation();
}

void Rigidbody::MovePosition(const Vector3& position) {
    if (Accept(position.IsFinite(), "a position that is not finite")) {
        PhysicsSystem::Get().Flush();
        // Only the position is asked to move; the empty optional stands for the rotation, as
        // `MoveRotation` leaves out the position.
        node->MoveTo(position, std::nullopt);
    }
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (Accept(rotation.IsFinite(), "a rotation that is not finite")) {
        PhysicsSystem::Get().Flush();
        node->MoveTo(std::nullopt, rotation);
    }
}

Vector3 Rigidbody::Velocity() const {
    PhysicsSystem::Get().Flush();
    // Out of the world `Body()` is not asked, and the velocity reads as zero.
    return node->InWorld() ? FromBullet(node->Body().getLinearVelocity()) : Vector3();
}

void Rigidbody::SetVelocity(const Vector3& value) {
    // The comma operator flushes after the value is accepted and before `IsDynamic` is asked, so a
    // body added in this frame can be given a velocity too.
    if (Accept(value.IsFinite(), "a velocity that is not finite") &&
        (PhysicsSystem::Get().Flush(), node->IsDynamic())) {
        node->Body().setLinearVelocity(ToBullet(value));
        // Unlike a push of zero, a velocity of zero wakes the body as well.
        PhysicsSystem::Get().Wake(node->Body());
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    PhysicsSystem::Get().Flush();
    return node->InWorld() ? FromBullet(node->Body().getAngularVelocity()) : Vector3();
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    if (Accept(value.IsFinite(), "an angular velocity that is not finite") &&
        (PhysicsSystem::Get().Flush(), node->IsDynamic())) {
        node->Body().setAngularVelocity(ToBullet(value));
        PhysicsSystem::Get().Wake(node->Body());
    }
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    PhysicsSystem::Get().Flush();
    if (!node->InWorld()) {
        return {};
    }
    const btRigidBody& body = node->Body();
    // Bullet wants the offset from the centre of mass, in world axes, and returns the linear
    // velocity plus the angular velocity crossed with that offset. With no linear velocity, an
    // angular one of (0, 2, 0) and an offset of (1, 0, 0), the point moves at (0, 0, -2).
    return FromBullet(body.getVelocityInLocalPoint(ToBullet(worldPoint) - body.getCenterOfMassPosition()));
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!CanPush(force, "a force that is not finite")) {
        return;
    }
    btRigidBody& body = node->Body();
    // Forces gather until the next step and act over its time; impulses change the velocity at
    // once. The two modes scaled by `mass` cancel Bullet's division by it: at mass 4, an
    // acceleration of 2 is applied as a force of 8.
    switch (mode) {
    case ForceMode::Force: body.applyCentralForce(ToBullet(force)); break;
    case ForceMode::Acceleration: body.applyCentralForce(ToBullet(force * mass)); break;
    case ForceMode::Impulse: body.applyCentralImpulse(ToBullet(force)); break;
    case ForceMode::VelocityChange: body.applyCentralImpulse(ToBullet(force * mass)); break;
    }
    WakeToPush(body, force);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    // Turns the local force into world axes; `AddForce` then does the checks and the waking.
    AddForce(Rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!CanPush(torque, "a torque that is not finite")) {
        return;
    }
    btRigidBody& body = node->Body();
    switch (mode) {
    case ForceMode::Force: body.applyTorque(ToBullet(torque)); break;
    case ForceMode::Impulse: body.applyTorqueImpulse(ToBullet(torque)); break;
    // These two ignore the inertia: they turn every body alike.
    case ForceMode::Acceleration:
        // Adds one fixed step's worth of turning at once instead of gathering a torque: 10 at a
        // step of 0.02 adds 0.2.
        body.setAngularVelocity(body.getAngularVelocity() + ToBullet(torque * Time::FixedDeltaTime()));
        break;
    case ForceMode::VelocityChange: body.setAngularVelocity(body.getAngularVelocity() + ToBullet(torque)); break;
    }
    WakeToPush(body, torque);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(Rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    // Checked in order: the point is looked at, and logged when bad, only if the force is finite
    // and the body dynamic.
    if (!CanPush(force, "a force that is not finite") || !Accept(worldPoint.IsFinite(), "a point that is not finite")) {
        return;
    }
    btRigidBody& body = node->Body();
    // Measured from the centre of mass, not from the object's position, so a force through that
    // centre does not turn the body.
    const btVector3 arm = ToBullet(worldPoint) - body.getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force: body.applyForce(ToBullet(force), arm); break;
    // Scaling by mass makes only the straight part of the push independent of it; how far the body
    // turns still depends on its inertia.
    case ForceMode::Acceleration: body.applyForce(ToBullet(force * mass), arm); break;
    case ForceMode::Impulse: body.applyImpulse(ToBullet(force), arm); break;
    case ForceMode::VelocityChange: body.applyImpulse(ToBullet(force * mass), arm); break;
    }
    WakeToPush(body, force);
}

bool Rigidbody::IsSleeping() const {
    PhysicsSystem::Get().Flush();
    // A body that is not in the world does not count as sleeping.
    return node->InWorld() && !node->Body().isActive();
}

void Rigidbody::WakeUp() {
    PhysicsSystem::Get().Flush();
    if (node->InWorld()) {
        PhysicsSystem::Get().Wake(node->Body());
    }
}

// Bullet keeps the impulses of each contact point and may start its next solve from them. Zeroing
// them makes this body's contacts start afresh, while the contact points themselves stay.
void Rigidbody::ForgetContactImpulses() {
    PhysicsSystem::Get().Flush();
    if (!node->InWorld()) {
        return;
    }
    const btCollisionObject* const own = &node->Body();
    btDispatcher& dispatcher = *PhysicsSystem::Get().World().World().getDispatcher();
    btPersistentManifold* const* const manifolds = dispatcher.getInternalManifoldPointer();
    for (int m = 0, count = dispatcher.getNumManifolds(); m < count; ++m) {
        btPersistentManifold& manifold = *manifolds[m];
        // The body may stand on either side of a manifold, so both are compared.
        if (manifold.getBody0() != own && manifold.getBody1() != own) {
            continue;
        }
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            btManifoldPoint& point = manifold.getContactPoint(p);
            // The impulse along the normal, then those along the two friction directions.
            point.m_appliedImpulse = 0;
            point.m_appliedImpulseLateral1 = 0;
            point.m_appliedImpulseLateral2 = 0;
        }
    }
}

void Rigidbody::OnEnable() {
    // Told of the poses that the physics writes back, it would do nothing.
    engine::LifeCycle::WatchTransform(*this, engine::LifeCycle::SolverWrites::PassedBy);
    node->SetActive(true);
}

void Rigidbody::OnDisable() {
    node->SetActive(false);
}

void Rigidbody::OnParentChanged() {
    node->MarkParentChanged();
}

void Rigidbody::OnTransformChanged(const Transform&) {
    // Poses that the physics itself writes are skipped, since teleporting the body to where the
    // step has just put it would treat its own motion as a jump. Any other change of the transform
    // is a teleport, unlike `MovePosition`.
    if (!PhysicsSystem::Get().IsWritingPoses()) {
        node->Teleport();
    }
}

} // namespace sitework
