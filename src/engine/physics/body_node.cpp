// The solver's side of a `Rigidbody`: one rigid body whose compound shape holds the solid colliders at and below the
// object, down to the next body.
#include "engine/physics/body_node.h"

#include "engine/physics/bullet_math.h"
#include "engine/physics/collider_node.h"
#include "engine/physics/joint_node.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/rigidbody.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

namespace sitework::engine {
namespace {

/// The broad phase moves a leaf that was not given another box within two steps into its tree of objects standing
/// still, where the leaf's box becomes the object's own.
constexpr std::int8_t kSettlingSteps = 3;

ChangedPlaces& Changes() {
    return PhysicsSystem::Get().World().World().Changes();
}

bool IsFinite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

/// Every number of the pose finite: the box of a shape there is then one of numbers.
bool IsFinite(const btTransform& pose) {
    const btMatrix3x3& basis = pose.getBasis();
    return IsFinite(pose.getOrigin()) && IsFinite(basis[0]) && IsFinite(basis[1]) && IsFinite(basis[2]);
}

bool IsFinite(const ChangedPlaces::Box& box) {
    return IsFinite(box.min) && IsFinite(box.max);
}

// Slower than this for two seconds, a body sleeps. The solver's own thresholds would put a slow crane to sleep.
constexpr btScalar kSleepingSpeed = 0.02;
constexpr btScalar kSleepingTurnRate = 0.02;
/// A share of the mass that keeps a flat body's inertia from being zero.
constexpr btScalar kLeastInertia = 1e-4;

btVector3 BoxInertia(btScalar mass, const btVector3& size) {
    const btScalar x = size.x() * size.x();
    const btScalar y = size.y() * size.y();
    const btScalar z = size.z() * size.z();
    return btVector3(y + z, x + z, x + y) * (mass / 12);
}

btMatrix3x3 Diagonal(const btVector3& v) {
    return {v.x(), 0, 0, 0, v.y(), 0, 0, 0, v.z()};
}

/// A solid collider of a body, with its share of the body's mass.
struct MassPart {
    const ColliderNode* collider;
    btTransform pose; // in the object's frame
    double mass;
};

/// The body's solid colliders; the mass is shared by their volumes, or evenly where they have none.
std::vector<MassPart> MassParts(const std::vector<ColliderNode*>& colliders, double mass) {
    std::vector<MassPart> parts;
    double volume = 0;
    for (const ColliderNode* collider : colliders) {
        if (collider->Shape() && !collider->IsTrigger()) {
            parts.push_back({collider, collider->FromBodyObject(), collider->Shape()->Volume()});
            volume += collider->Shape()->Volume();
        }
    }
    for (MassPart& part : parts) {
        part.mass = volume > 0 ? mass * part.mass / volume : mass / static_cast<double>(parts.size());
    }
    return parts;
}

/// The centre of the parts' boxes, each weighed by its mass.
btVector3 PartsCenter(const std::vector<MassPart>& parts, double mass) {
    btVector3 center(0, 0, 0);
    for (const MassPart& part : parts) {
        btVector3 min;
        btVector3 max;
        part.collider->Shape()->Shape().getAabb(part.pose, min, max);
        center += (min + max) / 2 * (part.mass / mass);
    }
    return center;
}

/// The parts' inertia about `center`, as principal moments along `axes`.
void PartsInertia(const std::vector<MassPart>& parts, const btVector3& center, btVector3& principal,
                  btMatrix3x3& axes) {
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const MassPart& part : parts) {
        const btCollisionShape& shape = part.collider->Shape()->Shape();
        btVector3 local;
        if (shape.isConcave() || shape.getShapeType() == TERRAIN_SHAPE_PROXYTYPE) {
            btVector3 min;
            btVector3 max;
            shape.getAabb(btTransform::getIdentity(), min, max);
            local = BoxInertia(part.mass, max - min);
        } else {
            shape.calculateLocalInertia(part.mass, local);
        }
        const btMatrix3x3& turn = part.pose.getBasis();
        const btVector3 d = part.pose.getOrigin() - center;
        const btMatrix3x3 shift(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(),
                                d.dot(d) - d.y() * d.y(), -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(),
                                d.dot(d) - d.z() * d.z());
        tensor = tensor + turn * Diagonal(local) * turn.transpose() + shift.scaled(btVector3(1, 1, 1) * part.mass);
    }
    tensor.diagonalize(axes, 1e-9, 32);
    principal = btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
}

} // namespace

BodyNode::BodyNode(Rigidbody& owner) : owner(owner), compound(std::make_unique<btCompoundShape>(false)) {
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound.get(), btVector3(1, 1, 1));
    body = std::make_unique<btRigidBody>(info);
    body->setUserIndex(static_cast<int>(WorldObjectKind::Body));
    body->setUserPointer(this);
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    body->setSleepingThresholds(kSleepingSpeed, kSleepingTurnRate);
    body->setDamping(0, 0);
    PhysicsSystem::Get().Add(*this);
}

BodyNode::~BodyNode() {
    if (!PhysicsSystem::TryGet()) {
        return; // the world is gone already, and there is nothing left to leave
    }
    Leave();
    for (ColliderNode* collider : std::vector(colliders)) {
        collider->Detach();
    }
    PhysicsSystem::Get().Remove(*this);
}

bool BodyNode::Interpolates() const {
    return inWorld && owner.interpolation == RigidbodyInterpolation::Interpolate;
}

Transform& BodyNode::GetTransform() const {
    return owner.GetTransform();
}

void BodyNode::AddCollider(ColliderNode& collider) {
    if (std::ranges::find(colliders, &collider) == colliders.end()) {
        colliders.push_back(&collider);
        std::ranges::sort(colliders, {}, &ColliderNode::Slot);
        standalonesKnown = false;
        triggersAwake.reset();
        Stir();
        MarkShapeChanged();
    }
}

void BodyNode::RemoveCollider(ColliderNode& collider) {
    if (std::erase(colliders, &collider) > 0) {
        standalonesKnown = false;
        // The compound must not point at a shape that is about to go.
        if (collider.Shape()) {
            KeepStandingShape();
            compound->removeChildShape(&collider.Shape()->Shape());
        }
        MarkShapeChanged();
    }
}

ColliderNode* BodyNode::ChildCollider(int index) const {
    if (index < 0 || index >= compound->getNumChildShapes()) {
        return nullptr;
    }
    return static_cast<ColliderNode*>(compound->getChildShape(index)->getUserPointer());
}

void BodyNode::AddJoint(JointNode& joint) {
    if (std::ranges::find(joints, &joint) == joints.end()) {
        joints.push_back(&joint);
    }
}

void BodyNode::RemoveJoint(JointNode& joint) {
    std::erase(joints, &joint);
}

void BodyNode::SetActive(bool value) {
    active = value;
    PhysicsSystem::Get().Queue(*this);
}

void BodyNode::MarkShapeChanged() {
    shapeChanged = true;
    PhysicsSystem::Get().Queue(*this);
}

void BodyNode::MarkMassChanged() {
    massChanged = true;
    PhysicsSystem::Get().Queue(*this);
}

void BodyNode::MarkKinematicChanged() {
    kindChanged = true;
    PhysicsSystem::Get().Queue(*this);
}

void BodyNode::MarkParentChanged() {
    parentChanged = true;
    PhysicsSystem::Get().Queue(*this);
}

void BodyNode::Refresh() {
    if (!active) {
        Leave();
        return;
    }
    if (parentChanged && inWorld) {
        parentChanged = false;
        const btVector3 velocity = body->getLinearVelocity();
        const btVector3 turning = body->getAngularVelocity();
        Leave();
        Enter();
        body->setLinearVelocity(velocity);
        body->setAngularVelocity(turning);
        return;
    }
    parentChanged = false;
    if (!inWorld) {
        Enter();
        return;
    }
    if (!shapeChanged && !massChanged && !kindChanged) {
        return;
    }
    // The solver keeps what it knows of a body's shape and kind in its broad phase, so the body goes out and in.
    const btVector3 velocity = body->getLinearVelocity();
    const btVector3 turning = body->getAngularVelocity();
    const btTransform pose = ObjectPose();
    btDynamicsWorld& world = PhysicsSystem::Get().World().World();
    PhysicsSystem::Get().NoteWorldChange();
    world.removeRigidBody(body.get());
    RebuildShape();
    ApplyKind();
    SetWorldPose(pose, false);
    world.addRigidBody(body.get(), -1, -1);
    if (!owner.IsKinematic()) {
        body->setLinearVelocity(velocity);
        body->setAngularVelocity(turning);
    }
    PhysicsSystem::Get().Wake(*body);
    for (JointNode* joint : joints) {
        joint->MarkChanged();
    }
}

void BodyNode::Enter() {
    Stir();
    int above = 0;
    for (Ref<Transform> at = GetTransform().Parent(); at; at = at->Parent()) {
        above += at->GetComponent<Rigidbody>() ? 1 : 0;
    }
    depth = static_cast<std::uint16_t>(above);
    RebuildShape();
    ApplyKind();
    SetWorldPose(ToBullet(GetTransform().Position(), GetTransform().Rotation()), false);
    previousPosition = GetTransform().Position();
    previousRotation = GetTransform().Rotation();
    previousKeptFrom.reset();
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    PhysicsSystem::Get().World().World().addRigidBody(body.get(), -1, -1);
    PhysicsSystem::Get().NoteWorldChange();
    inWorld = true;
    PhysicsSystem::Get().NoteBodyCameOrWent();
    PhysicsSystem::Get().Wake(*body);
    // The colliders below now belong to this body, unless a nearer one holds them.
    for (const Ref<Collider>& collider : owner.GetComponentsInChildren<Collider>()) {
        ColliderNode::Of(*collider).MarkPlaceChanged();
    }
    for (JointNode* joint : joints) {
        joint->MarkChanged();
    }
}

void BodyNode::Leave() {
    if (!inWorld) {
        return;
    }
    for (JointNode* joint : std::vector(joints)) {
        joint->Release();
    }
    PhysicsSystem::Get().World().World().removeRigidBody(body.get());
    PhysicsSystem::Get().NoteWorldChange();
    inWorld = false;
    PhysicsSystem::Get().NoteBodyCameOrWent();
    PhysicsSystem::Get().NoteWake(); // out of the world, it sleeps no more
    for (ColliderNode* collider : std::vector(colliders)) {
        collider->Detach();
    }
}

void BodyNode::RebuildShape() {
    Stir();
    shapeChanged = false;
    massChanged = false;
    const double mass = owner.Mass();
    const std::vector<MassPart> parts = MassParts(colliders, mass);
    btVector3 center(0, 0, 0);
    if (owner.centerOfMass) {
        center = ToBullet(*owner.centerOfMass);
    } else if (!parts.empty()) {
        center = PartsCenter(parts, mass);
    }
    btVector3 principal(1, 1, 1);
    btMatrix3x3 axes = btMatrix3x3::getIdentity();
    if (owner.inertiaTensor) {
        principal = ToBullet(*owner.inertiaTensor);
        axes.setRotation(ToBullet(owner.inertiaTensorRotation));
    } else if (!parts.empty()) {
        PartsInertia(parts, center, principal, axes);
    }
    const btScalar least = kLeastInertia * std::max<btScalar>(mass, 1e-6);
    principal.setMax(btVector3(least, least, least));
    objectToBody = btTransform(axes, center);
    bodyToObject = objectToBody.inverse();
    solverPoseStep = kPoseUnknown;
    previousKeptFrom.reset();
    centerOfMass = FromBullet(center);
    inertiaTensor = FromBullet(principal);

    KeepStandingShape();
    compound = std::make_unique<btCompoundShape>(false, static_cast<int>(parts.size()));
    const btTransform toBody = objectToBody.inverse();
    for (const MassPart& part : parts) {
        compound->addChildShape(toBody * part.pose, &part.collider->Shape()->Shape());
    }
    body->setCollisionShape(compound.get());
    body->setMassProps(owner.IsKinematic() ? 0 : mass, owner.IsKinematic() ? btVector3(0, 0, 0) : principal);
    body->updateInertiaTensor();
}

void BodyNode::ApplyKind() {
    Stir();
    kindChanged = false;
    int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (owner.IsKinematic()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body->setMassProps(0, btVector3(0, 0, 0));
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setActivationState(DISABLE_DEACTIVATION);
        PhysicsSystem::Get().NoteWake();
    } else {
        body->setMassProps(owner.Mass(), ToBullet(inertiaTensor));
        body->forceActivationState(ACTIVE_TAG);
        PhysicsSystem::Get().NoteWake();
    }
    body->setCollisionFlags(flags);
    body->updateInertiaTensor();
}

void BodyNode::SetWorldPose(const btTransform& objectPose, bool keepMotion) {
    Stir();
    const btTransform pose = objectPose * objectToBody;
    std::optional<ChangedPlaces::Standing> before;
    if (body->getBroadphaseHandle()) {
        before = ChangedPlaces::StandingOf(*body);
    }
    body->setWorldTransform(pose);
    solverPoseStep = kPoseUnknown;
    PhysicsSystem::Get().NoteWorldChange();
    poseAtRest = false;
    if (!keepMotion) {
        body->setInterpolationWorldTransform(pose);
    }
    if (before) {
        PhysicsSystem::Get().World().World().updateSingleAabb(body.get());
        Changes().NoteMove(*before, *body);
        standing.reset(); // taken again where it stands now, awake or not, before its next step
        PhysicsSystem::Get().Wake(*body);
    }
}

void BodyNode::Teleport() {
    if (!inWorld) {
        return;
    }
    moveTarget.reset();
    const btTransform pose = ToBullet(GetTransform().Position(), GetTransform().Rotation());
    SetWorldPose(pose, false);
    previousPosition = GetTransform().Position();
    previousRotation = GetTransform().Rotation();
    previousKeptFrom.reset();
    for (ColliderNode* collider : colliders) {
        collider->FollowBody();
    }
}

void BodyNode::MoveTo(const std::optional<Vector3>& position, const std::optional<Quaternion>& rotation) {
    if (!inWorld) {
        return;
    }
    // A kinematic body travels from where it stands, whose pose the object mostly has at hand; a dynamic one may be
    // sent on one part of its pose, then the other, before the step takes it in.
    Vector3 fromPosition;
    Quaternion fromRotation;
    if (owner.IsKinematic() || !moveTarget) {
        TakeSolverPose(PhysicsSystem::Get().SolverSteps());
        fromPosition = solverPosition;
        fromRotation = solverRotation;
    } else {
        const btTransform from = *moveTarget * bodyToObject;
        fromPosition = FromBullet(from.getOrigin());
        fromRotation = FromBullet(from.getRotation());
    }
    const Quaternion turn = rotation.value_or(fromRotation);
    moveTarget = ToBullet(position.value_or(fromPosition), turn.Normalized()) * objectToBody;
    travelling = owner.IsKinematic();
    Stir();
    PhysicsSystem::Get().Wake(*body);
}

void BodyNode::FollowParent() {
    if (inWorld && owner.IsKinematic() && !travelling) {
        moveTarget = ToBullet(GetTransform().Position(), GetTransform().Rotation()) * objectToBody;
        Stir();
    }
}

Vector3 BodyNode::Position() const {
    return inWorld ? FromBullet(ObjectPose().getOrigin()) : GetTransform().Position();
}

Quaternion BodyNode::Rotation() const {
    return inWorld ? FromBullet(ObjectPose().getRotation()) : GetTransform().Rotation();
}

void BodyNode::FetchNode(Reads reads) const {
    switch (reads) {
    case Reads::Pose: PrefetchSpan(this, &solverPoseStep + 1); break;
    case Reads::Before: PrefetchSpan(this, &standing + 1); break;
    case Reads::Standing:
        Prefetch(this);
        PrefetchSpan(&standalones, &standalones + 1);
        PrefetchSpan(&standing, &standing + 1);
        break;
    }
}

void BodyNode::FetchBody() const {
    const auto* solver = reinterpret_cast<const char*>(body.get());
    Prefetch(solver, 3 * kCacheLine);                           // its pose
    __builtin_prefetch(solver + kObjectStateLine * kCacheLine); // its broad phase handle, shape and state
    __builtin_prefetch(&owner);
}

void BodyNode::FetchState() const {
    FetchObjectState(*body);
    __builtin_prefetch(&owner);
}

void BodyNode::FetchParts() const {
    __builtin_prefetch(body->getCollisionShape()); // its compound
    __builtin_prefetch(body->getBroadphaseHandle());
    __builtin_prefetch(&owner.GetGameObject());
}

bool BodyNode::KeepPreviousPose(std::uint64_t step) {
    // Worked out again only when the body moved since: most bodies awake in a step are kinematic ones standing still.
    if (previousKeptFrom && *previousKeptFrom == body->getWorldTransform()) {
        return false;
    }
    TakeSolverPose(step);
    previousPosition = solverPosition;
    previousRotation = solverRotation;
    previousKeptFrom = body->getWorldTransform();
    return true;
}

void BodyNode::TakeSolverPose(std::uint64_t step) {
    if (solverPoseStep != step) {
        const btTransform pose = ObjectPose(); // worked out once for both
        solverPosition = FromBullet(pose.getOrigin());
        solverRotation = FromBullet(pose.getRotation());
        solverPoseStep = step;
    }
}

void BodyNode::Stir() {
    stillSteps = 0;
    if (std::exchange(leftOut, false)) {
        if (PhysicsSystem* physics = PhysicsSystem::TryGet()) {
            physics->NoteBodyStirred();
        }
    }
}

void BodyNode::CountStillStep(bool stood) {
    if (!stood) {
        stillSteps = 0;
        return;
    }
    if (stillSteps < kStillSteps) {
        // Its triggers follow it after every step: a body with one of its own is walked by the passes.
        if (!Standalones().empty()) {
            return;
        }
        if (++stillSteps == kStillSteps) {
            PhysicsSystem::Get().NoteBodyStandingStill();
        }
    }
}

void BodyNode::NudgeTriggers() {
    triggersAwake.reset();
    Stir();
    PhysicsSystem* physics = PhysicsSystem::TryGet();
    if (physics && SplitSolverWorld::RestsOut(*body)) {
        physics->NoteBodyStirred(); // its next step asks its triggers again
    }
}

void BodyNode::BeforeStep(float seconds, const Vector3& gravity, std::uint64_t step) {
    const bool sleptBefore = sleptBeforeStep;
    sleptBeforeStep = !body->isActive();
    if (!owner.IsKinematic() && (!sleptBeforeStep || !standing)) {
        TakeStanding();
    }
    const bool awake = !sleptBeforeStep || moveTarget;
    // Whether this pass leaves a kinematic body as it found it, which it tells when it is done.
    bool stood = owner.IsKinematic() && depth == 0 && sleptBeforeStep == sleptBefore && !sleptBeforeStep &&
                 !moveTarget && !travelling && !travelled && triggersAwake == awake;
    if (triggersAwake != awake) {
        triggersAwake = awake;
        for (ColliderNode* collider : colliders) {
            if (collider->RestWithBody(awake)) {
                triggersAwake.reset(); // awake for this step only: set again before the next
            }
        }
    }
    if (!awake) {
        stillSteps = 0;
        velocityBeforeStep = Vector3();
        // Asleep, it stands where its last step left it: drawn between steps it stands there too.
        if (!poseAtRest) {
            KeepPreviousPose(step);
        }
        return;
    }
    stood = !KeepPreviousPose(step) && stood;
    const Vector3 velocity = FromBullet(body->getLinearVelocity());
    stood = stood && SameBits(velocity, velocityBeforeStep);
    velocityBeforeStep = velocity;
    if (owner.IsKinematic()) {
        CountStillStep(stood);
        travelled = std::exchange(travelling, false);
        if (moveTarget) {
            // A kinematic body's box is always made from its pose: set where it stands (riding on a parent at rest),
            // it changes nothing that a ray finds.
            const bool moves = *moveTarget != body->getWorldTransform();
            std::optional<ChangedPlaces::Standing> before;
            if (moves) {
                before = ChangedPlaces::StandingOf(*body);
            }
            body->setWorldTransform(*moveTarget);
            solverPoseStep = kPoseUnknown;
            // Set where it stands, awake and in the step, its box is what the broad phase holds, which the step's own
            // pass over the awake bodies brings up to date after this one: nothing changes before that pass.
            if (moves || !body->isActive() || SplitSolverWorld::RestsOut(*body)) {
                PhysicsSystem::Get().World().World().updateSingleAabb(body.get());
                if (before) {
                    Changes().NoteMove(*before, *body);
                }
                PhysicsSystem::Get().NoteWorldChange();
            }
            moveTarget.reset();
        }
        return;
    }
    if (moveTarget) {
        // Sent there by `MoveTo`, it is set there as the step begins, kept where it stood before for drawing between
        // the steps; the step's own pass over the awake bodies gives it its box.
        body->setWorldTransform(*moveTarget);
        body->setInterpolationWorldTransform(*moveTarget);
        solverPoseStep = kPoseUnknown;
        moveTarget.reset();
        poseAtRest = false;
        PhysicsSystem::Get().NoteWorldChange();
    }
    if (!body->isActive()) {
        return;
    }
    body->setGravity(owner.useGravity ? ToBullet(gravity) : btVector3(0, 0, 0));
    // Drag as a share of the velocity per second, applied implicitly so that any value is stable.
    if (owner.drag > 0) {
        body->setLinearVelocity(body->getLinearVelocity() / (1 + owner.drag * seconds));
    }
    if (owner.angularDrag > 0) {
        body->setAngularVelocity(body->getAngularVelocity() / (1 + owner.angularDrag * seconds));
    }
}

void BodyNode::AfterStep() {
    if (!inWorld) {
        return; // out of the world it neither moved nor woke in the step
    }
    if (!owner.IsKinematic()) {
        NoteStepMove();
    }
    if (!body->isActive()) {
        if (!sleptBeforeStep) {
            PhysicsSystem::Get().NoteBodyFellAsleep();
        }
        return;
    }
    if (std::exchange(sleptBeforeStep, false)) {
        PhysicsSystem::Get().NoteWake(); // woken by the solver's own step
    }
    // Its triggers; the solid ones move in the body's shape. Most bodies have none.
    if (const std::vector<ColliderNode*>& triggers = Standalones(); !triggers.empty()) {
        std::optional<btTransform> objectPose; // worked out once for them all
        for (ColliderNode* collider : triggers) {
            collider->FollowBody(objectPose);
        }
    }
}

const std::vector<ColliderNode*>& BodyNode::Standalones() {
    if (!standalonesKnown) {
        standalones.clear();
        std::ranges::copy_if(colliders, std::back_inserter(standalones), &ColliderNode::Standalone);
        standalonesKnown = true;
    }
    return standalones;
}

void BodyNode::Stood::Take(const btTransform& at, const btCollisionObject& object) {
    pose = at;
    hasShape = false;
    shapeChanged = false;
    TakeBroad(object);
}

void BodyNode::Stood::TakeBroad(const btCollisionObject& object) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    hasBroad = proxy != nullptr;
    if (proxy) {
        broad = {proxy->m_aabbMin, proxy->m_aabbMax};
    }
}

void BodyNode::NoteStepMove() {
    ChangedPlaces& changes = Changes();
    const bool asleep = !body->isActive();
    if (!(sleptBeforeStep && asleep)) { // asleep through the step, it stayed where it was
        const btTransform& pose = body->getWorldTransform();
        bool moved = true;
        // Moved where no cast may ask: the note is counted, and the place where it stands is worked out only if a
        // later note asks for it. From a place of finite numbers the box of the move would be one of numbers (a
        // merge only widens it), which a note takes in without forgetting the others.
        if (standing && !changes.Watched() && !(pose == standing->pose) && IsFinite(standing->pose) &&
            (!standing->hasBroad || IsFinite(standing->broad))) {
            changes.Count();
            standing->Take(pose, *body);
        } else {
            const ChangedPlaces::Box shape = ChangedPlaces::ShapeBoxOf(*body);
            const ChangedPlaces::Standing now{pose, ChangedPlaces::PlaceOf(*body, shape)};
            if (standing) {
                moved = changes.NoteMove(standing->pose, StandingPlace(), now);
            } else {
                changes.Note(now.place);
                standing.emplace(Stood());
            }
            standing->Take(pose, *body);
            standing->shape = shape;
            standing->hasShape = true;
        }
        if (moved) {
            // Asleep now, it is given no box again, and the broad phase settles its leaf on the last one.
            settlingSteps = asleep ? kSettlingSteps : 0;
            return;
        }
    }
    if (settlingSteps > 0) {
        --settlingSteps;
        changes.Note(*body);
    }
}

void BodyNode::TakeStanding() {
    const btTransform& pose = body->getWorldTransform();
    if (!standing) {
        standing.emplace(Stood());
        standing->Take(pose, *body);
    } else if (standing->shapeChanged || !SameBits(standing->pose, pose)) {
        standing->Take(pose, *body);
    } else {
        // The broad phase's box may have changed since, where the body stands as it stood.
        standing->TakeBroad(*body);
    }
}

ChangedPlaces::Box BodyNode::StandingPlace() {
    if (!standing->hasShape) {
        body->getCollisionShape()->getAabb(standing->pose, standing->shape.min, standing->shape.max);
        standing->hasShape = true;
    }
    return standing->hasBroad ? standing->shape.Merged(standing->broad) : standing->shape;
}

void BodyNode::KeepStandingShape() {
    if (standing) {
        StandingPlace();
        standing->shapeChanged = true;
    }
}

void BodyNode::WritePose(float blend, std::uint64_t step) {
    if (!inWorld) {
        return;
    }
    TakeSolverPose(step);
    Vector3 position = solverPosition;
    Quaternion rotation = solverRotation;
    const bool still = !body->isActive() && position.Equals(previousPosition) && rotation == previousRotation;
    if (blend < 1 && !still) {
        position = Vector3::LerpUnclamped(previousPosition, position, blend);
        rotation = Quaternion::Slerp(previousRotation, rotation, blend);
    }
    GetTransform().SetPositionAndRotation(position, rotation);
    poseAtRest = still || (blend >= 1 && !body->isActive());
}

} // namespace sitework::engine
