// Bodies at rest out of the solver's step. A sleeping body costs the step a little in each of its passes: the bounds,
// the kinematic state, gravity, prediction, the islands (their building, sorting and activation), integration, the
// sleep counters, the motion states and the forces each walk every body in the world. For a body whose whole island
// sleeps, with nothing awake beside it, each of those passes leaves it exactly as it was. Such a body is taken out of
// the world's lists of objects and bodies, which the passes walk, and kept in the broad phase, where rays, overlaps,
// triggers and new neighbours still find it. Before anything could change it, it is put back, with every body resting
// out that touches it, so that the solver sees the same world in every step as if none had been out:
// - a wake, a push, a new velocity, a teleport, a change of shape, mass or kind: all go through `PhysicsSystem::Wake`
//   or take the body out of the world and in again;
// - a new pair in the broad phase with a body that is not resting out: a body falling on it, a kinematic one moving
//   into its bounds, one brought in beside it;
// - a joint made on it.
// A body with a joint, or beside a body that is awake or kinematic, stays in the step. The triggers on a body resting
// out go out of the list of objects with it. While any body is out, the whole lists are kept as the solver would keep
// them, and the step's are made from them in their order, which is the order of the broad phase's own updates.
#include "engine/physics/body_node.h"
#include "engine/physics/collider_node.h"
#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <new>
#include <utility>

namespace sitework::engine {
namespace {

/// What marks a body while it is being put back, with the bodies that touch it.
constexpr int kComingBack = 3;

bool IsSleepingBody(const btRigidBody& body) {
    return body.getActivationState() == ISLAND_SLEEPING && !body.isStaticOrKinematicObject() && BodyOf(body);
}

/// Whether an object beside a body resting out could change it in a step: a body that is in the step, or any other
/// object that is awake and pushes back (the solver would solve their contact in the resting body's island).
bool CouldStir(const btCollisionObject& other) {
    if (BodyOf(other)) {
        return !SplitSolverWorld::RestsOut(other);
    }
    return other.isActive() && other.hasContactResponse();
}

/// A standalone collider of a body resting out (a trigger on it) goes out with it: the step only ever marks such an
/// object as standing still, which it does already, and leaves its bounds alone.
bool IsPartOfResting(const btCollisionObject& object) {
    const ColliderNode* collider = StandaloneColliderOf(object);
    return collider && collider->Body() && SplitSolverWorld::RestsOut(collider->Body()->Body());
}

/// Takes `item` out of `items` as the solver's own lists do: the last one moves into its place.
template <class T>
void SwapRemove(btAlignedObjectArray<T*>& items, T* item) {
    const int index = items.findLinearSearch(item);
    if (index < items.size()) {
        items.swap(index, items.size() - 1);
        items.pop_back();
    }
}

/// The step's islands. A pair with a body resting out joins none: such a body keeps the island tag of the step it
/// left, which names nothing among the bodies in the step now, or lies beyond them.
class StepIslands final : public btSimulationIslandManager {
public:
    void updateActivationState(btCollisionWorld* world, btDispatcher*) override {
        const btCollisionObjectArray& objects = world->getCollisionObjectArray();
        int index = 0;
        for (int i = 0; i < objects.size(); ++i) {
            btCollisionObject& object = *objects[i];
            if (!object.isStaticOrKinematicObject()) {
                object.setIslandTag(index++);
            }
            object.setCompanionId(-1);
            object.setHitFraction(1);
        }
        initUnionFind(index);
        btOverlappingPairCache& pairs = *world->getPairCache();
        const btBroadphasePair* const pairArray = pairs.getOverlappingPairArrayPtr();
        for (int i = 0, count = pairs.getNumOverlappingPairs(); i < count; ++i) {
            const btBroadphasePair& pair = pairArray[i];
            const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            if (a.mergesSimulationIslands() && b.mergesSimulationIslands() && !SplitSolverWorld::RestsOut(a) &&
                !SplitSolverWorld::RestsOut(b)) {
                getUnionFind().unite(a.getIslandTag(), b.getIslandTag());
            }
        }
    }
};

} // namespace

void SplitSolverWorld::UseStepIslands() {
    if (m_ownsIslandManager) {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
    }
    m_islandManager = new (btAlignedAlloc(sizeof(StepIslands), 16)) StepIslands;
    m_ownsIslandManager = true;
}

int SplitSolverWorld::stepSimulation(btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep) {
    PutBackNoted();
    const int steps = btDiscreteDynamicsWorld::stepSimulation(timeStep, maxSubSteps, fixedTimeStep);
    RestSleepers();
    return steps;
}

void SplitSolverWorld::computeOverlappingPairs() {
    btDiscreteDynamicsWorld::computeOverlappingPairs();
    PutBackNoted(); // before the islands are built from the pairs
}

void SplitSolverWorld::clearForces() {
    btDiscreteDynamicsWorld::clearForces();
    for (btRigidBody* body : resting) {
        body->clearForces();
    }
}

void SplitSolverWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    changes.Note(*object);
    if (object->isKinematicObject() && btRigidBody::upcast(object)) {
        kinematicBodies.push_back(btRigidBody::upcast(object));
    }
    if (const btRigidBody* body = btRigidBody::upcast(object); body && body->getMotionState()) {
        ++motionStates;
    }
    MirrorAdded();
}

void SplitSolverWorld::MirrorAdded() {
    if (resting.empty()) {
        return; // the step's lists are the whole ones
    }
    for (int i = allObjects.size() - objectsOut; i < m_collisionObjects.size(); ++i) {
        allObjects.push_back(m_collisionObjects[i]);
    }
    for (int i = allBodies.size() - bodiesOut; i < m_nonStaticRigidBodies.size(); ++i) {
        allBodies.push_back(m_nonStaticRigidBodies[i]);
    }
}

void SplitSolverWorld::removeRigidBody(btRigidBody* body) {
    if (body->getBroadphaseHandle()) {
        changes.Note(*body);
    }
    std::erase(noted, body);
    if (RestsOut(*body)) {
        Unmark(*body);
        Refilter(); // where the solver's own removal finds it
    }
    if (body->getMotionState() && body->getBroadphaseHandle()) {
        --motionStates;
    }
    btDiscreteDynamicsWorld::removeRigidBody(body);
    std::erase(kinematicBodies, body);
    if (!resting.empty()) {
        SwapRemove(allBodies, body);
        SwapRemove(allObjects, static_cast<btCollisionObject*>(body));
        Refilter();
    }
}

void SplitSolverWorld::removeCollisionObject(btCollisionObject* object) {
    if (btRigidBody* body = btRigidBody::upcast(object)) {
        removeRigidBody(body);
        return;
    }
    if (object->getBroadphaseHandle()) {
        changes.Note(*object);
    }
    btDiscreteDynamicsWorld::removeCollisionObject(object);
    if (!resting.empty()) {
        SwapRemove(allObjects, object);
        Refilter();
    }
}

void SplitSolverWorld::addConstraint(btTypedConstraint* constraint, bool disableCollisionsBetweenLinkedBodies) {
    PutBack(constraint->getRigidBodyA());
    PutBack(constraint->getRigidBodyB());
    btDiscreteDynamicsWorld::addConstraint(constraint, disableCollisionsBetweenLinkedBodies);
}

void SplitSolverWorld::NotePair(const btCollisionObject& a, const btCollisionObject& b) {
    if (RestsOut(a) == RestsOut(b)) {
        return;
    }
    const btCollisionObject& out = RestsOut(a) ? a : b;
    if (CouldStir(RestsOut(a) ? b : a)) {
        noted.push_back(const_cast<btRigidBody*>(btRigidBody::upcast(&out)));
    }
}

void SplitSolverWorld::PutBackNoted() {
    while (!noted.empty()) {
        btRigidBody* body = noted.back();
        noted.pop_back();
        PutBack(*body);
    }
}

void SplitSolverWorld::PutBack(btCollisionObject& object) {
    if (!RestsOut(object)) {
        return;
    }
    btRigidBody& first = *btRigidBody::upcast(&object);
    Unmark(first);
    first.setUserIndex2(kComingBack);
    std::vector<btRigidBody*> coming{&first};
    // The bodies resting out that touch it share its island: whatever wakes it wakes them in the same step.
    btOverlappingPairCache& pairs = *getPairCache();
    for (bool more = !resting.empty(); more;) {
        more = false;
        for (int i = 0; i < pairs.getNumOverlappingPairs(); ++i) {
            const btBroadphasePair& pair = pairs.getOverlappingPairArrayPtr()[i];
            auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            btCollisionObject* joining = a->getUserIndex2() == kComingBack && RestsOut(*b)   ? b
                                         : b->getUserIndex2() == kComingBack && RestsOut(*a) ? a
                                                                                             : nullptr;
            if (joining) {
                btRigidBody& body = *btRigidBody::upcast(joining);
                Unmark(body);
                body.setUserIndex2(kComingBack);
                coming.push_back(&body);
                more = !resting.empty();
            }
        }
    }
    for (btRigidBody* body : coming) {
        body->setUserIndex2(0);
    }
    Refilter();
}

void SplitSolverWorld::Unmark(btRigidBody& body) {
    body.setUserIndex2(0);
    std::erase(resting, &body);
    restChanged = true;
}

void SplitSolverWorld::Refilter() {
    ++restChanges;
    if (resting.empty()) {
        // Every body is back: the whole lists are the step's again.
        m_collisionObjects = allObjects;
        m_nonStaticRigidBodies = allBodies;
        allObjects.clear();
        allBodies.clear();
        objectsOut = 0;
        bodiesOut = 0;
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            m_collisionObjects[i]->setWorldArrayIndex(i);
        }
        return;
    }
    m_collisionObjects.resize(0);
    for (int i = 0; i < allObjects.size(); ++i) {
        btCollisionObject* object = allObjects[i];
        const bool out = RestsOut(*object) || IsPartOfResting(*object);
        object->setWorldArrayIndex(out ? -1 : m_collisionObjects.size());
        if (!out) {
            m_collisionObjects.push_back(object);
        }
    }
    m_nonStaticRigidBodies.resize(0);
    for (int i = 0; i < allBodies.size(); ++i) {
        if (!RestsOut(*allBodies[i])) {
            m_nonStaticRigidBodies.push_back(allBodies[i]);
        }
    }
    objectsOut = allObjects.size() - m_collisionObjects.size();
    bodiesOut = allBodies.size() - m_nonStaticRigidBodies.size();
}

void SplitSolverWorld::KeepEveryBodyInStep() {
    takesOut = false;
    while (!resting.empty()) {
        PutBack(*resting.back());
    }
}

void SplitSolverWorld::RestSleepers() {
    if (!takesOut) {
        return;
    }
    // Weighed again only when the sleepers or the pairs changed, or a body came back.
    int sleepers = 0;
    std::uintptr_t which = 0;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        if (IsSleepingBody(*m_nonStaticRigidBodies[i])) {
            ++sleepers;
            which += reinterpret_cast<std::uintptr_t>(m_nonStaticRigidBodies[i]);
        }
    }
    btOverlappingPairCache& pairs = *getPairCache();
    const int pairCount = pairs.getNumOverlappingPairs();
    const bool changed = std::exchange(restChanged, false) || sleepers != sleepersWeighed || which != sleepersWhich ||
                         pairCount != pairsWeighed;
    sleepersWeighed = sleepers;
    sleepersWhich = which;
    pairsWeighed = pairCount;
    if (sleepers == 0 || !changed) {
        return;
    }
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        if (IsSleepingBody(*m_nonStaticRigidBodies[i])) {
            m_nonStaticRigidBodies[i]->setUserIndex2(kWeighed);
        }
    }
    // A joint ties a body's island to another's in every step, and its place among the constraints follows the
    // island: a jointed body stays.
    for (int i = 0; i < m_constraints.size(); ++i) {
        for (btRigidBody* body : {&m_constraints[i]->getRigidBodyA(), &m_constraints[i]->getRigidBodyB()}) {
            if (body->getUserIndex2() == kWeighed) {
                body->setUserIndex2(0);
            }
        }
    }
    // A sleeper stays beside anything that could stir it, and beside a sleeper that stays: they share an island.
    for (bool more = true; more;) {
        more = false;
        for (int i = 0; i < pairCount; ++i) {
            const btBroadphasePair& pair = pairs.getOverlappingPairArrayPtr()[i];
            auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            const bool aWeighed = a->getUserIndex2() == kWeighed;
            const bool bWeighed = b->getUserIndex2() == kWeighed;
            if (aWeighed == bWeighed) {
                continue;
            }
            btCollisionObject& weighed = aWeighed ? *a : *b;
            const btCollisionObject& other = aWeighed ? *b : *a;
            if (CouldStir(other)) {
                weighed.setUserIndex2(0);
                more = true;
            }
        }
    }
    leaving.resize(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        if (m_nonStaticRigidBodies[i]->getUserIndex2() == kWeighed) {
            leaving.push_back(m_nonStaticRigidBodies[i]);
        }
    }
    if (leaving.size() == 0) {
        return;
    }
    if (resting.empty()) {
        allObjects = m_collisionObjects;
        allBodies = m_nonStaticRigidBodies;
    }
    for (int i = 0; i < leaving.size(); ++i) {
        leaving[i]->setUserIndex2(kOutOfStep);
        resting.push_back(leaving[i]);
    }
    Refilter();
}

SplitSolverWorld::~SplitSolverWorld() {
    while (!resting.empty()) {
        Unmark(*resting.back());
    }
    Refilter(); // for the solver's own clean-up of its objects
}

} // namespace sitework::engine
