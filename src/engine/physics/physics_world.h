/// The solver's world: broad phase, narrow phase and the two constraint solvers, with the filters that apply the
/// engine's layers and bodies to them.
#pragma once

#include "engine/physics/layer_trees.h"

#include <BulletDynamics/MLCPSolvers/btDantzigSolver.h>
#include <BulletDynamics/MLCPSolvers/btMLCPSolver.h>
#include <btBulletDynamicsCommon.h>

#include <memory>

namespace sitework::engine {

class BodyNode;
class ColliderNode;

/// What a collision object of the world stands for: its user index says which, its user pointer points at it.
enum class WorldObjectKind { None = 0, Body = 1, Collider = 2 };

BodyNode* BodyOf(const btCollisionObject& object);
ColliderNode* StandaloneColliderOf(const btCollisionObject& object);

/// Islands that hold joints are solved directly, which keeps long arms from sagging; the others iteratively, which
/// stays cheap with many contacts.
class SplitSolverWorld final : public btDiscreteDynamicsWorld {
public:
    SplitSolverWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                     btSequentialImpulseConstraintSolver* iterative, btConstraintSolver* direct,
                     btCollisionConfiguration* configuration);

    /// The bounds of the moving objects. A standalone collider's are set wherever it moves, so a trigger, which is
    /// kept awake to be tested standing still, is not worked out again each step.
    void updateAabbs() override;

protected:
    void solveConstraints(btContactSolverInfo& info) override;
    /// Only an awake body moves: one asleep stands still, its velocity zero, and is not predicted.
    void predictUnconstraintMotion(btScalar timeStep) override;

private:
    btSequentialImpulseConstraintSolver* iterative;
    btConstraintSolver* direct;
    btAlignedObjectArray<btTypedConstraint*> sorted;
};

/// Keeps its contact manifolds in the order they were made: the stock dispatcher moves its last manifold into the
/// place of one it frees, so a contact ending anywhere in the world would reorder the contacts of every other island.
class OrderedDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    void releaseManifold(btPersistentManifold* manifold) override;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    SplitSolverWorld& World() { return *world; }
    const SplitSolverWorld& World() const { return *world; }

    void Step(double seconds) { world->stepSimulation(seconds, 0, seconds); }

    LayerTrees& Layers() { return layers; }
    const LayerTrees& Layers() const { return layers; }

private:
    LayerTrees layers;
    btDefaultCollisionConfiguration configuration;
    OrderedDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver iterative;
    btDantzigSolver dantzig;
    btMLCPSolver direct{&dantzig};
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::unique_ptr<SplitSolverWorld> world;
};

} // namespace sitework::engine
