// The solver's side of a `Joint`: a six-axis constraint whose drives are motors on the position error, and a second one
// for a distance limit over several axes.
#include "engine/physics/joint_node.h"

#include "engine/physics/body_node.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/joint.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"

#include <numbers>

namespace sitework::engine {
namespace {

using Motion = ConfigurableJointMotion;

constexpr double kPi = std::numbers::pi;
constexpr double kTurn = 2 * kPi;
constexpr double kDegrees = kPi / 180;
/// A body moved by more than this in a step (metres, radians) wakes the body on the other end of its joint.
constexpr btScalar kWakeDistance = 1e-5;
constexpr btScalar kWakeAngle = 1e-5;
/// Below this error (metres or radians) and speed a drive asks nothing of a sleeping body.
constexpr double kRestingError = 1e-6;
/// Bullet reads a limit whose low end lies above its high end as free.
constexpr btScalar kFreeLow = 1;
constexpr btScalar kFreeHigh = -1;
/// An unlimited drive still needs a number that the solver can square.
constexpr double kLargestForce = 1e15;

double Wrap(double angle) {
    angle = std::fmod(angle + kPi, kTurn);
    return (angle < 0 ? angle + kTurn : angle) - kPi;
}

btQuaternion AboutX(double radians) {
    return {btVector3(1, 0, 0), radians};
}

/// The angle of the unit rotation `q` about an axis of the joint, for a rotation that is mostly about one of them.
double TwistAbout(const Quaternion& q, int axis) {
    const float part = axis == 0 ? q.x : (axis == 1 ? q.y : q.z);
    return Wrap(2 * std::atan2(static_cast<double>(part), static_cast<double>(q.w)));
}

/// A drive's pull for a unit of error over a step: spring x seconds + damper.
double StiffnessOf(const JointDrive& drive, float seconds) {
    return static_cast<double>(drive.positionSpring) * seconds + static_cast<double>(drive.positionDamper);
}

/// Whether a drive pulls along an axis with `motion` at all: one that does not leaves its motor off.
bool Pulls(Motion motion, const JointDrive& drive, float seconds) {
    return motion != Motion::Locked && StiffnessOf(drive, seconds) > 0 && drive.maximumForce > 0;
}

double XCenterOf(const JointSettings& settings) {
    if (settings.angularXMotion != Motion::Limited) {
        return 0;
    }
    return (settings.lowAngularXLimit.limit + settings.highAngularXLimit.limit) / 2 * kDegrees;
}

int LimitedLinearAxes(const JointSettings& settings) {
    return (settings.xMotion == Motion::Limited) + (settings.yMotion == Motion::Limited) +
           (settings.zMotion == Motion::Limited);
}

btRigidBody& SolverBody(BodyNode* node) {
    return node ? node->Body() : btTypedConstraint::getFixedBody();
}

void SetSoftness(btGeneric6DofSpring2Constraint& constraint, int axis, const SoftJointLimit& limit,
                 const SoftJointLimitSpring& spring, float seconds) {
    constraint.setBounce(axis, limit.bounciness);
    if (spring.spring > 0) {
        const double stiffness = spring.spring * seconds;
        constraint.setParam(BT_CONSTRAINT_STOP_ERP, stiffness / (stiffness + spring.damper), axis);
        constraint.setParam(BT_CONSTRAINT_STOP_CFM, 1 / (stiffness + spring.damper), axis);
    }
}

} // namespace

JointNode::JointNode(Joint& owner) : owner(owner) {
    PhysicsSystem::Get().Add(*this);
}

JointNode::~JointNode() {
    if (!PhysicsSystem::TryGet()) {
        return;
    }
    Release();
    PhysicsSystem::Get().Remove(*this);
}

void JointNode::SetActive(bool value) {
    active = value;
    changed = true;
    if (!active) {
        Release();
    }
}

void JointNode::Release() {
    stillStep.reset();
    btDynamicsWorld& world = PhysicsSystem::Get().World().World();
    for (auto* made : {constraint.get(), rope.get()}) {
        if (made) {
            world.removeConstraint(made);
        }
    }
    constraint.reset();
    rope.reset();
    for (BodyNode* body : {own, connected}) {
        if (body) {
            body->RemoveJoint(*this);
        }
    }
    own = nullptr;
    connected = nullptr;
    changed = true;
}

bool JointNode::Build() {
    Release(); // forgets the last still step too: its constraint is gone
    changed = false;
    const Ref<Rigidbody> ownBody = owner.GetComponent<Rigidbody>();
    if (!ownBody || !BodyNode::Of(*ownBody).InWorld()) {
        return false;
    }
    const Ref<Rigidbody> other = owner.connectedBody;
    if (other && !BodyNode::Of(*other).InWorld()) {
        return false;
    }
    own = &BodyNode::Of(*ownBody);
    connected = other ? &BodyNode::Of(*other) : nullptr;
    if (connected == own) {
        Log::Error(owner, "{} is connected to its own body", owner.Describe());
        own = connected = nullptr;
        return false;
    }

    const JointSettings& settings = owner.Settings();
    xCenter = XCenterOf(settings);
    const Vector3 ownAnchor = Vector3::Scale(owner.anchor, owner.GetTransform().LossyScale());
    const btTransform ownFrame(ToBullet(owner.ownFrame) * AboutX(xCenter), ToBullet(ownAnchor));
    const btTransform frameA = own->ObjectToBody().inverse() * ownFrame;
    btTransform frameB(ToBullet(owner.connectedFrame), ToBullet(owner.connectedAnchor));
    if (connected) {
        const Vector3 scale = other->GetTransform().LossyScale();
        frameB.setOrigin(ToBullet(Vector3::Scale(owner.connectedAnchor, scale)));
        frameB = connected->ObjectToBody().inverse() * frameB;
    }
    constraint =
        std::make_unique<btGeneric6DofSpring2Constraint>(own->Body(), SolverBody(connected), frameA, frameB, RO_XZY);
    btDynamicsWorld& world = PhysicsSystem::Get().World().World();
    world.addConstraint(constraint.get(), !owner.enableCollision);
    if (LimitedLinearAxes(settings) > 1) {
        rope = std::make_unique<btGeneric6DofSpring2Constraint>(own->Body(), SolverBody(connected), frameA, frameB,
                                                                RO_XZY);
        for (int axis = 1; axis < 6; ++axis) {
            rope->setLimit(axis, kFreeLow, kFreeHigh);
        }
        world.addConstraint(rope.get(), !owner.enableCollision);
    }
    own->AddJoint(*this);
    if (connected) {
        connected->AddJoint(*this);
    }
    constraint->calculateTransforms();
    for (int axis = 0; axis < 3; ++axis) {
        angles[static_cast<std::size_t>(axis)] = -constraint->getAngle(axis) + (axis == 0 ? xCenter : 0);
    }
    for (int axis = 0; axis < 6; ++axis) {
        previous[static_cast<std::size_t>(axis)] = Measure(axis);
    }
    // A new joint ties both bodies together: a piece that has lain still long enough to sleep must feel it.
    PhysicsSystem::Get().Wake(own->Body());
    if (connected) {
        PhysicsSystem::Get().Wake(connected->Body());
    }
    ownPose = own->Body().getWorldTransform();
    connectedPose = connected ? connected->Body().getWorldTransform() : btTransform::getIdentity();
    return true;
}

void JointNode::WakeFollower() {
    // The solver's islands do not run through kinematic bodies, so a sleeping body hung on one that is moved (a
    // winch's hook block) would stay asleep where it lies. A body whose pose changed since the last step wakes the
    // other; bodies at rest stay asleep.
    const auto moved = [](const btTransform& now, const btTransform& before) {
        // A pose the same to the bit has not moved (its turn from itself is rounding, far below the least that counts).
        return !SameBits(now, before) &&
               ((now.getOrigin() - before.getOrigin()).length2() > kWakeDistance * kWakeDistance ||
                now.getRotation().angleShortestPath(before.getRotation()) > kWakeAngle);
    };
    const btTransform ownNow = own->Body().getWorldTransform();
    const btTransform connectedNow = connected ? connected->Body().getWorldTransform() : btTransform::getIdentity();
    // Only a sleeping partner is woken: the bodies of a joint at work are both awake, and ask for no measure.
    if (connected) {
        if (!connected->Body().isActive() && moved(ownNow, ownPose)) {
            PhysicsSystem::Get().Wake(connected->Body());
        }
        if (!own->Body().isActive() && moved(connectedNow, connectedPose)) {
            PhysicsSystem::Get().Wake(own->Body());
        }
    }
    ownPose = ownNow;
    connectedPose = connectedNow;
}

double JointNode::Unwrapped(int axis, double raw) {
    angles[axis] += Wrap(raw - angles[axis]);
    return angles[axis];
}

void JointNode::BeforeStep(float seconds) {
    if (!active || letGo) {
        return;
    }
    if (owner.connectedBody) {
        hadConnectedBody = true;
    } else if (hadConnectedBody) {
        Log::Warning(owner, "{} lets go: its connected body is gone", owner.Describe());
        Release();
        letGo = true;
        return;
    }
    const JointSettings& settings = owner.Settings();
    // A joint between sleeping bodies keeps its motors as they are until its targets change.
    const bool sameTargets =
        settings.targetPosition.Equals(appliedPosition) && settings.targetRotation.x == appliedRotation.x &&
        settings.targetRotation.y == appliedRotation.y && settings.targetRotation.z == appliedRotation.z &&
        settings.targetRotation.w == appliedRotation.w && settings.targetVelocity == Vector3() &&
        settings.targetAngularVelocity == Vector3();
    if (!changed && constraint && sameTargets && !own->Body().isActive() &&
        (!connected || !connected->Body().isActive())) {
        return;
    }
    // Most awake joints hold parts that stand still (a machine held in the yard): read as before, the step would set
    // the limits and motors it set, and the bodies standing as they stood, their partners need no wake.
    if (!changed && constraint && RepeatsStillStep(settings, seconds)) {
        if (stillStep->wantsMotion) {
            WakeBodies();
        }
        return;
    }
    if (constraint && !changed) {
        WakeFollower();
    }
    if (constraint && (std::abs(XCenterOf(settings) - xCenter) > 1e-9 || (LimitedLinearAxes(settings) > 1) != !!rope)) {
        changed = true;
    }
    const bool built = changed || !constraint;
    if (built && !Build()) {
        return;
    }
    const std::array measuredAngles = angles;
    const std::array measuredPrevious = previous;
    appliedPosition = settings.targetPosition;
    appliedRotation = settings.targetRotation;
    ApplyLimits(settings);
    if (rope) {
        AimRope(settings);
    }
    constraint->calculateTransforms();
    const bool wantsMotion = ApplyDrives(settings, seconds);
    if (wantsMotion) {
        WakeBodies();
    }
    // Its measures as they were, the step is one that the same reading repeats exactly. A rope is aimed afresh each
    // step, which a repeat would leave out.
    if (!built && !rope && SameBits(measuredAngles, angles) && SameBits(measuredPrevious, previous)) {
        stillStep = StillStep{settings, own->Body().getWorldTransform(), SolverBody(connected).getWorldTransform(),
                              seconds,  Time::FixedDeltaTime(),          wantsMotion};
    } else {
        stillStep.reset();
    }
}

bool JointNode::RepeatsStillStep(const JointSettings& settings, float seconds) const {
    return stillStep && !rope && SameBits(stillStep->seconds, seconds) &&
           SameBits(stillStep->fixedSeconds, Time::FixedDeltaTime()) &&
           SameBits(stillStep->ownPose, own->Body().getWorldTransform()) &&
           SameBits(stillStep->connectedPose, SolverBody(connected).getWorldTransform()) &&
           SameBits(stillStep->settings, settings);
}

void JointNode::WakeBodies() {
    PhysicsSystem::Get().Wake(own->Body());
    if (connected) {
        PhysicsSystem::Get().Wake(connected->Body());
    }
}

void JointNode::ApplyLimits(const JointSettings& settings) {
    const float seconds = Time::FixedDeltaTime();
    const std::array linear{settings.xMotion, settings.yMotion, settings.zMotion};
    const bool radial = rope != nullptr;
    for (int axis = 0; axis < 3; ++axis) {
        const Motion motion = linear[static_cast<std::size_t>(axis)];
        if (motion == Motion::Locked) {
            constraint->setLimit(axis, 0, 0);
        } else if (motion == Motion::Limited && !radial) {
            constraint->setLimit(axis, -settings.linearLimit.limit, settings.linearLimit.limit);
            SetSoftness(*constraint, axis, settings.linearLimit, settings.linearLimitSpring, seconds);
        } else {
            constraint->setLimit(axis, kFreeLow, kFreeHigh);
        }
    }
    switch (settings.angularXMotion) {
    case Motion::Locked: constraint->setLimit(3, xCenter, xCenter); break;
    case Motion::Free: constraint->setLimit(3, kFreeLow, kFreeHigh); break;
    case Motion::Limited: {
        const double low = std::min(settings.lowAngularXLimit.limit, settings.highAngularXLimit.limit) * kDegrees;
        const double high = std::max(settings.lowAngularXLimit.limit, settings.highAngularXLimit.limit) * kDegrees;
        constraint->setLimit(3, xCenter - high, xCenter - low);
        SetSoftness(*constraint, 3, settings.lowAngularXLimit, settings.angularXLimitSpring, seconds);
        break;
    }
    }
    const auto swing = [&](int axis, Motion motion, const SoftJointLimit& limit) {
        if (motion == Motion::Locked) {
            constraint->setLimit(axis, 0, 0);
        } else if (motion == Motion::Limited) {
            constraint->setLimit(axis, -limit.limit * kDegrees, limit.limit * kDegrees);
            SetSoftness(*constraint, axis, limit, settings.angularYZLimitSpring, seconds);
        } else {
            constraint->setLimit(axis, kFreeLow, kFreeHigh);
        }
    };
    swing(4, settings.angularYMotion, settings.angularYLimit);
    swing(5, settings.angularZMotion, settings.angularZLimit);
}

void JointNode::AimRope(const JointSettings& settings) {
    // The rope's x axis is turned each step to run from one anchor to the other, so that one limit along it bounds
    // their distance in every direction.
    const btTransform& frameA = constraint->getFrameOffsetA();
    const btTransform& frameB = constraint->getFrameOffsetB();
    const btTransform& bodyA = own->Body().getWorldTransform();
    const btTransform& bodyB = SolverBody(connected).getWorldTransform();
    const btVector3 from = bodyA * frameA.getOrigin();
    const btVector3 to = bodyB * frameB.getOrigin();
    if ((to - from).length2() > 1e-12) {
        ropeDirection = (to - from).normalized();
    }
    btVector3 side;
    btVector3 across;
    btPlaneSpace1(ropeDirection, side, across);
    const btMatrix3x3 basis(ropeDirection.x(), side.x(), across.x(), ropeDirection.y(), side.y(), across.y(),
                            ropeDirection.z(), side.z(), across.z());
    const btTransform ropeA(bodyA.getBasis().transpose() * basis, frameA.getOrigin());
    const btTransform ropeB(bodyB.getBasis().transpose() * basis, frameB.getOrigin());
    rope->setFrames(ropeA, ropeB);
    rope->setLimit(0, -settings.linearLimit.limit, settings.linearLimit.limit);
    SetSoftness(*rope, 0, settings.linearLimit, settings.linearLimitSpring, Time::FixedDeltaTime());
}

double JointNode::Measure(int axis) {
    if (axis < 3) {
        return constraint->getRelativePivotPosition(axis);
    }
    // The solver's angle runs with the own body and is measured from the middle of the x limits.
    const int index = axis - 3;
    return Unwrapped(index, -constraint->getAngle(index) + (index == 0 ? xCenter : 0));
}

bool JointNode::ApplyDrives(const JointSettings& settings, float seconds) {
    bool wantsMotion = false;
    // A drive pulls with spring x error + damper x speed error. As a motor it asks for the speed at which that pull
    // would vanish after the step, with up to the drive's maximum force: the solver then holds a stiff drive as
    // firmly as a joint, where an explicit spring of 1e9 would explode. The solver's motors run against the joint's
    // coordinates.
    const auto drive = [&](int axis, Motion motion, const JointDrive& chosen, double error, double targetSpeed) {
        const double position = Measure(axis);
        const double speed = (position - previous[static_cast<std::size_t>(axis)]) / seconds;
        previous[static_cast<std::size_t>(axis)] = position;
        if (!Pulls(motion, chosen, seconds)) {
            constraint->enableMotor(axis, false);
            return;
        }
        const double spring = chosen.positionSpring;
        const double damper = chosen.positionDamper;
        const double stiffness = StiffnessOf(chosen, seconds);
        error = error - position;
        const double wanted = (spring * error + damper * targetSpeed) / stiffness;
        constraint->enableMotor(axis, true);
        constraint->setTargetVelocity(axis, -wanted);
        constraint->setMaxMotorForce(axis, std::min<double>(chosen.maximumForce, kLargestForce));
        wantsMotion = wantsMotion || std::abs(wanted) > kRestingError || std::abs(wanted - speed) > kRestingError;
    };

    const std::array linear{settings.xMotion, settings.yMotion, settings.zMotion};
    const std::array linearDrives{&settings.xDrive, &settings.yDrive, &settings.zDrive};
    for (int axis = 0; axis < 3; ++axis) {
        drive(axis, linear[static_cast<std::size_t>(axis)], *linearDrives[static_cast<std::size_t>(axis)],
              settings.targetPosition[axis], settings.targetVelocity[axis]);
    }

    const bool slerp = settings.rotationDriveMode == RotationDriveMode::Slerp;
    const std::array angular{settings.angularXMotion, settings.angularYMotion, settings.angularZMotion};
    const Quaternion aim = settings.targetRotation.Normalized();
    for (int axis = 0; axis < 3; ++axis) {
        const std::size_t index = static_cast<std::size_t>(axis);
        const JointDrive& chosen =
            slerp ? settings.slerpDrive : (axis == 0 ? settings.angularXDrive : settings.angularYZDrive);
        // The target turn rate is the own body's against the connected one: the opposite of the joint's angle.
        const double targetSpeed = -settings.targetAngularVelocity[axis];
        if (!Pulls(angular[index], chosen, seconds)) {
            drive(axis + 3, angular[index], chosen, 0, targetSpeed); // measured only: its target is not asked
            continue;
        }
        // Expressed as the target plus the current angle, so that `drive` may take the current angle away again.
        const double current = angles[index];
        const double twist = TwistAbout(aim, axis);
        double target = current + Wrap(twist - current);
        if (axis == 0 && settings.angularXMotion == Motion::Limited) {
            // Within limits that span more than half a turn the short way round may be the blocked one.
            const double low = std::min(settings.lowAngularXLimit.limit, settings.highAngularXLimit.limit) * kDegrees;
            const double high = std::max(settings.lowAngularXLimit.limit, settings.highAngularXLimit.limit) * kDegrees;
            double inRange = low + std::fmod(std::fmod(twist - low, kTurn) + kTurn, kTurn);
            // A target on the lower limit, or a rounding below it, comes out a whole turn up: one that lies nearer
            // the lower limit than the upper one is held there, not across at the other stop.
            if (inRange - high > low + kTurn - inRange) {
                inRange -= kTurn;
            }
            target = current + inRange - (xCenter + Wrap(current - xCenter));
        }
        drive(axis + 3, angular[index], chosen, target, targetSpeed);
    }
    return wantsMotion;
}

} // namespace sitework::engine
