/// The narrow phase of a pair with a trigger in it: a trigger only asks whether its shape touches each collider of
/// the other side, so each pair of colliders is tested for one touching point and no more, without depths or
/// normals for a solver that never sees them.
#pragma once

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>

#include <vector>

class btCollisionObject;
class btCollisionShape;
class btPersistentManifold;

namespace sitework::engine {

class TriggerOverlapAlgorithm final : public btCollisionAlgorithm {
public:
    /// Whether two leaf shapes may meet at all, by their colliders' layers.
    using ShapesMeet = bool (*)(const btCollisionShape*, const btCollisionShape*);

    TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info, ShapesMeet meet);
    ~TriggerOverlapAlgorithm() override;
    TriggerOverlapAlgorithm(const TriggerOverlapAlgorithm&) = delete;
    TriggerOverlapAlgorithm& operator=(const TriggerOverlapAlgorithm&) = delete;

    /// Whether a pair of objects is tested this way: either is a trigger.
    static bool Handles(const btCollisionObject& first, const btCollisionObject& second);

    /// Replaces the touching points of the last step: one for each pair of leaf shapes that touch.
    void processCollision(const btCollisionObjectWrapper* first, const btCollisionObjectWrapper* second,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1; // triggers are never swept
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

private:
    /// One manifold for each pair of leaf shapes that has touched, by their places in their compounds (-1 for a
    /// shape of its own), so that a collider's point never pushes out another's. Kept while the pair lasts, so
    /// that the dispatcher's list of manifolds stays in order.
    struct LeafManifold {
        int firstIndex;
        int secondIndex;
        btPersistentManifold* manifold;
    };

    btPersistentManifold& ManifoldFor(const btCollisionObjectWrapper& first, const btCollisionObjectWrapper& second);

    ShapesMeet meet;
    std::vector<LeafManifold> manifolds;
};

} // namespace sitework::engine
