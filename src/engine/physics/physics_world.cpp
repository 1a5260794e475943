// The solver's world: broad phase, narrow phase and the two constraint solvers, with the filters that apply the
// engine's layers and bodies to them.
#include "engine/physics/physics_world.h"

#include "engine/core/prefetch.h"
#include "engine/physics/body_node.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider_node.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/tree_walk.h"
#include "engine/physics/trigger_overlap_algorithm.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <tuple>

namespace sitework::engine {
namespace {

/// Tiny compliance that keeps the direct solver's matrix regular without softening the joints.
constexpr btScalar kGlobalCfm = 1e-9;
constexpr int kIterations = 30;

/// The solver's passes over its objects wait on memory more than they work: each object lies apart from the others.
/// What a pass reads of the object a few places on is fetched while it works on this one: its kind and state first,
/// on which most objects of the world are passed by, and once that is at hand, for one that the pass works on, the
/// rest of it and what it points to.
constexpr int kStatesAhead = 8;
constexpr int kObjectsAhead = 4;

/// Whether the solver moves it in this step, and a pass over the moving objects works on it.
bool Moves(const btCollisionObject& object) {
    return object.isActive() && !object.isStaticOrKinematicObject();
}

/// Whether the pass over the bounds brings its box up to date in this step.
bool BoundsFollow(const btCollisionObject& object) {
    return object.isActive() && !object.isStaticObject();
}

struct Side {
    BodyNode* body = nullptr;
    ColliderNode* collider = nullptr; // only for an object of its own
};

Side SideOf(const btCollisionObject& object) {
    return {BodyOf(object), StandaloneColliderOf(object)};
}

bool IsDynamicSide(const Side& side) {
    return side.body && side.body->IsDynamic();
}

/// Decides which pairs of objects the narrow phase looks at; the layers of colliders inside a compound are
/// checked by `ChildShapesMeet`.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        const Side first = SideOf(*a);
        const Side second = SideOf(*b);
        if (first.collider && second.collider) {
            return CollidersMeet(*first.collider, *second.collider);
        }
        if (first.collider || second.collider) {
            const ColliderNode& collider = first.collider ? *first.collider : *second.collider;
            BodyNode* body = first.collider ? second.body : first.body;
            if (!body || collider.Body() == body) {
                return false;
            }
            return Let(*a, *b, collider.IsTrigger() || body->IsDynamic());
        }
        if (!first.body || !second.body || first.body == second.body) {
            return false;
        }
        return Let(*a, *b, IsDynamicSide(first) || IsDynamicSide(second));
    }

private:
    /// A body resting out of the step hears of each pair let in with it.
    static bool Let(const btCollisionObject& a, const btCollisionObject& b, bool let) {
        if (let && (SplitSolverWorld::RestsOut(a) || SplitSolverWorld::RestsOut(b))) {
            PhysicsSystem::Get().World().World().NotePair(a, b);
        }
        return let;
    }

    static bool CollidersMeet(const ColliderNode& a, const ColliderNode& b) {
        if (!a.IsTrigger() && !b.IsTrigger()) {
            return false; // two static ones
        }
        if ((!a.Body() && !b.Body()) || (a.Body() && a.Body() == b.Body())) {
            return false;
        }
        return PhysicsSystem::Get().LayersMeet(a.Layer(), b.Layer());
    }
};

bool ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* first = static_cast<const ColliderNode*>(a->getUserPointer());
    const auto* second = static_cast<const ColliderNode*>(b->getUserPointer());
    return !first || !second || PhysicsSystem::Get().LayersMeet(first->Layer(), second->Layer());
}

std::uint64_t LayersRevision() {
    return PhysicsSystem::Get().LayersRevision();
}

/// The solver's own pass over a pair of objects of which one at least is awake (see
/// `OrderedDispatcher::dispatchAllCollisionPairs`), except that a pair with a trigger in it gets the cheaper test that
/// is all a trigger needs: the solver's test would work out how deep every triangle of a heap of dirt lies in a
/// machine's bounds, every step.
void TestPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* first = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* second = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!pair.m_algorithm && TriggerOverlapAlgorithm::Handles(*first, *second) &&
        dispatcher.needsCollision(first, second)) {
        const btCollisionAlgorithmConstructionInfo construction(&dispatcher, 0);
        // Outside the dispatcher's pool, whose blocks are sized for its own algorithms; it frees either kind.
        void* memory = btAlignedAlloc(sizeof(TriggerOverlapAlgorithm), 16);
        pair.m_algorithm = new (memory) TriggerOverlapAlgorithm(construction, &ChildShapesMeet, &LayersRevision);
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

int IslandOf(const btTypedConstraint& constraint) {
    const int island = constraint.getRigidBodyA().getIslandTag();
    return island >= 0 ? island : constraint.getRigidBodyB().getIslandTag();
}

/// Orders constraints by their island, and finds an island's among them.
struct ByIsland {
    bool operator()(const btTypedConstraint* a, const btTypedConstraint* b) const {
        return IslandOf(*a) < IslandOf(*b);
    }
    bool operator()(const btTypedConstraint* a, int island) const { return IslandOf(*a) < island; }
    bool operator()(int island, const btTypedConstraint* b) const { return island < IslandOf(*b); }
};

/// What orders an island's bodies and contacts: the order in which the objects entered the broad phase, which no
/// object outside the island changes.
int EntryOf(const btCollisionObject& object) {
    return object.getBroadphaseHandle() ? object.getBroadphaseHandle()->m_uniqueId : 0;
}

/// An island's contacts by the pair of objects they join and, within one pair, in the order they were made; so the
/// solver meets them in the same order whatever else the world holds.
void SortManifolds(btPersistentManifold** manifolds, int count) {
    const auto key = [](const btPersistentManifold* manifold) {
        const int a = EntryOf(*manifold->getBody0());
        const int b = EntryOf(*manifold->getBody1());
        return std::tuple(std::min(a, b), std::max(a, b), manifold->m_index1a);
    };
    std::sort(manifolds, manifolds + count,
              [&](const btPersistentManifold* a, const btPersistentManifold* b) { return key(a) < key(b); });
}

void SortBodies(btCollisionObject** bodies, int count) {
    std::sort(bodies, bodies + count,
              [](const btCollisionObject* a, const btCollisionObject* b) { return EntryOf(*a) < EntryOf(*b); });
}

/// The largest inertia about an axis for which the work of `TurnsNot` stays finite.
constexpr btScalar kLargestInertia = 1e100;

/// Whether the solver's implicit gyroscopic impulse in `body`'s own frame comes to zeros of either sign: it does when
/// the body does not turn, its inertia is finite and not beyond `kLargestInertia`, the rotation of its pose is finite
/// and so is the step. Every product in it then multiplies a finite number by a zero, and the one division, by the
/// determinant of the inertia, divides a zero by a finite number.
bool TurnsNot(const btRigidBody& body, btScalar step) {
    const btVector3& turning = body.getAngularVelocity();
    if (turning.x() != 0 || turning.y() != 0 || turning.z() != 0 || !std::isfinite(step)) {
        return false;
    }
    const btVector3 inertia = body.getLocalInertia();
    for (int axis = 0; axis < 3; ++axis) {
        if (!(std::abs(inertia[axis]) <= kLargestInertia)) {
            return false; // also for one that is not a number
        }
    }
    const btQuaternion rotation = body.getWorldTransform().getRotation();
    return std::isfinite(rotation.x()) && std::isfinite(rotation.y()) && std::isfinite(rotation.z()) &&
           std::isfinite(rotation.w());
}

/// Solves each island that holds joints by itself, directly, and gathers the others, in their order, to solve them
/// together in one call of the iterative solver once every island was met (`Finish`). Their bodies and contacts are
/// apart, so each is solved as it would be alone: a kinematic or fixed body that several of them touch keeps its
/// velocity through every pass, and the passes run on while any of them still changes, where those already settled
/// change no more. The solver's own work on a call, for every one of the many islands of a lone machine or car, is
/// done once. An island with neither contacts nor joints, as a car on the road or a machine on its wheels' rays
/// alone, is passed to no solver: its bodies get what the solver would give them (`SolveAlone`), and touch nothing
/// that another island's solving reads.
class IslandSolver final : public btSimulationIslandManager::IslandCallback {
public:
    IslandSolver(btContactSolverInfo& info, btAlignedObjectArray<btTypedConstraint*>& constraints,
                 btConstraintSolver& iterative, btConstraintSolver& direct, btDispatcher& dispatcher,
                 SplitSolverWorld::IslandBatch& batch)
        : info(info),
          constraints(constraints),
          iterative(iterative),
          direct(direct),
          dispatcher(dispatcher),
          batch(batch) {}

    void processIsland(btCollisionObject** islandBodies, int bodyCount, btPersistentManifold** manifolds,
                       int manifoldCount, int island) override {
        btTypedConstraint** first = nullptr;
        int count = 0;
        if (constraints.size() > 0) {
            btTypedConstraint** const begin = &constraints[0];
            btTypedConstraint** const end = begin + constraints.size();
            if (island < 0) {
                first = begin;
                count = constraints.size();
            } else {
                // Sorted by island (`solveConstraints`): the island's own lie side by side, in the order they came.
                const auto [from, to] = std::equal_range(begin, end, island, ByIsland{});
                first = from != to ? from : nullptr;
                count = static_cast<int>(to - from);
            }
        }
        if (count == 0 && island >= 0 && manifoldCount == 0) {
            for (int i = 0; i < bodyCount; ++i) {
                SolveAlone(*islandBodies[i], info);
            }
            return;
        }
        SortBodies(islandBodies, bodyCount);
        SortManifolds(manifolds, manifoldCount);
        if (count > 0 || island < 0) {
            btConstraintSolver& solver = count > 0 ? direct : iterative;
            solver.solveGroup(islandBodies, bodyCount, manifolds, manifoldCount, first, count, info, nullptr,
                              &dispatcher);
            return;
        }
        batch.bodies.insert(batch.bodies.end(), islandBodies, islandBodies + bodyCount);
        batch.manifolds.insert(batch.manifolds.end(), manifolds, manifolds + manifoldCount);
    }

    /// Solves the islands gathered.
    void Finish() {
        if (!batch.bodies.empty()) {
            iterative.solveGroup(batch.bodies.data(), static_cast<int>(batch.bodies.size()), batch.manifolds.data(),
                                 static_cast<int>(batch.manifolds.size()), nullptr, 0, info, nullptr, &dispatcher);
        }
        batch.bodies.clear();
        batch.manifolds.clear();
    }

private:
    btContactSolverInfo& info;
    btAlignedObjectArray<btTypedConstraint*>& constraints;
    btConstraintSolver& iterative;
    btConstraintSolver& direct;
    btDispatcher& dispatcher;
    SplitSolverWorld::IslandBatch& batch;
};

} // namespace

void SolveAlone(btCollisionObject& object, const btContactSolverInfo& info) {
    btRigidBody* body = btRigidBody::upcast(&object);
    if (!body || body->getInvMass() == 0) {
        return;
    }
    const btScalar step = info.m_timeStep;
    const btVector3 pushed = body->getTotalForce() * body->getInvMass() * step;
    btVector3 twisted = body->getTotalTorque() * body->getInvInertiaTensorWorld() * step;
    const int flags = body->getFlags();
    if ((flags & BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT) != 0) {
        twisted -=
            body->computeGyroscopicForceExplicit(info.m_maxGyroscopicForce) * body->getInvInertiaTensorWorld() * step;
    }
    if ((flags & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD) != 0) {
        twisted += body->computeGyroscopicImpulseImplicit_World(step);
    }
    // Left out where it comes to zeros: the turning is then a zero too, which becomes +0 below before the twist is
    // added to it, and a zero added last to the twist changes neither a twist of some size nor that sum.
    if ((flags & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY) != 0 && !TurnsNot(*body, step)) {
        twisted += body->computeGyroscopicImpulseImplicit_Body(step);
    }
    // The solver's change of velocity from the island's constraints, of which there are none, is added all the same:
    // it makes a velocity of -0 +0.
    btVector3 moving = body->getLinearVelocity();
    btVector3 turning = body->getAngularVelocity();
    moving += btVector3(0, 0, 0);
    turning += btVector3(0, 0, 0);
    body->setLinearVelocity(moving + pushed);
    body->setAngularVelocity(turning + twisted);
    if (info.m_splitImpulse) {
        body->setWorldTransform(btTransform(body->getWorldTransform()));
    }
    body->setCompanionId(-1);
}

void LeafWalkBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                 btDispatcher* dispatcher) {
    // The stock update moves the leaf and counts an update done wherever it then looks for the leaf's pairs, or moves
    // the leaf from the set of still ones into the moving set, where it looks as well; the looking is left to here.
    auto& moved = *static_cast<btDbvtProxy*>(proxy);
    const bool wasStill = moved.stage == STAGECOUNT;
    const unsigned updatesDone = m_updates_done;
    const bool deferred = m_deferedcollide;
    m_deferedcollide = true;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    m_deferedcollide = deferred;
    if (!deferred && ((wasStill && moved.stage != STAGECOUNT) || m_updates_done != updatesDone)) {
        PairWith(m_sets[FIXED_SET], *moved.leaf);
        PairWithOwnTree(*moved.leaf);
    }
}

void LeafWalkBroadphase::PairWith(const btDbvt& tree, const btDbvtNode& leaf) {
    WalkTreeLeaves(
        tree, stack,
        [&leaf, low = leaf.volume.Mins(), high = leaf.volume.Maxs()](const btDbvtNode* node) {
            return node != &leaf && NodeMeetsBox(*node, low, high);
        },
        [this, &leaf](const btDbvtNode& node) {
            m_paircache->addOverlappingPair(static_cast<btBroadphaseProxy*>(node.data),
                                            static_cast<btBroadphaseProxy*>(leaf.data));
            ++m_newpairs;
        });
}

void LeafWalkBroadphase::PairWithOwnTree(const btDbvtNode& leaf) {
    GatherFromLeaf(leaf, false, stack, side, met,
                   [low = leaf.volume.Mins(), high = leaf.volume.Maxs()](const btDbvtNode* node) {
                       return NodeMeetsBox(*node, low, high);
                   });
    for (const btDbvtNode* node : met) {
        m_paircache->addOverlappingPair(static_cast<btBroadphaseProxy*>(node->data),
                                        static_cast<btBroadphaseProxy*>(leaf.data));
        ++m_newpairs;
    }
}

btPersistentManifold* OrderedDispatcher::getNewManifold(const btCollisionObject* first,
                                                        const btCollisionObject* second) {
    btPersistentManifold* manifold = btCollisionDispatcher::getNewManifold(first, second);
    numbers.push_back(++made);
    return manifold;
}

void OrderedDispatcher::clearManifold(btPersistentManifold* manifold) {
    btCollisionDispatcher::clearManifold(manifold);
    numbers[static_cast<std::size_t>(manifold->m_index1a)] = ++made;
}

void OrderedDispatcher::releaseManifold(btPersistentManifold* manifold) {
    // Moved to the end past the ones after it, where the stock release takes it off without moving any other.
    const int last = m_manifoldsPtr.size() - 1;
    const auto number = numbers.begin() + manifold->m_index1a;
    std::rotate(number, number + 1, numbers.end());
    for (int i = manifold->m_index1a; i < last; ++i) {
        m_manifoldsPtr[i] = m_manifoldsPtr[i + 1];
        m_manifoldsPtr[i]->m_index1a = i;
    }
    m_manifoldsPtr[last] = manifold;
    manifold->m_index1a = last;
    btCollisionDispatcher::releaseManifold(manifold); // which clears it first
    numbers.pop_back();
}

void OrderedDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                                  btDispatcher* dispatcher) {
    ++passes;
    if (info.m_deterministicOverlappingPairs) {
        lastUnmarked = passes;
        btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
        return;
    }
    // The stock pass walks every pair in the cache's order through two calls each; testing a pair adds or takes away
    // none. A pair of two resting objects is passed by, as the solver's own test of a pair would pass it by.
    btBroadphasePair* const array = pairs->getOverlappingPairArrayPtr();
    const btNearCallback test = getNearCallback();
    const int pass = static_cast<int>(passes);
    for (int i = 0, count = pairs->getNumOverlappingPairs(); i < count; ++i) {
        btBroadphasePair& pair = array[i];
        auto& first = *static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto& second = *static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const bool firstAwake = first.isActive();
        const bool secondAwake = second.isActive();
        if (firstAwake || secondAwake) {
            if (!TriggerOverlapAlgorithm::Handles(first, second)) {
                if (firstAwake) {
                    first.setUserIndex3(pass);
                }
                if (secondAwake) {
                    second.setUserIndex3(pass);
                }
            }
            test(pair, *this, info);
        }
    }
}

SplitSolverWorld::SplitSolverWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                   btSequentialImpulseConstraintSolver* iterative, btConstraintSolver* direct,
                                   btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, iterative, configuration), iterative(iterative), direct(direct) {
    UseStepIslands();
}

void SplitSolverWorld::updateAabbs() {
    const int count = m_collisionObjects.size();
    for (int i = 0; i < count; ++i) {
        if (i + kStatesAhead < count) {
            FetchObjectState(*m_collisionObjects[i + kStatesAhead]);
        }
        if (i + kObjectsAhead < count) {
            if (const btCollisionObject& ahead = *m_collisionObjects[i + kObjectsAhead]; BoundsFollow(ahead)) {
                Prefetch(&ahead, kObjectStateLine * kCacheLine); // its poses
                __builtin_prefetch(ahead.getCollisionShape());
                __builtin_prefetch(ahead.getBroadphaseHandle());
            }
        }
        btCollisionObject* object = m_collisionObjects[i];
        if (BoundsFollow(*object)) {
            updateSingleAabb(object);
        }
    }
}

void SplitSolverWorld::predictUnconstraintMotion(btScalar timeStep) {
    const int count = m_nonStaticRigidBodies.size();
    for (int i = 0; i < count; ++i) {
        if (i + kStatesAhead < count) {
            FetchObjectState(*m_nonStaticRigidBodies[i + kStatesAhead]);
        }
        if (i + kObjectsAhead < count) {
            if (const btRigidBody& ahead = *m_nonStaticRigidBodies[i + kObjectsAhead]; Moves(ahead)) {
                Prefetch(&ahead, sizeof(btRigidBody)); // its poses, velocities and damping
            }
        }
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (Moves(*body)) {
            // The solver's damping, none on the engine's bodies, whose drag is their own (`BodyNode::BeforeStep`),
            // scales the velocities by a power of one: only a body given some would change.
            if (body->getLinearDamping() != 0 || body->getAngularDamping() != 0) {
                body->applyDamping(timeStep);
            }
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
}

void SplitSolverWorld::synchronizeMotionStates() {
    // The engine writes the poses of its bodies itself (`PhysicsSystem::WritePoses`): none has a motion state for the
    // solver's pass over the awake bodies to write to.
    if (motionStates > 0) {
        btDiscreteDynamicsWorld::synchronizeMotionStates();
    }
}

void SplitSolverWorld::createPredictiveContacts(btScalar timeStep) {
    // The solver's own pass predicts where every moving body goes, to make contacts ahead of one that travels further
    // in the step than its threshold for continuous collision: a body without one, as every body of the engine is,
    // only gets a whole hit fraction from it.
    releasePredictiveContacts();
    for (int i = 0, count = m_nonStaticRigidBodies.size(); i < count; ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getCcdSquareMotionThreshold() != 0) {
            createPredictiveContactsInternal(&m_nonStaticRigidBodies[i], 1, timeStep);
        } else {
            body->setHitFraction(1);
        }
    }
}

void SplitSolverWorld::saveKinematicState(btScalar timeStep) {
    const std::size_t count = kinematicBodies.size();
    constexpr auto ahead = static_cast<std::size_t>(kStatesAhead);
    for (std::size_t i = 0; i < count; ++i) {
        if (i + ahead < count) {
            FetchObjectState(*kinematicBodies[i + ahead]);
        }
        btRigidBody* body = kinematicBodies[i];
        // Asleep, or resting out of the step, it is not among the objects that the solver's own save walks.
        if (body->getActivationState() == ISLAND_SLEEPING || RestsOut(*body)) {
            continue;
        }
        BodyNode* node = BodyOf(*body);
        const btTransform& pose = body->getWorldTransform();
        const bool still = SameBits(body->getInterpolationWorldTransform(), pose) && !body->getMotionState();
        if (node && still) {
            const std::optional<BodyNode::StillSave>& last = node->LastStillSave();
            if (last && last->seconds == timeStep && SameBits(last->pose, pose) &&
                SameBits(body->getLinearVelocity(), last->velocity) &&
                SameBits(body->getAngularVelocity(), last->turning) &&
                SameBits(body->getInterpolationLinearVelocity(), last->velocity) &&
                SameBits(body->getInterpolationAngularVelocity(), last->turning)) {
                continue;
            }
        }
        body->saveKinematicState(timeStep);
        if (node) {
            node->LastStillSave() = still ? std::optional(BodyNode::StillSave{pose, body->getLinearVelocity(),
                                                                              body->getAngularVelocity(), timeStep})
                                          : std::nullopt;
        }
    }
}

void SplitSolverWorld::solveConstraints(btContactSolverInfo& info) {
    sorted.resize(m_constraints.size());
    for (int i = 0; i < m_constraints.size(); ++i) {
        sorted[i] = m_constraints[i];
    }
    // Stable, so that constraints of one island keep the order in which they were added.
    if (sorted.size() > 1) {
        std::stable_sort(&sorted[0], &sorted[0] + sorted.size(), ByIsland{});
    }
    IslandSolver islands(info, sorted, *iterative, *direct, *getDispatcher(), batch);
    m_islandManager->buildAndProcessIslands(getDispatcher(), getCollisionWorld(), &islands);
    islands.Finish();
}

bool ContactBoundedSolver::solveMLCP(const btContactSolverInfo& info) {
    if (!btMLCPSolver::solveMLCP(info)) {
        return false;
    }
    // The matrix's diagonal holds how fast an impulse along each row moves the bodies along it: the product is the
    // change of speed that the row's impulse alone would give them.
    for (int i = 0; i < m_allConstraintPtrArray.size(); ++i) {
        if (IsContact(m_allConstraintPtrArray[i]) && !(std::abs(m_x[i]) * m_A(i, i) < kFastestChange)) {
            return false; // also for a value that is not a number
        }
    }
    return true;
}

bool ContactBoundedSolver::IsContact(const btSolverConstraint* row) const {
    const auto holds = [row](const btConstraintArray& pool) {
        return pool.size() > 0 && row >= &pool[0] && row < &pool[0] + pool.size();
    };
    return holds(m_tmpSolverContactConstraintPool) || holds(m_tmpSolverContactFrictionConstraintPool) ||
           holds(m_tmpSolverContactRollingFrictionConstraintPool);
}

btDefaultCollisionConstructionInfo PhysicsWorld::PoolSizes() {
    constexpr int kPooled = 256;
    btDefaultCollisionConstructionInfo sizes;
    sizes.m_defaultMaxPersistentManifoldPoolSize = kPooled;
    sizes.m_defaultMaxCollisionAlgorithmPoolSize = kPooled;
    return sizes;
}

PhysicsWorld::PhysicsWorld() : filter(std::make_unique<PairFilter>()) {
    world = std::make_unique<SplitSolverWorld>(&dispatcher, &broadphase, &iterative, &direct, &configuration);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    world->setGravity(btVector3(0, 0, 0)); // each body gets its own, or none
    world->setForceUpdateAllAabbs(false);  // static colliders update their bounds when they move
    btContactSolverInfo& info = world->getSolverInfo();
    info.m_numIterations = kIterations;
    info.m_globalCfm = kGlobalCfm;
    info.m_minimumSolverBatchSize = 1;
    info.m_splitImpulse = true;
    gCompoundChildShapePairCallback = &ChildShapesMeet;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMeet;
    dispatcher.setNearCallback(&TestPair);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TERRAIN_SHAPE_PROXYTYPE, &boxOnGround);
    dispatcher.registerCollisionCreateFunc(TERRAIN_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &groundUnderBox);
}

PhysicsWorld::~PhysicsWorld() {
    gCompoundChildShapePairCallback = nullptr;
    gCompoundCompoundChildShapePairCallback = nullptr;
}

} // namespace sitework::engine
