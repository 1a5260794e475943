/// The solver's side of a `Rigidbody`: one rigid body whose compound shape holds the solid colliders at and below
/// the object, down to the next body.
#pragma once

#include "engine/core/prefetch.h"
#include "engine/physics/changed_places.h"
#include "engine/physics/physics_fwd.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "engine_api/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace sitework::engine {

/// Aligned to a cache line, so that the first line holds all that a pass asks of the node to pick the bodies it works
/// on (see `FetchNode`).
class alignas(kCacheLine) BodyNode {
public:
    explicit BodyNode(Rigidbody& owner);
    static BodyNode& Of(const Rigidbody& body) { return *body.node; }
    ~BodyNode();
    BodyNode(const BodyNode&) = delete;
    BodyNode& operator=(const BodyNode&) = delete;

    /// What the solver's save of a kinematic body standing where it stood wrote last: its pose and velocities, and
    /// the step's length. Saved again from there, it would write the same.
    struct StillSave {
        btTransform pose;
        btVector3 velocity;
        btVector3 turning;
        btScalar seconds = 0;
    };
    std::optional<StillSave>& LastStillSave() { return lastStillSave; }

    Rigidbody& Owner() const { return owner; }
    btRigidBody& Body() { return *body; }
    const btRigidBody& Body() const { return *body; }
    bool InWorld() const { return inWorld; }
    /// In the world and moved by the solver.
    bool IsDynamic() const { return inWorld && !owner.IsKinematic(); }
    /// How many bodies lie above this one, for writing poses parents first.
    int Depth() const { return depth; }
    /// The lines of its own record that a pass over the bodies reads.
    enum class Reads {
        Pose,     // writing its pose: the first line, the frame of its object and its pose as the solver holds it
        Before,   // the pass before the solver's step: all that the steps read
        Standing, // the pass after it: the first line, its colliders apart and how it stood
    };
    /// Ask the processor for what the passes over the bodies read of this one, each once the one before is at hand:
    /// the lines of its own record that the pass reads; the solver's (its pose, its handle in the broad phase and its
    /// state) and its component; its shape, its box in the broad phase and its object.
    void FetchNode(Reads reads) const;
    void FetchBody() const;
    void FetchParts() const;
    /// Only what picks the bodies that a pass works on, once the node is at hand: the solver's line of its state and
    /// the owner.
    void FetchState() const;

    // Membership, kept in the order of joining so that the shape is the same in every run.
    void AddCollider(ColliderNode& collider);
    void RemoveCollider(ColliderNode& collider);
    const std::vector<ColliderNode*>& Colliders() const { return colliders; }
    /// One of its colliders came to stand apart in the world (a trigger on it), or went back into its shape.
    void NoteStandaloneChange() { standalonesKnown = false; }
    ColliderNode* ChildCollider(int index) const;
    void AddJoint(JointNode& joint);
    void RemoveJoint(JointNode& joint);

    // Changes from the component, applied by `Refresh` before the next step or query.
    void SetActive(bool active);
    void MarkShapeChanged();
    void MarkMassChanged();
    void MarkKinematicChanged();
    /// It has another parent: it counts the bodies above it again and its colliders look for their place.
    void MarkParentChanged();
    void Refresh();
    /// Whether it waits among the physics system's changes for its `Refresh`, which it joins once.
    bool Queued() const { return queued; }
    void SetQueued(bool value) { queued = value; }

    /// The object's transform was written: the body goes there at once and keeps its velocity.
    void Teleport();
    /// A trigger of this body was nudged: its triggers are set again before the next step.
    void NudgeTriggers();
    /// The body goes there in the next step: a kinematic one travels there through it, a dynamic one is set there as
    /// it begins. What is not given is where it was last sent for that step, or where it stands.
    void MoveTo(const std::optional<Vector3>& position, const std::optional<Quaternion>& rotation);
    /// A body above this one was moved by the solver: a kinematic one follows in the next step.
    void FollowParent();

    /// The object's pose as the solver has it, never interpolated.
    Vector3 Position() const;
    Quaternion Rotation() const;
    /// From the object's unscaled frame to the body's centre of mass and principal axes.
    const btTransform& ObjectToBody() const { return objectToBody; }
    btTransform ObjectPose() const { return body->getWorldTransform() * bodyToObject; }

    Vector3 CenterOfMass() const { return centerOfMass; }
    Vector3 InertiaTensor() const { return inertiaTensor; }

    // The physics step.
    void BeforeStep(float seconds, const Vector3& gravity, std::uint64_t step);
    void AfterStep();
    /// Writes the solver's pose to the transform; with `blend` < 1 a mix of the last two steps. `step` counts the
    /// solver's steps so far.
    void WritePose(float blend, std::uint64_t step);
    bool Interpolates() const;
    bool PoseAtRest() const { return poseAtRest; }
    /// Asleep before the last step, and every pass of a step would leave it as it is while it sleeps on. A body that
    /// is not drawn between steps is never written asleep, so its pose counts as at rest there too, while it does not
    /// interpolate.
    bool StepLeavesAsIs() const {
        return sleptBeforeStep && (poseAtRest || !Interpolates()) && triggersAwake == false && !moveTarget &&
               velocityBeforeStep == Vector3();
    }
    /// A dynamic body asleep in the solver's step as `StepLeavesAsIs` has it, noted where it stands, its pose before
    /// the step kept from where it stands and no steps of settling left: each pass of a step that it sleeps through
    /// leaves it as it is.
    bool SleepsAsIs() const {
        return IsDynamic() && !body->isActive() && StepLeavesAsIs() && settlingSteps == 0 && standing &&
               (poseAtRest || (previousKeptFrom && *previousKeptFrom == body->getWorldTransform()));
    }
    /// A kinematic body that `MoveTo` sent on, whose transform must follow after the step.
    bool Travelled() const { return travelled; }
    /// A kinematic body at the top, with no trigger of its own, whose last two steps' passes found it as they left it:
    /// standing where it stood, sent nowhere, its velocity the same to the bit. Every pass of a step leaves it as it
    /// is until something moves it, sends it on or gives it a trigger, which stirs it.
    bool StandsStill() const { return stillSteps >= kStillSteps; }
    /// Whether the passes of the steps leave it out while it stands still (see `PhysicsSystem::SteppingBodies`).
    void SetLeftOut(bool out) { leftOut = out; }
    /// Something may have moved it, sent it on or given it a trigger: it counts its still steps from none, and the
    /// passes walk it again in the next step if they left it out.
    void Stir();
    Vector3 VelocityBeforeStep() const { return velocityBeforeStep; }

private:
    /// Steps that a body must stand through before the passes leave it out: the first after a move gives it its
    /// velocity at rest, which the second finds again.
    static constexpr std::int8_t kStillSteps = 2;
    static constexpr std::uint64_t kPoseUnknown = ~std::uint64_t{0};

    /// How the body stood, as `ChangedPlaces::StandingOf` has it, with its place worked out only when a note asks for
    /// it: the log of changed places needs no box of a move that no cast may ask about.
    struct Stood {
        btTransform pose;
        /// The broad phase's box of the body then, if it had a handle.
        ChangedPlaces::Box broad;
        /// The box of the body's shape at `pose`, without the broad phase's, once worked out. Worked out before the
        /// shape changes, it is the old shape's.
        ChangedPlaces::Box shape;
        bool hasBroad = false;
        bool hasShape = false;
        /// The shape changed since: `shape`, if any, is no box of the shape that the body has now.
        bool shapeChanged = false;

        /// Stands at `at`, its shape's box not yet worked out, with the broad phase's box that `object` has now.
        void Take(const btTransform& at, const btCollisionObject& object);
        void TakeBroad(const btCollisionObject& object);
    };

    /// Notes where the solver moved the body in the step, and where a body that fell asleep as it moved stands.
    void NoteStepMove();
    /// Takes how the body stands now as `standing`. Its shape's box is kept only where it stands as `standing` had
    /// it: mostly, the last step's note of where the solver moved it holds it already.
    void TakeStanding();
    /// Where the body stood as `standing` has it, as `ChangedPlaces::PlaceOf` gave it then.
    ChangedPlaces::Box StandingPlace();
    /// Works out the box of the shape where `standing` has the body before the shape changes.
    void KeepStandingShape();
    /// Its pose in the world now, kept as the pose before the step; in the world only. False when the kept pose
    /// was already that.
    bool KeepPreviousPose(std::uint64_t step);
    /// The object's pose where the solver holds the body, worked out again only after the solver's `step`.
    void TakeSolverPose(std::uint64_t step);
    /// Counts a kinematic body's step in whose pass it found itself as it left itself, or starts again from none.
    void CountStillStep(bool stood);
    const std::vector<ColliderNode*>& Standalones();
    void Enter();
    void Leave();
    void RebuildShape();
    void ApplyKind();
    void SetWorldPose(const btTransform& objectPose, bool keepMotion);
    Transform& GetTransform() const;

    // What the passes of every step read of each body lies at the front, in the order in which they read it, from the
    // node's first line (see `FetchNode`); what only a change reads follows after.

    // The first line: all that the passes ask to pick the bodies that they work on, and the object's pose after the
    // last two steps, for interpolation.
    Rigidbody& owner;
    std::unique_ptr<btRigidBody> body;
    Vector3 previousPosition;
    Quaternion previousRotation;
    std::uint16_t depth = 0;
    /// How many steps in a row its passes found it standing still (see `StandsStill`).
    std::int8_t stillSteps = 0;
    /// Steps in which a body that fell asleep as it moved is noted where it stands again, while the broad phase
    /// settles the box of its leaf, which the walk of a ray tests, on the box that it was last given.
    std::int8_t settlingSteps = 0;
    bool inWorld = false;
    /// The body slept when its step began.
    bool sleptBeforeStep = false;
    /// Asleep, with its exact pose written to its transform: nothing to write until it wakes or is moved.
    bool poseAtRest = false;
    /// Moved by `MoveTo` in this step: its transform follows afterwards.
    bool travelled = false;
    bool travelling = false;
    bool leftOut = false;
    bool standalonesKnown = false;
    /// Whether its triggers were last set awake, unset until they are set again.
    std::optional<bool> triggersAwake;

    // The second and third lines: the frame of the object from the body's. The fourth: the object's pose as the
    // solver holds the body, and the colliders that the pass after a step moves with it.
    btTransform bodyToObject = btTransform::getIdentity(); // the inverse of `objectToBody`, worked out once
    /// The object's pose where the solver holds the body, as last worked out, and the count of the solver's steps
    /// then (`kPoseUnknown` once the body was set elsewhere): it stands until the solver steps again. The writes of a
    /// frame after the last step's, and the pose kept before the next step, take it from here, without the solver's
    /// pose or the object's frame.
    Vector3 solverPosition;
    Quaternion solverRotation;
    std::uint64_t solverPoseStep = kPoseUnknown;

    /// Those of its colliders that stand apart in the world, in their order there, found again after a change: most
    /// bodies have none, and each pass after a step would otherwise read every collider to find so.
    std::vector<ColliderNode*> standalones;

    // What the passes before and after the solver's step read besides.
    Vector3 velocityBeforeStep;
    /// Where `MoveTo` sent the body, taken in by its next step.
    std::optional<btTransform> moveTarget;
    /// The body's pose in the world from which the previous pose was last worked out, unset when it was set otherwise.
    std::optional<btTransform> previousKeptFrom;
    /// How a dynamic body stood when its step began, to note where the solver moved it; while it sleeps, how it
    /// stood when it fell asleep, as nothing moves it without waking it.
    std::optional<Stood> standing;
    /// What a move sent by `MoveTo` reads besides `bodyToObject`.
    btTransform objectToBody = btTransform::getIdentity();

    // What only a change reads.
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderNode*> colliders;
    std::vector<JointNode*> joints;
    Vector3 centerOfMass;
    Vector3 inertiaTensor = Vector3::One();
    std::optional<StillSave> lastStillSave;
    bool active = false;
    bool shapeChanged = true;
    bool massChanged = true;
    bool kindChanged = true;
    bool parentChanged = false;
    bool queued = false;
};

} // namespace sitework::engine
