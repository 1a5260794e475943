/// Builds the machines that the physics tests and the benchmark drive: wheeled bodies carrying chains of jointed
/// links, each link three times lighter than the one it hangs on, held and moved as the game's jointed parts do.
#pragma once

#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/configurable_joint.h"
#include "engine_api/physics/fixed_joint.h"
#include "engine_api/physics/physics.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/physics/wheel_collider.h"

#include <functional>
#include <vector>

namespace sitework::test {

inline constexpr JointDrive kHoldDrive{1e9f, 1, 9999999};
inline constexpr JointDrive kMoveDrive{0, 9999, 99};
/// Machine parts collide with the world but not with each other.
inline constexpr int kMachineLayer = 9;

/// Adds a body's pose, motion and sleep to a track of floats, which two runs compare bit for bit.
inline void AppendState(std::vector<float>& track, const Rigidbody& body) {
    const Vector3 position = body.Position();
    const Quaternion rotation = body.Rotation();
    const Vector3 velocity = body.Velocity();
    const Vector3 turning = body.AngularVelocity();
    track.insert(track.end(),
                 {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w, velocity.x,
                  velocity.y, velocity.z, turning.x, turning.y, turning.z, body.IsSleeping() ? 1.0f : 0.0f});
}

/// Runs a function in every `FixedUpdate`, before the physics step.
class FixedTicker : public Behaviour {
public:
    std::function<void()> tick;

private:
    void FixedUpdate() override {
        if (tick) {
            tick();
        }
    }
};

/// One jointed link, driven as the game drives it: while it moves its target follows the body, so that holding
/// afterwards keeps the pose that it reached.
struct Link {
    Rigidbody* body = nullptr;
    ConfigurableJoint* joint = nullptr;
    Transform* connected = nullptr;
    Quaternion frame;            // the joint's axes in the link's space
    Quaternion frameInConnected; // the same at zero, in the connected body's space
    bool linear = false;
    bool moving = false;

    void Move(float speed) {
        moving = true;
        JointDrive& drive = linear ? joint->xDrive : joint->angularXDrive;
        drive = kMoveDrive;
        (linear ? joint->targetVelocity : joint->targetAngularVelocity) = {speed, 0, 0};
    }

    void Hold() {
        moving = false;
        (linear ? joint->targetVelocity : joint->targetAngularVelocity) = {};
        (linear ? joint->xDrive : joint->angularXDrive) = kHoldDrive;
    }

    /// Before each step.
    void Follow() {
        if (!moving) {
            return;
        }
        if (linear) {
            const Transform& own = body->GetTransform();
            const Vector3 offset =
                Quaternion::Inverse(connected->Rotation() * frameInConnected) *
                (own.TransformPoint(joint->Anchor()) - connected->TransformPoint(joint->ConnectedAnchor()));
            joint->targetPosition = -offset;
        } else {
            const Quaternion now = Quaternion::Inverse(connected->Rotation()) * body->GetTransform().Rotation() * frame;
            joint->targetRotation = Quaternion::Inverse(now) * frameInConnected;
        }
    }

    /// The link's turn about its axis against the connected body, in degrees, within a half turn.
    float Angle() const {
        const Quaternion now = Quaternion::Inverse(connected->Rotation()) * body->GetTransform().Rotation() * frame;
        const Quaternion turn = Quaternion::Inverse(frameInConnected) * now;
        return 2 * std::atan2(turn.x, turn.w) * Mathf::kRad2Deg;
    }
};

struct Machine {
    Rigidbody* chassis = nullptr;
    std::vector<Link> links;
    Transform* tipLink = nullptr;
    Vector3 tipOffset;
    Rigidbody* load = nullptr;

    Vector3 TipInChassis() const {
        return chassis->GetTransform().InverseTransformPoint(tipLink->TransformPoint(tipOffset));
    }
};

inline GameObject& MakeGround(float size = 400) {
    GameObject& ground = GameObject::Create("Ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({size, 1, size});
    return ground;
}

/// A box body of 3 x 1 x 6 m on four wheels whose springs stand at half their travel.
inline Rigidbody& MakeWheeledBody(const Vector3& position, float mass, float carriedMass = 0) {
    GameObject& object = GameObject::Create("Chassis");
    object.SetLayer(kMachineLayer);
    object.GetTransform().SetPosition(position);
    object.AddComponent<BoxCollider>().SetSize({3, 1, 6});
    Rigidbody& body = object.AddComponent<Rigidbody>();
    body.SetMass(mass);
    body.interpolation = RigidbodyInterpolation::Interpolate;
    constexpr float kTravel = 0.3f;
    constexpr float kTarget = 0.5f;
    for (const Vector3 corner : {Vector3{-1.3f, -0.5f, -2}, {1.3f, -0.5f, -2}, {-1.3f, -0.5f, 2}, {1.3f, -0.5f, 2}}) {
        GameObject& pivot = GameObject::Create("Wheel", object.GetTransform());
        pivot.GetTransform().SetLocalPosition(corner);
        WheelCollider& wheel = pivot.AddComponent<WheelCollider>();
        wheel.radius = 0.5f;
        wheel.suspensionDistance = kTravel;
        const float weight = (mass + carriedMass) / 4 * -Physics::Gravity().y;
        wheel.suspensionSpring.spring = weight / (kTarget * kTravel);
        wheel.suspensionSpring.damper = 2 * std::sqrt(wheel.suspensionSpring.spring * (mass + carriedMass) / 4);
        wheel.suspensionSpring.targetPosition = kTarget;
    }
    return body;
}

/// A link of `length` along +z from its pivot, hanging on `parent` by a joint about `axis`.
inline Link AddLink(Rigidbody& parent, const Vector3& pivotInParent, float length, float mass, const Vector3& axis,
                    bool linear = false, const Vector3& localEuler = {}) {
    GameObject& object = GameObject::Create("Link", parent.GetTransform());
    object.SetLayer(kMachineLayer);
    object.GetTransform().SetLocalPosition(pivotInParent);
    object.GetTransform().SetLocalEulerAngles(localEuler);
    BoxCollider& box = object.AddComponent<BoxCollider>();
    box.SetSize({0.4f, 0.4f, length});
    box.SetCenter({0, 0, length / 2});
    Rigidbody& body = object.AddComponent<Rigidbody>();
    body.SetMass(mass);
    body.SetInertiaTensor(Vector3::One());
    body.interpolation = RigidbodyInterpolation::Interpolate;
    ConfigurableJoint& joint = object.AddComponent<ConfigurableJoint>();
    joint.xMotion = joint.yMotion = joint.zMotion = ConfigurableJointMotion::Locked;
    joint.angularXMotion = joint.angularYMotion = joint.angularZMotion = ConfigurableJointMotion::Locked;
    (linear ? joint.xMotion : joint.angularXMotion) = ConfigurableJointMotion::Free;
    const Vector3 secondary = std::abs(axis.y) > 0.9f ? Vector3::Forward() : Vector3::Up();
    joint.SetAxis(axis);
    joint.SetSecondaryAxis(secondary);
    joint.SetConnectedBody(parent);
    Link link{&body, &joint, &parent.GetTransform(), {}, {}, linear};
    const Vector3 y = Vector3::ProjectOnPlane(secondary, axis).Normalized();
    link.frame = Quaternion::LookRotation(Vector3::Cross(axis.Normalized(), y), y);
    link.frameInConnected =
        Quaternion::Inverse(parent.GetTransform().Rotation()) * object.GetTransform().Rotation() * link.frame;
    link.Hold();
    return link;
}

inline Rigidbody& AddLoad(Transform& tipLink, const Vector3& tipOffset, float mass) {
    GameObject& object = GameObject::Create("Load", tipLink);
    object.SetLayer(kMachineLayer);
    object.GetTransform().SetLocalPosition(tipOffset);
    object.AddComponent<BoxCollider>().SetSize(Vector3::One() * 0.8f);
    Rigidbody& body = object.AddComponent<Rigidbody>();
    body.SetMass(mass);
    body.SetInertiaTensor(Vector3::One());
    object.AddComponent<FixedJoint>().SetConnectedBody(tipLink.GetComponent<Rigidbody>());
    return body;
}

/// A digger: a slewing house, then boom, stick and bucket of 5, 3 and 2 m.
inline Machine MakeDigger(const Vector3& position, float chassisMass = 9) {
    Physics::IgnoreLayerCollision(kMachineLayer, kMachineLayer);
    Machine machine;
    const float house = chassisMass / 3;
    machine.chassis = &MakeWheeledBody(position, chassisMass, house * 1.5f);
    machine.links.push_back(AddLink(*machine.chassis, {0, 0.8f, 0}, 2, house, Vector3::Up()));
    machine.links.push_back(AddLink(*machine.links.back().body, {0, 0.6f, 1}, 5, house / 3, Vector3::Right()));
    machine.links.push_back(AddLink(*machine.links.back().body, {0, 0, 5}, 3, house / 9, Vector3::Right()));
    machine.links.push_back(AddLink(*machine.links.back().body, {0, 0, 3}, 2, house / 27, Vector3::Right()));
    machine.tipLink = &machine.links.back().body->GetTransform();
    machine.tipOffset = {0, 0, 2};
    machine.load = &AddLoad(*machine.tipLink, machine.tipOffset, house / 27);
    return machine;
}

/// A crane: a slewing house, a boom raised by 30 degrees and two sections that slide out of it, 24 m in all.
inline Machine MakeCrane(const Vector3& position, float chassisMass = 9) {
    Physics::IgnoreLayerCollision(kMachineLayer, kMachineLayer);
    Machine machine;
    const float house = chassisMass / 3;
    machine.chassis = &MakeWheeledBody(position, chassisMass, house * 1.5f);
    machine.links.push_back(AddLink(*machine.chassis, {0, 0.8f, 0}, 2, house, Vector3::Up()));
    machine.links.push_back(
        AddLink(*machine.links.back().body, {0, 0.6f, 0}, 8, house / 3, Vector3::Right(), false, {-30, 0, 0}));
    machine.links.push_back(AddLink(*machine.links.back().body, {0, 0, 8}, 8, house / 9, Vector3::Forward(), true));
    machine.links.push_back(AddLink(*machine.links.back().body, {0, 0, 8}, 8, house / 27, Vector3::Forward(), true));
    machine.tipLink = &machine.links.back().body->GetTransform();
    machine.tipOffset = {0, 0, 8};
    machine.load = &AddLoad(*machine.tipLink, machine.tipOffset, house / 27);
    return machine;
}

} // namespace sitework::test
