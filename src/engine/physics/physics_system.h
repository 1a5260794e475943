/// Steps the physical world after the components' `FixedUpdate`, keeps it in step with the scene and answers the
/// queries. The only part of the engine that sees the solver's types is this folder.
#pragma once

#include "engine/core/engine_system.h"
#include "engine/particles/particle_obstacles.h"
#include "engine/physics/physics_fwd.h"
#include "engine/physics/suspension.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "engine_api/physics/layer_mask.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace sitework::engine {

class ContactReporter;
class PhysicsWorld;

class PhysicsSystem final : public SingleSystem<PhysicsSystem>, public ParticleObstacles {
public:
    static constexpr Vector3 kDefaultGravity{0, -9.81f, 0};

    PhysicsSystem();
    ~PhysicsSystem() override;

    PhysicsWorld& World() { return *world; }

    Vector3 Gravity() const { return gravity; }
    void SetGravity(const Vector3& value);
    bool LayersMeet(int a, int b) const { return (meets[static_cast<std::size_t>(a)] >> b & 1u) != 0; }
    LayerMask LayersMeeting(int layer) const { return {meets[static_cast<std::size_t>(layer)]}; }
    void SetLayersMeet(int a, int b, bool meet);
    /// Moves on with each change of which layers meet.
    std::uint64_t LayersRevision() const { return layersRevision; }
    /// Moves on with every change that a ray may meet: a collider or body that comes, goes, moves or takes another
    /// shape or layer, a step of the solver, and which layers meet. A ray cast again at the same revision finds what
    /// it found before.
    std::uint64_t WorldRevision() const { return worldRevision; }
    void NoteWorldChange() { ++worldRevision; }
    /// Counts the changes of which body a collider belongs to, which is whose listeners hear of it.
    std::uint64_t ColliderBodiesRevision() const { return colliderBodiesRevision; }
    void NoteColliderBodyChange() { ++colliderBodiesRevision; }

    // Registration, by the nodes. The lists keep the order of joining, so that runs repeat.
    void Add(BodyNode& body);
    void Remove(BodyNode& body);
    int AddCollider(ColliderNode& collider);
    void RemoveCollider(ColliderNode& collider);
    ColliderNode* ColliderInSlot(int slot) const {
        return slot >= 0 && static_cast<std::size_t>(slot) < slots.size() ? slots[static_cast<std::size_t>(slot)]
                                                                          : nullptr;
    }
    /// Every slot, null where it is free. Nothing is taken from its end, so a slot given out lies within it.
    std::span<ColliderNode* const> Slots() const { return slots; }
    /// By slot, whether its collider is a trigger, as its node last found it: the contacts' gather reads it here,
    /// beside the other slots, rather than from each node.
    std::span<const std::uint8_t> SlotTriggers() const { return slotTriggers; }
    void NoteSlotTrigger(int slot, bool trigger) {
        std::uint8_t& held = slotTriggers[static_cast<std::size_t>(slot)];
        const std::uint8_t now = trigger ? 1 : 0;
        if (held != now) {
            held = now;
            ++slotsRevision;
        }
    }
    /// Numbers a read of a body's motion for its wheels (`WheelRun::motionRead`): never the same number twice.
    std::uint64_t CountMotionRead() { return ++motionReads; }
    /// Counts the changes of the slots: a collider that takes one or leaves it, or becomes a trigger or stops being
    /// one.
    std::uint64_t SlotsRevision() const { return slotsRevision; }
    void Add(JointNode& joint);
    void Remove(JointNode& joint);
    void Add(WheelCollider& wheel);
    void Remove(WheelCollider& wheel);
    /// A wheel changed in a way that may keep its resting body from sleeping on (its torque): the wheels that sleep
    /// with their bodies are looked at again in the next step.
    void NoteWheelChange() { ++wheelChanges; }

    /// Wakes `object` as the solver's own call does, and counts the wake when it slept.
    void Wake(btCollisionObject& object);
    /// Counts a body that may have been woken, or that left the world, without `Wake`.
    void NoteWake() { ++wakes; }
    /// A body's next step is to be taken in full, though it rests out of the solver's.
    void NoteBodyStirred() { steppingAt.reset(); }
    /// A body came into the world or left it: the passes of a step walk only those in it.
    void NoteBodyCameOrWent() { steppingAt.reset(); }
    /// A kinematic body came to stand still (`BodyNode::StandsStill`): the passes leave it out from the next step.
    void NoteBodyStandingStill() { bodiesCameToStand = true; }
    /// A dynamic body fell asleep in the step: the passes leave it out once they have found it so.
    void NoteBodyFellAsleep() { bodiesCameToStand = true; }
    /// How many sleeping bodies were woken so far. When the count is `count` still and nothing waits to be brought
    /// into the world, every body found asleep at `count` sleeps on: a component that waits on a sleeping body asks
    /// its body again only after a wake.
    std::uint64_t Wakes() const { return wakes; }
    bool NoneWokenSince(std::uint64_t count) const {
        return count == wakes && queuedBodies.empty() && queuedColliders.empty();
    }
    /// Wakes the sleeping bodies whose wheels' rays reach into the box from `min` to `max`, where a solid collider
    /// came, went or moved: a sleeping body's wheels keep the ground they found without casting again.
    void WakeWheelsReaching(const Vector3& min, const Vector3& max);

    /// How many bodies rest out of the solver's step (see `SplitSolverWorld::RestsOut`).
    int BodiesRestingOut() const;
    /// Leaves every body in the solver's step from now on: the step as the solver has it, to compare with.
    void KeepEveryBodyInStep();
    /// Reads every contact manifold afresh after each step from now on, none taken again from the step before: the
    /// contacts as each step's own manifolds tell them, to compare with.
    void ReadEveryContactAfresh();

    void Queue(BodyNode& body);
    void Queue(ColliderNode& collider);
    /// Whether a change of the scene waits for `Flush`.
    bool HasQueuedChanges() const { return !queuedBodies.empty() || !queuedColliders.empty(); }
    /// Brings the solver up to date with every change of the scene. Queries call it first.
    void Flush() {
        if (!queuedBodies.empty() || !queuedColliders.empty()) {
            FlushQueues();
        }
    }

    /// How many steps the solver took so far: a body's pose taken from it stands until the next.
    std::uint64_t SolverSteps() const { return solverSteps; }

    /// True while the system writes poses of its own, which are no teleports.
    bool IsWritingPoses() const { return writingPoses; }

    void BeginFrame() override;
    void FixedStep() override;
    void BeforeUpdate() override;
    void HashState(StateHasher& hasher) const override;

    /// Times every step from now on, for `SolverSeconds` and `StepSeconds`: a run that reports its times asks for it.
    /// Each reading of the thread's clock costs about as much as a parked machine's whole step, so a run that
    /// reports nothing leaves the clock alone.
    void MeasureSteps() { timing = StepTiming::Whole; }
    /// Times only the solver's own step from now on, for `SolverSeconds`, with one reading of the clock on either side
    /// of it as `MeasureSteps` reads them: for a caller that times the whole step itself, which the two readings
    /// around the whole step would only make dearer.
    void MeasureSolver() { timing = StepTiming::Solver; }
    /// Processor seconds spent inside the solver's own step in the measured steps, to measure what the engine adds
    /// around it. Nothing in the game reads it.
    double SolverSeconds() const { return solverSeconds; }
    /// Processor seconds spent in whole measured physics steps, the solver's own step with all that the engine does
    /// around it.
    double StepSeconds() const { return stepSeconds; }

    std::optional<ParticleCollisionEvent> Cast(const Ray& ray, float length, int layerMask) const override;

private:
    void PrepareStep(float seconds);
    struct Wheel;
    /// Steps the run of wheels from `entry` on that hold the same body, and moves `entry` past it. True when the
    /// body rests out of the solver's step and every wheel of the run sleeps with it: nothing was done, and nothing
    /// will be until the bodies resting out or the wheels change.
    bool StepWheelRun(Wheel*& entry, const Wheel* end, float seconds, bool& anyGone);
    void FinishStep();
    /// The bodies that the passes of a step walk, in their order: those in the world but those resting out of the
    /// solver's step that every pass would leave as they are.
    const std::vector<BodyNode*>& SteppingBodies();
    void WritePoses(float blend);
    /// Whether any body interpolates, which a body's component may change at any time.
    bool AnyInterpolates();
    void DropFilteredPairs();

    std::unique_ptr<PhysicsWorld> world;
    std::unique_ptr<ContactReporter> contacts;
    Vector3 gravity = kDefaultGravity;
    std::array<std::uint32_t, kLayerCount> meets;
    std::uint64_t layersRevision = 0;
    std::uint64_t worldRevision = 0;
    std::uint64_t colliderBodiesRevision = 0;
    std::uint64_t slotsRevision = 0;
    std::uint64_t motionReads = 0;
    std::vector<BodyNode*> bodies;
    std::vector<BodyNode*> stepping;
    /// The bodies that `stepping` leaves out though their poses were never written at rest, since they do not
    /// interpolate: the list is made again when one of them comes to.
    std::vector<BodyNode*> restingUnblended;
    /// The bodies asleep in the solver's step that `stepping` leaves out (`BodyNode::SleepsAsIs`), and the count of
    /// wakes when it was made: it is made again after any wake, and after a step that woke one of them.
    std::vector<BodyNode*> sleepers;
    std::uint64_t sleepersAt = 0;
    /// Whether `stepping` keeps the bodies asleep in the solver's step, as it does while every body stays in it.
    bool keepsSleepers = false;
    /// The world's count of rest changes when `stepping` was made; none when it is to be made again.
    std::optional<std::uint64_t> steppingAt;
    /// Whether `stepping` holds bodies resting out that have not stood through a pass: it is made again next step.
    bool steppingSettles = false;
    /// Whether a body came to stand still or fell asleep since `stepping` was made: it is made again before the next
    /// step.
    bool bodiesCameToStand = false;
    std::vector<ColliderNode*> slots;
    std::vector<std::uint8_t> slotTriggers; // by slot, beside `slots`
    std::vector<int> freeSlots;
    std::vector<JointNode*> joints;
    /// The joints that a step walks: a copy of `joints`, in room kept between steps, so that the walk holds whatever
    /// a joint's step adds or takes away.
    std::vector<JointNode*> steppingJoints;
    struct Wheel {
        Ref<WheelCollider> wheel;
        Ref<Rigidbody> body; // found again when it goes, or when the wheel has another parent
        std::optional<WheelCast> lastCast;
    };
    void FlushQueues();
    /// Asks the world's log of changed places once for the wheels from `first` to `end`, of one body.
    WheelsUntouched LastCastsUntouched(const Wheel* first, const Wheel* end) const;

    std::vector<Wheel> wheels;
    /// Where the runs of `wheels` begin that a step must walk while the bodies resting out and the wheels stand as
    /// they stood when the runs were sorted (`wakefulAt`: the world's count of rest changes, and `wheelChanges`).
    std::vector<std::size_t> wakefulRuns;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> wakefulAt;
    std::uint64_t wheelChanges = 0;
    std::vector<BodyNode*> movingBodies;
    /// The body that `AnyInterpolates` found interpolating last, which it asks first; null for none.
    BodyNode* interpolating = nullptr;
    /// The moving bodies below another body, sorted apart by depth.
    std::vector<BodyNode*> movingBelow;
    /// The kinematic bodies below another that `WritePoses` found in the world, which follow their parents after it.
    std::vector<BodyNode*> followers;
    std::vector<BodyNode*> queuedBodies;
    std::vector<ColliderNode*> queuedColliders;
    std::uint64_t wakes = 0;
    std::uint64_t solverSteps = 0;
    double solverSeconds = 0;
    double stepSeconds = 0;
    /// What the steps time by the thread's clock: nothing, the solver's own step, or that and the whole step.
    enum class StepTiming { Off, Solver, Whole };
    StepTiming timing = StepTiming::Off;
    bool writingPoses = false;
    bool flushing = false;
    bool posesBlended = false;
    bool pairsStale = false;
};

/// The running physics system's step and solver seconds (see above), for the report of a run; zeros without one.
struct PhysicsSeconds {
    double step = 0;
    double solver = 0;
};
/// Has the running physics system measure its steps (`PhysicsSystem::MeasureSteps`), when there is one.
void MeasureRunningPhysics();
PhysicsSeconds RunningPhysicsSeconds();

} // namespace sitework::engine
