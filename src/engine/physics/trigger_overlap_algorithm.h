/// The narrow phase of a pair with a trigger in it: a trigger only asks whether its shape touches each collider of
/// the other side, so each pair of colliders is tested for one touching point and no more, without depths or
/// normals for a solver that never sees them.
#pragma once

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <LinearMath/btTransform.h>

#include <cstdint>
#include <optional>
#include <vector>

class btCollisionObject;
class btCollisionShape;
class btPersistentManifold;

namespace sitework::engine {

class TriggerOverlapAlgorithm final : public btCollisionAlgorithm {
public:
    /// Whether two leaf shapes may meet at all, by their colliders' layers.
    using ShapesMeet = bool (*)(const btCollisionShape*, const btCollisionShape*);
    /// A count that moves on whenever the answers of `ShapesMeet` may have changed.
    using MeetRevision = std::uint64_t (*)();

    TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info, ShapesMeet meet,
                            MeetRevision meetRevision);
    ~TriggerOverlapAlgorithm() override;
    TriggerOverlapAlgorithm(const TriggerOverlapAlgorithm&) = delete;
    TriggerOverlapAlgorithm& operator=(const TriggerOverlapAlgorithm&) = delete;

    /// Whether a pair of objects is tested this way: either is a trigger.
    static bool Handles(const btCollisionObject& first, const btCollisionObject& second);

    /// Replaces the touching points of the last step: one for each pair of leaf shapes that touch. While neither
    /// side has moved or changed its shape, and the layers meet as they did, the last step's points stand.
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

    /// Everything that the last test read, apart from leaf shapes, which never change once made. An object in the
    /// world keeps its shape (a body that gets a new one goes out and in again, and its pairs go with it), but a
    /// compound's children change in place and are counted by the compound.
    struct Tested {
        btTransform firstWorld;
        btTransform secondWorld;
        const btCollisionShape* firstShape;
        const btCollisionShape* secondShape;
        int firstChildren; // the compound's count of changes to its children, -1 for a shape of its own
        int secondChildren;
        std::uint64_t meetRevision;
    };

    btPersistentManifold& ManifoldFor(const btCollisionObjectWrapper& first, const btCollisionObjectWrapper& second);
    /// What a test of the two would read now.
    Tested Inputs(const btCollisionObjectWrapper& first, const btCollisionObjectWrapper& second) const;
    /// Whether a test of the two would read now what the last one read, asked where they stand without a copy of what
    /// they read: the same answer as a comparison of `Inputs` with it.
    bool ReadAsTested(const btCollisionObjectWrapper& first, const btCollisionObjectWrapper& second) const;

    ShapesMeet meet;
    MeetRevision meetRevision;
    std::vector<LeafManifold> manifolds;
    std::optional<Tested> tested;
};

} // namespace sitework::engine
