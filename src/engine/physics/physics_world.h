/// The solver's world: broad phase, narrow phase and the two constraint solvers, with the filters that apply the
/// engine's layers and bodies to them.
#pragma once

#include "engine/core/prefetch.h"
#include "engine/physics/changed_places.h"
#include "engine/physics/ground_field.h"
#include "engine/physics/layer_trees.h"
#include "engine/physics/ray_walk.h"

#include <BulletDynamics/MLCPSolvers/btDantzigSolver.h>
#include <BulletDynamics/MLCPSolvers/btMLCPSolver.h>
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace sitework::engine {

class BodyNode;
class ColliderNode;

/// What a collision object of the world stands for: its user index says which, its user pointer points at it.
enum class WorldObjectKind { None = 0, Body = 1, Collider = 2 };

/// Where a collision object's broad phase handle, shape, flags and state lie, in cache lines from its start: past its
/// two poses.
inline constexpr std::size_t kObjectStateLine = 6;

/// Asks the processor for the lines of `object`'s handle, shape, flags and state.
inline void FetchObjectState(const btCollisionObject& object) {
    Prefetch(reinterpret_cast<const char*>(&object) + kObjectStateLine * kCacheLine, 2 * kCacheLine);
}

inline BodyNode* BodyOf(const btCollisionObject& object) {
    return object.getUserIndex() == static_cast<int>(WorldObjectKind::Body)
               ? static_cast<BodyNode*>(object.getUserPointer())
               : nullptr;
}

inline ColliderNode* StandaloneColliderOf(const btCollisionObject& object) {
    return object.getUserIndex() == static_cast<int>(WorldObjectKind::Collider)
               ? static_cast<ColliderNode*>(object.getUserPointer())
               : nullptr;
}

/// The direct solver, which refuses a solution in which a contact's impulse alone would change the speed of the
/// bodies along it by more than a thousand kilometres a second, and then solves the island iteratively in that step.
/// Contacts that push a body two ways at once (a small sphere whose centre has passed a face of the ground) can be
/// solved with any impulse along both, and the direct method may pick a huge one: applied, it is balanced within the
/// step, but kept as the contacts' impulse where the next step begins, where the contacts have changed, it flings the
/// body away. Balanced impulses of a load resting on a crane grow large too, to some 70 km/s by this measure, and
/// stay harmless while their contacts stay; the bound lies far above them, and far below the fling's. The joints' own
/// impulses are left as the method found them: they begin each step anew.
class ContactBoundedSolver final : public btMLCPSolver {
public:
    /// Metres a second.
    static constexpr btScalar kFastestChange = 1e6;

    using btMLCPSolver::btMLCPSolver;

protected:
    bool solveMLCP(const btContactSolverInfo& info) override;

private:
    bool IsContact(const btSolverConstraint* row) const;
};

/// What the iterative solver does to a body of an island with no contact and no joint, to the bit, by the same
/// operations in the same order, without the solver's own copy of it, which for a lone car on the road costs more than
/// all the rest: the step's force and torque are added to its velocities, with the gyroscopic impulse of its turning,
/// and its pose is written back as it was. A body without mass the solver takes as fixed, and leaves alone.
void SolveAlone(btCollisionObject& object, const btContactSolverInfo& info);

/// Islands that hold joints are solved directly, which keeps long arms from sagging; the others iteratively, which
/// stays cheap with many contacts.
class SplitSolverWorld final : public btDiscreteDynamicsWorld {
public:
    SplitSolverWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                     btSequentialImpulseConstraintSolver* iterative, btConstraintSolver* direct,
                     btCollisionConfiguration* configuration);
    ~SplitSolverWorld() override;
    SplitSolverWorld(const SplitSolverWorld&) = delete;
    SplitSolverWorld& operator=(const SplitSolverWorld&) = delete;

    /// The bounds of the moving objects. A standalone collider's are set wherever it moves, so a trigger, which is
    /// kept awake to be tested standing still, is not worked out again each step.
    void updateAabbs() override;

    // A body at rest stands out of the step (see resting_bodies.cpp): asleep, with nothing in the world that could
    // wake it, it is left out of the lists of bodies and objects that every pass of the step walks, while it stays in
    // the broad phase, where rays, overlaps, triggers and new neighbours find it as before. Whatever could wake it
    // puts it back first, so that the step goes on exactly as if it had never been out.

    /// Whether `object` is a body standing out of the step.
    static bool RestsOut(const btCollisionObject& object) { return object.getUserIndex2() == kOutOfStep; }
    /// Puts a body that rests out back into the step, with every body resting out that it touches, at once: before
    /// it is woken, moved or pushed.
    void PutBack(btCollisionObject& object);
    /// A pair of `a` and `b` is let into the broad phase: a body resting out in it comes back before the step's
    /// islands unless the other rests out too.
    void NotePair(const btCollisionObject& a, const btCollisionObject& b);
    /// Takes no body out from now on and puts back those that are: the step as the solver has it, to compare with.
    void KeepEveryBodyInStep();
    int BodiesRestingOut() const { return static_cast<int>(resting.size()); }
    /// Counts every change of the bodies resting out.
    std::uint64_t RestChanges() const { return restChanges; }

    /// Where objects came, went, moved or changed. Objects that come and go are noted here; the nodes note the moves
    /// that they make, and the moves of the step's own.
    ChangedPlaces& Changes() { return changes; }

    /// The islands without joints of a step, gathered to be solved together, in room kept between steps.
    struct IslandBatch {
        std::vector<btCollisionObject*> bodies;
        std::vector<btPersistentManifold*> manifolds;
    };

    int stepSimulation(btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep) override;
    /// Also where a rigid body comes: the library's adding of one ends here, its lists already holding it.
    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void addConstraint(btTypedConstraint* constraint, bool disableCollisionsBetweenLinkedBodies) override;
    void computeOverlappingPairs() override;
    /// The step clears the forces of every body, asleep too: a push on a body resting out, as a wheel standing on it
    /// gives without waking it, comes to nothing there as well.
    void clearForces() override;
    /// The solver's own while any body in the world came with a motion state: the engine's have none.
    void synchronizeMotionStates() override;
    /// As the solver's own, but over the kinematic bodies alone, where the solver's looks at every object of the world
    /// to find them (each body is saved by itself, in whatever order), and a kinematic body standing where it stood,
    /// with the velocities that its last save gave it, is passed by: saved again, it would get the same.
    void saveKinematicState(btScalar timeStep) override;

protected:
    void solveConstraints(btContactSolverInfo& info) override;
    /// Only an awake body moves: one asleep stands still, its velocity zero, and is not predicted.
    void predictUnconstraintMotion(btScalar timeStep) override;
    /// The solver's own, without the prediction of each body's pose that only a body with a threshold for continuous
    /// collision reads.
    void createPredictiveContacts(btScalar timeStep) override;

private:
    /// What a body's second user index holds while it rests out of the step, or for a moment while it is weighed.
    static constexpr int kOutOfStep = 1;
    static constexpr int kWeighed = 2;

    /// Takes out the sleeping bodies whose islands sleep whole with nothing awake beside them, when anything changed
    /// that could let one go.
    void RestSleepers();
    /// Islands that leave the bodies resting out alone, in place of the solver's own.
    void UseStepIslands();
    void PutBackNoted();
    /// Marks `body` as back in the step; `Refilter` then puts it into the lists where it stood.
    void Unmark(btRigidBody& body);
    /// The step's lists made again from the whole ones, without the bodies resting out, in the same order.
    void Refilter();
    /// The whole lists take in what the solver's own adding put at the end of the step's lists.
    void MirrorAdded();

    ChangedPlaces changes;
    IslandBatch batch;
    btSequentialImpulseConstraintSolver* iterative;
    btConstraintSolver* direct;
    btAlignedObjectArray<btTypedConstraint*> sorted;
    /// The kinematic bodies in the world, the only objects whose state the step saves, in the order that they came
    /// in: a body's kind changes only while it is out of the world.
    std::vector<btRigidBody*> kinematicBodies;
    std::vector<btRigidBody*> resting;
    std::vector<btRigidBody*> noted;
    btAlignedObjectArray<btRigidBody*> leaving;
    /// While any body rests out: the lists of objects and bodies as the solver would hold them with every body in
    /// the step, changed as it changes its own, so that a body comes back to the place it would have had. Their
    /// order is the order in which the step brings bounds up to date, and so of the broad phase's own work.
    btAlignedObjectArray<btCollisionObject*> allObjects;
    btAlignedObjectArray<btRigidBody*> allBodies;
    /// What the last weighing of the sleepers saw, to weigh them again only when something changed.
    int sleepersWeighed = 0;
    std::uintptr_t sleepersWhich = 0;
    int pairsWeighed = -1;
    /// How many of the whole lists' entries the step's lists leave out.
    int objectsOut = 0;
    int bodiesOut = 0;
    /// How many bodies in the world came with a motion state.
    int motionStates = 0;
    bool restChanged = false;
    bool takesOut = true;
    std::uint64_t restChanges = 0;
};

/// Keeps its contact manifolds in the order they were made: the stock dispatcher moves its last manifold into the
/// place of one it frees, so a contact ending anywhere in the world would reorder the contacts of every other island.
/// It tells what its tests may have touched, so that a reader of the manifolds may take again what it read of one
/// that none touched since. A manifold belongs to the pair of its two objects, whose test is the only thing that
/// changes its points, and a pair is tested only while one of the two is awake. Each manifold has a number, never given
/// twice, which it gets anew when it is cleared; each awake object that a pass found in a pair holds the number of
/// that pass in its third user index. A pair with a trigger in it is left unmarked: its test clears its manifolds
/// before it changes anything in them, and leaves them alone while its two sides stand as they stood.
class OrderedDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    btPersistentManifold* getNewManifold(const btCollisionObject* first, const btCollisionObject* second) override;
    void clearManifold(btPersistentManifold* manifold) override;
    void releaseManifold(btPersistentManifold* manifold) override;
    /// Tests the pairs in the cache's order, leaving out those of two resting objects.
    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;

    /// The number of the manifold at `index` among `getInternalManifoldPointer()`'s.
    std::uint64_t ManifoldNumber(int index) const { return numbers[static_cast<std::size_t>(index)]; }
    /// The passes over the pairs so far.
    std::uint32_t Passes() const { return passes; }
    /// Whether every pass after `pass` marked the objects it tested: one that the stock walk made marked none.
    bool MarkedSince(std::uint32_t pass) const { return passes - lastUnmarked >= passes - pass; }
    /// Whether a pass after `pass` found `object` awake in a pair without a trigger, and so may have tested a pair of
    /// it. The count of passes goes round after 2³² of them: an object that no pass marked for that long may be taken
    /// as tested.
    bool TestedSince(const btCollisionObject& object, std::uint32_t pass) const {
        return passes - static_cast<std::uint32_t>(object.getUserIndex3()) < passes - pass;
    }

private:
    /// Beside the manifolds, in their order.
    std::vector<std::uint64_t> numbers;
    std::uint64_t made = 0;
    std::uint32_t passes = 0;
    std::uint32_t lastUnmarked = 0;
};

/// Finds the pairs of a leaf whose bounds have moved as the stock broad phase does, the same pairs in the same order,
/// with a walk of each tree that tests a node's bounds before it stacks the node, where the stock walk stacks both
/// children of every node it meets and tests them as it takes them off. The tree that holds the leaf is walked from
/// the leaf up, where the stock walk goes down to it from the root.
class LeafWalkBroadphase final : public btDbvtBroadphase {
public:
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;

private:
    /// Puts to the pair cache every leaf of `tree` but `leaf` itself whose bounds meet `leaf`'s.
    void PairWith(const btDbvt& tree, const btDbvtNode& leaf);
    /// As `PairWith` the tree that holds `leaf`, with the same pairs in the same order, found from the leaf up: every
    /// node above the leaf holds its bounds, so the walk from the root would pass each of them on its way down to it;
    /// only the other side of each needs a look.
    void PairWithOwnTree(const btDbvtNode& leaf);

    std::vector<const btDbvtNode*> stack;
    /// The leaves met so far, in the order in which the walk from the root meets them, and those met on one side.
    std::vector<const btDbvtNode*> met;
    std::vector<const btDbvtNode*> side;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    SplitSolverWorld& World() { return *world; }
    const SplitSolverWorld& World() const { return *world; }
    OrderedDispatcher& Dispatcher() { return dispatcher; }

    void Step(double seconds) { world->stepSimulation(seconds, 0, seconds); }

    LayerTrees& Layers() { return layers; }
    const LayerTrees& Layers() const { return layers; }
    /// The leaves about the body whose wheels cast last, which its other wheels' rays search.
    LeavesAbout& WheelLeaves() { return wheelLeaves; }

private:
    /// Room for 256 contact manifolds and as many pair algorithms, 0.45 MB that the pools touch at once, where the
    /// stock 4,096 of each hold 7 MB: a busy site keeps some 150 and 40. Past a pool's end the dispatcher takes what
    /// it needs from the heap.
    static btDefaultCollisionConstructionInfo PoolSizes();

    LayerTrees layers;
    LeavesAbout wheelLeaves;
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    OrderedDispatcher dispatcher{&configuration};
    GroundField::BoxAlgorithm::Create<false> boxOnGround;
    GroundField::BoxAlgorithm::Create<true> groundUnderBox;
    LeafWalkBroadphase broadphase;
    btSequentialImpulseConstraintSolver iterative;
    btDantzigSolver dantzig;
    ContactBoundedSolver direct{&dantzig};
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::unique_ptr<SplitSolverWorld> world;
};

} // namespace sitework::engine
