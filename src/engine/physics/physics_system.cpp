// Steps the physical world after the components' `FixedUpdate`, keeps it in step with the scene and answers the
// queries.
#include "engine/physics/physics_system.h"

#include "engine/core/prefetch.h"
#include "engine/core/state_hasher.h"
#include "engine/particles/particle_world.h"
#include "engine/physics/body_node.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/changed_places.h"
#include "engine/physics/collider_node.h"
#include "engine/physics/contact_reporter.h"
#include "engine/physics/joint_node.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/suspension.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/physics.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/physics/wheel_collider.h"
#include "engine_api/time/thread_clock.h"
#include "engine_api/time/time.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace sitework::engine {

bool NameContact(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                 const btCollisionObjectWrapper* second, int, int);

namespace {

/// Changes that cause others (a body that enters claims its colliders) settle within this many rounds.
constexpr int kFlushRounds = 8;

/// The passes over the bodies wait on memory more than they work: each body, its record in the solver and its object
/// lie apart from the others'. What a pass reads of the body a few places on is fetched while it works on this one, the
/// body's own record first and, once each is at hand, what it points to.
constexpr std::size_t kNodesAhead = 8;
constexpr std::size_t kBodiesAhead = 4;
constexpr std::size_t kPartsAhead = 2;

template <typename Pass>
void ForEachFetchingAhead(const std::vector<BodyNode*>& bodies, BodyNode::Reads reads, Pass&& pass) {
    const std::size_t count = bodies.size();
    for (std::size_t at = 0; at < count; ++at) {
        if (at + kNodesAhead < count) {
            bodies[at + kNodesAhead]->FetchNode(reads);
        }
        if (at + kBodiesAhead < count) {
            bodies[at + kBodiesAhead]->FetchBody();
        }
        if (at + kPartsAhead < count) {
            bodies[at + kPartsAhead]->FetchParts();
        }
        pass(*bodies[at]);
    }
}

} // namespace

PhysicsSystem::PhysicsSystem()
    : world(std::make_unique<PhysicsWorld>()), contacts(std::make_unique<ContactReporter>()) {
    meets.fill(~0u);
    gContactAddedCallback = &NameContact;
}

PhysicsSystem::~PhysicsSystem() {
    if (ParticleWorld* particles = ParticleWorld::TryGet(); particles && particles->Obstacles() == this) {
        particles->SetObstacles(nullptr);
    }
    gContactAddedCallback = nullptr;
}

void PhysicsSystem::SetGravity(const Vector3& value) {
    gravity = value;
    for (BodyNode* body : bodies) {
        if (body->IsDynamic()) {
            Wake(body->Body());
        }
    }
}

void PhysicsSystem::SetLayersMeet(int a, int b, bool meet) {
    const auto set = [meet](std::uint32_t& bits, int layer) {
        bits = meet ? bits | 1u << layer : bits & ~(1u << layer);
    };
    set(meets[static_cast<std::size_t>(a)], b);
    set(meets[static_cast<std::size_t>(b)], a);
    ++layersRevision;
    NoteWorldChange();
    pairsStale = true;
}

void PhysicsSystem::DropFilteredPairs() {
    // Pairs that the broad phase holds already are tested again; new ones come as the objects move.
    struct Dropper final : btOverlapCallback {
        btOverlapFilterCallback* filter;
        bool processOverlap(btBroadphasePair& pair) override {
            return !filter->needBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
        }
    } dropper;
    btOverlappingPairCache& pairs = *world->World().getPairCache();
    dropper.filter = pairs.getOverlapFilterCallback();
    pairs.processAllOverlappingPairs(&dropper, world->World().getDispatcher());
    pairsStale = false;
}

void PhysicsSystem::Add(BodyNode& body) {
    NoteWorldChange();
    bodies.push_back(&body);
    steppingAt.reset();
}

void PhysicsSystem::Remove(BodyNode& body) {
    NoteWorldChange();
    std::erase(bodies, &body);
    std::erase(stepping, &body);
    std::erase(restingUnblended, &body);
    std::erase(sleepers, &body);
    steppingAt.reset();
    std::erase(queuedBodies, &body);
    body.SetQueued(false);
    if (interpolating == &body) {
        interpolating = nullptr;
    }
}

int PhysicsSystem::AddCollider(ColliderNode& collider) {
    NoteWorldChange();
    ++slotsRevision;
    if (freeSlots.empty()) {
        slots.push_back(&collider);
        slotTriggers.push_back(0);
        return static_cast<int>(slots.size()) - 1;
    }
    // The lowest free slot, so that the numbering repeats from run to run.
    const auto lowest = std::ranges::min_element(freeSlots);
    const int slot = *lowest;
    freeSlots.erase(lowest);
    slots[static_cast<std::size_t>(slot)] = &collider;
    slotTriggers[static_cast<std::size_t>(slot)] = 0; // a new node is no trigger until its first refresh
    return slot;
}

void PhysicsSystem::RemoveCollider(ColliderNode& collider) {
    NoteWorldChange();
    ++slotsRevision;
    const int slot = collider.Slot();
    slots[static_cast<std::size_t>(slot)] = nullptr;
    freeSlots.push_back(slot);
    std::erase(queuedColliders, &collider);
    collider.SetQueued(false);
    contacts->Forget(slot);
}

void PhysicsSystem::Add(JointNode& joint) {
    joints.push_back(&joint);
}

void PhysicsSystem::Remove(JointNode& joint) {
    std::erase(joints, &joint);
}

void PhysicsSystem::Add(WheelCollider& wheel) {
    wheels.push_back({wheel, {}, {}});
    NoteWheelChange();
}

void PhysicsSystem::Remove(WheelCollider& wheel) {
    std::erase_if(wheels, [&](const Wheel& entry) { return entry.wheel.Get() == &wheel; });
    NoteWheelChange();
}

void PhysicsSystem::Wake(btCollisionObject& object) {
    world->World().PutBack(object);
    if (!object.isActive()) {
        ++wakes;
    }
    object.activate(true);
}

void PhysicsSystem::WakeWheelsReaching(const Vector3& min, const Vector3& max) {
    for (const Wheel& entry : wheels) {
        const WheelCollider* wheel = entry.wheel.Get();
        const Rigidbody* body = entry.body.Get();
        if (!wheel || !body || !body->IsActiveAndEnabled() || !Suspension::Rests(*body)) {
            continue;
        }
        const Transform& transform = wheel->GetTransform();
        const Vector3 top = transform.TransformPoint(wheel->center);
        const Vector3 bottom = top - transform.Up() * (wheel->suspensionDistance + wheel->radius);
        const Vector3 low = Vector3::Min(top, bottom);
        const Vector3 high = Vector3::Max(top, bottom);
        if (high.x >= min.x && low.x <= max.x && high.y >= min.y && low.y <= max.y && high.z >= min.z &&
            low.z <= max.z) {
            Wake(BodyNode::Of(*body).Body());
        }
    }
}

int PhysicsSystem::BodiesRestingOut() const {
    return world->World().BodiesRestingOut();
}

void PhysicsSystem::KeepEveryBodyInStep() {
    world->World().KeepEveryBodyInStep();
    keepsSleepers = true;
    steppingAt.reset();
}

void PhysicsSystem::ReadEveryContactAfresh() {
    contacts->ReadEveryManifoldAfresh();
}

void PhysicsSystem::Queue(BodyNode& body) {
    // Each node tells whether it waits already: a scene that comes in queues thousands.
    if (!body.Queued()) {
        body.SetQueued(true);
        queuedBodies.push_back(&body);
    }
}

void PhysicsSystem::Queue(ColliderNode& collider) {
    if (!collider.Queued()) {
        collider.SetQueued(true);
        queuedColliders.push_back(&collider);
    }
}

void PhysicsSystem::FlushQueues() {
    if (flushing) {
        return;
    }
    flushing = true;
    NoteWorldChange();
    for (int round = 0; round < kFlushRounds && (!queuedBodies.empty() || !queuedColliders.empty()); ++round) {
        // Bodies first, so that colliders find them in the world; then the bodies whose colliders changed. All that
        // are due leave the queue at once: a refresh may queue any of them again, after the others.
        const auto refresh = [](auto& queue) {
            const auto due = std::exchange(queue, {});
            for (auto* node : due) {
                node->SetQueued(false);
            }
            for (auto* node : due) {
                node->Refresh();
            }
        };
        refresh(queuedBodies);
        refresh(queuedColliders);
        refresh(queuedBodies);
    }
    flushing = false;
}

void PhysicsSystem::BeginFrame() {
    if (posesBlended) {
        WritePoses(1); // the components' FixedUpdate sees the true poses
        posesBlended = false;
    }
}

void PhysicsSystem::FixedStep() {
    // Particles collide with the physical world unless something else was put in its place.
    if (ParticleWorld* particles = ParticleWorld::TryGet(); particles && !particles->Obstacles()) {
        particles->SetObstacles(this);
    }
    const float seconds = Time::FixedDeltaTime();
    const auto now = [](bool read) { return read ? ThreadProcessorSeconds() : 0.0; };
    const bool timesStep = timing == StepTiming::Whole;
    const bool timesSolver = timing != StepTiming::Off;
    const double begun = now(timesStep);
    PrepareStep(seconds);
    const double solverBegun = now(timesSolver);
    world->Step(seconds);
    ++solverSteps; // the poses that the bodies took from the solver before stand no more
    NoteWorldChange();
    solverSeconds += now(timesSolver) - solverBegun;
    FinishStep();
    stepSeconds += now(timesStep) - begun;
}

void PhysicsSystem::PrepareStep(float seconds) {
    Flush();
    if (steppingSettles || std::exchange(bodiesCameToStand, false)) {
        steppingAt.reset();
    }
    if (pairsStale) {
        DropFilteredPairs();
    }
    ForEachFetchingAhead(SteppingBodies(), BodyNode::Reads::Before, [this, seconds](BodyNode& body) {
        if (body.InWorld()) {
            body.BeforeStep(seconds, gravity, solverSteps);
        }
    });
    steppingJoints.assign(joints.begin(), joints.end());
    for (JointNode* joint : steppingJoints) {
        joint->BeforeStep(seconds);
    }
    // A machine's wheels stand side by side in the list: its body is asked once for the run of them, whether it is
    // there and whether it sleeps. Only a wheel's own step can wake it, so the answer stands until one steps. A wheel
    // that is gone is passed by and dropped after the loop; nothing in a wheel's step adds or takes away a wheel, so
    // the list holds still while it is walked. The runs of a body resting out whose wheels all sleep with it are
    // passed by without a look while no body's rest and no wheel changed: only those could stir them.
    bool anyGone = false;
    Wheel* const first = wheels.data();
    Wheel* const end = first + wheels.size();
    const auto now = [this] { return std::pair(world->World().RestChanges(), wheelChanges); };
    if (wakefulAt == now()) {
        for (const std::size_t start : wakefulRuns) {
            Wheel* entry = first + start;
            StepWheelRun(entry, end, seconds, anyGone);
        }
    } else {
        const auto sorted = now();
        wakefulRuns.clear();
        for (Wheel* entry = first; entry != end;) {
            const auto start = static_cast<std::size_t>(entry - first);
            if (!StepWheelRun(entry, end, seconds, anyGone)) {
                wakefulRuns.push_back(start);
            }
        }
        // A wheel's step that woke a body resting out leaves the runs to be sorted again.
        wakefulAt = now() == sorted ? std::optional(sorted) : std::nullopt;
    }
    if (anyGone) [[unlikely]] {
        std::erase_if(wheels, [](const Wheel& entry) { return !entry.wheel; });
        wakefulAt.reset();
    }
    // Every wheel that cast in this step holds its cast as of now: what changes from here on is noted afresh.
    world->World().Changes().Forget();
}

bool PhysicsSystem::StepWheelRun(Wheel*& entry, const Wheel* end, float seconds, bool& anyGone) {
    WheelCollider* const first = entry->wheel.Get();
    if (!first) [[unlikely]] {
        anyGone = true;
        ++entry;
        return false;
    }
    if (!entry->body || !entry->body->IsActiveAndEnabled()) {
        if (Ref<Rigidbody> found = first->AttachedRigidbody(); found.Id() != entry->body.Id()) {
            entry->body = std::move(found);
            NoteWheelChange(); // the runs, which follow the bodies, are sorted again
        }
    }
    const TrackingId runBody = entry->body.Id();
    bool runAsleep = entry->body && Suspension::Rests(*entry->body);
    bool sleeps = runAsleep && SplitSolverWorld::RestsOut(BodyNode::Of(*entry->body).Body());
    // The run: this wheel and those after it that hold the same body, with any gone among them.
    Wheel* runEnd = entry + 1;
    while (runEnd != end && runBody.IsSet() && (runEnd->body.Id() == runBody || !runEnd->wheel)) {
        ++runEnd;
    }
    // Awake, its wheels ask the log of changed places once for them all whether their last casts stand.
    WheelRun run{.together = runAsleep ? WheelsUntouched{} : LastCastsUntouched(entry, runEnd)};
    for (; entry != runEnd; ++entry) {
        WheelCollider* const wheel = entry->wheel.Get();
        if (!wheel) [[unlikely]] {
            anyGone = true;
        } else if (!runAsleep || !Suspension::SleepsWithBody(*wheel)) {
            Suspension::Step(*wheel, entry->body.Get(), seconds, entry->lastCast, run);
            runAsleep = runAsleep && Suspension::Rests(*entry->body);
            sleeps = false;
        } // else its ray sleeps with the body, on the ground it found
    }
    return sleeps;
}

WheelsUntouched PhysicsSystem::LastCastsUntouched(const Wheel* first, const Wheel* end) const {
    const ChangedPlaces& changes = world->World().Changes();
    std::optional<std::uint64_t> since;
    ChangedPlaces::Box reached;
    for (const Wheel* entry = first; entry != end; ++entry) {
        if (const std::optional<WheelCast>& last = entry->lastCast) {
            // The box that the wheel's own step asks about, of the same ray: its corners are the ray's own numbers.
            const ChangedPlaces::Box box{ToBullet(last->low), ToBullet(last->high)};
            reached = since ? reached.Merged(box) : box;
            since = since ? std::min(*since, last->since) : last->since;
        }
    }
    return {since && changes.UntouchedSince(*since, reached), changes.Now()};
}

void PhysicsSystem::FinishStep() {
    // A body left out asleep that the step woke, as a body awake beside it touched it, is walked from here on.
    if (std::ranges::any_of(sleepers, [](const BodyNode* body) { return body->Body().isActive(); })) {
        steppingAt.reset();
    }
    WritePoses(1);
    ForEachFetchingAhead(SteppingBodies(), BodyNode::Reads::Standing, [](BodyNode& body) { body.AfterStep(); });
    contacts->Report(world->Dispatcher());
}

void PhysicsSystem::WritePoses(float blend) {
    std::vector<BodyNode*> moving = std::move(movingBodies); // its room kept between calls
    moving.clear();
    followers.clear();
    // What this pass asks of a body lies in the first line of its node, in its owner and in the solver's line of its
    // state: only those are fetched ahead. On the way it notes whether the moving bodies come parents first already,
    // and the kinematic bodies below another, which follow it once the poses are written: nothing in the writing
    // changes either.
    bool byDepth = true;
    int lastDepth = 0;
    const std::vector<BodyNode*>& walked = SteppingBodies();
    const std::size_t count = walked.size();
    for (std::size_t at = 0; at < count; ++at) {
        if (at + kNodesAhead < count) {
            Prefetch(walked[at + kNodesAhead]); // its first line
        }
        if (at + kBodiesAhead < count) {
            walked[at + kBodiesAhead]->FetchState();
        }
        BodyNode& body = *walked[at];
        if (!body.InWorld()) {
            continue;
        }
        const bool kinematic = body.Owner().IsKinematic();
        if (kinematic && body.Depth() > 0) {
            followers.push_back(&body);
        }
        const bool moved =
            !kinematic ? body.Body().isActive() || (blend < 1 && !body.PoseAtRest()) : blend == 1 && body.Travelled();
        if (moved && (blend == 1 || body.Interpolates())) {
            moving.push_back(&body);
            byDepth = byDepth && body.Depth() >= lastDepth;
            lastDepth = body.Depth();
        }
    }
    // Parents before children, since a child's pose is stored relative to its parent's: sorted stably by depth. Most
    // bodies are roots, which keep their order in front; the few below them are sorted apart, in room kept between
    // calls, and follow.
    if (!byDepth) {
        std::vector<BodyNode*>& below = movingBelow;
        below.clear();
        auto roots = moving.begin();
        for (BodyNode* body : moving) {
            if (body->Depth() == 0) {
                *roots++ = body;
            } else {
                below.push_back(body);
            }
        }
        if (!std::ranges::is_sorted(below, {}, &BodyNode::Depth)) {
            std::ranges::stable_sort(below, {}, &BodyNode::Depth);
        }
        std::ranges::copy(below, roots);
    }
    writingPoses = true;
    ForEachFetchingAhead(moving, BodyNode::Reads::Pose,
                         [blend, step = solverSteps](BodyNode& body) { body.WritePose(blend, step); });
    writingPoses = false;
    movingBodies = std::move(moving);
    for (BodyNode* body : followers) {
        body->FollowParent();
    }
}

const std::vector<BodyNode*>& PhysicsSystem::SteppingBodies() {
    const std::uint64_t changes = world->World().RestChanges();
    if (steppingAt == changes && (sleepers.empty() || sleepersAt == wakes)) {
        return stepping;
    }
    // Made again after a change of the bodies resting out, and at each step until each of them has stood through a
    // pass; likewise for the bodies asleep in the solver's step, and after a wake while any of those is left out.
    // Within a step it stands but for a body left out asleep that the solver woke: a body that settles in one of its
    // passes is walked by the others too, which leave it as they find it.
    stepping.clear();
    restingUnblended.clear();
    sleepers.clear();
    sleepersAt = wakes;
    bool settling = false;
    for (BodyNode* body : bodies) {
        if (!body->InWorld()) {
            continue; // every pass passes a body out of the world by
        }
        body->SetLeftOut(body->StandsStill());
        if (body->StandsStill()) {
            continue; // until it is stirred
        }
        if (!SplitSolverWorld::RestsOut(body->Body())) {
            if (keepsSleepers || !body->SleepsAsIs()) {
                stepping.push_back(body);
                // Asleep, it is left out once a pass has found it so.
                settling = settling || (!keepsSleepers && body->IsDynamic() && !body->Body().isActive());
                continue;
            }
            sleepers.push_back(body);
            body->SetLeftOut(true); // a stir puts it back
            if (!body->PoseAtRest()) {
                restingUnblended.push_back(body);
            }
        } else if (!body->StepLeavesAsIs()) {
            stepping.push_back(body);
            settling = true;
        } else if (!body->PoseAtRest()) {
            restingUnblended.push_back(body);
        }
    }
    steppingAt = changes;
    steppingSettles = settling;
    return stepping;
}

void PhysicsSystem::BeforeUpdate() {
    const float sinceStep = Time::Now() - Time::FixedTime();
    const float blend = std::clamp(sinceStep / Time::FixedDeltaTime(), 0.0f, 1.0f);
    // A body left out while it did not interpolate, whose pose was never written at rest, is blended once it does.
    if (std::ranges::any_of(restingUnblended, &BodyNode::Interpolates)) {
        steppingAt.reset();
    }
    if (blend < 1 && AnyInterpolates()) {
        WritePoses(blend);
        posesBlended = true;
    }
}

bool PhysicsSystem::AnyInterpolates() {
    // The body found last mostly interpolates still: the machine that the player drives, which came into a full world.
    if (interpolating && interpolating->Interpolates()) {
        return true;
    }
    const auto found = std::ranges::find_if(bodies, &BodyNode::Interpolates);
    interpolating = found != bodies.end() ? *found : nullptr;
    return interpolating != nullptr;
}

void PhysicsSystem::HashState(StateHasher& hasher) const {
    for (const BodyNode* body : bodies) {
        if (body->IsDynamic()) {
            const btTransform& pose = body->Body().getWorldTransform();
            hasher.Add(pose.getOrigin());
            hasher.Add(pose.getRotation());
            hasher.Add(body->Body().getLinearVelocity());
            hasher.Add(body->Body().getAngularVelocity());
        }
    }
}

std::optional<ParticleCollisionEvent> PhysicsSystem::Cast(const Ray& ray, float length, int layerMask) const {
    const std::optional<RaycastHit> hit =
        Physics::Raycast(ray, length, QueryFilter::Solid({static_cast<std::uint32_t>(layerMask)}));
    if (!hit) {
        return std::nullopt;
    }
    return ParticleCollisionEvent{Ref<GameObject>(hit->collider->GetGameObject()), hit->point, hit->normal, {}};
}

void MeasureRunningPhysics() {
    if (PhysicsSystem* physics = PhysicsSystem::TryGet()) {
        physics->MeasureSteps();
    }
}

PhysicsSeconds RunningPhysicsSeconds() {
    const PhysicsSystem* physics = PhysicsSystem::TryGet();
    return physics ? PhysicsSeconds{physics->StepSeconds(), physics->SolverSeconds()} : PhysicsSeconds{};
}

} // namespace sitework::engine
