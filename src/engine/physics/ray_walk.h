/// The world's ray test, walking its broad phase with a cheaper test of the tree's inner nodes.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace sitework::engine {

/// A ray set up as the world's ray test sets up its walk of a bounds tree: its two poses for the test of an object,
/// and its direction's inverse, signs and reach for the test of a node's bounds.
struct TreeRay {
    TreeRay(const btVector3& from, const btVector3& to);

    /// Puts an object whose leaf the ray passes to `callback` as the world's walk does: not once a hit at the very
    /// start leaves nothing nearer to find, and only if the callback wants it.
    void Offer(btCollisionObject& object, btCollisionWorld::RayResultCallback& callback) const;

    btTransform fromPose;
    btTransform toPose;
    btVector3 inverse;
    unsigned int signs[3];
    btScalar reach;
};

/// Offers `callback` every object of `world` (whose broad phase is a `btDbvtBroadphase`, as the engine's is) whose
/// bounds the ray from `from` to `to` passes, as `btCollisionWorld::rayTest` does: the same objects, in the same order,
/// with the same ray. An inner node of a tree is passed over when it lies wholly outside the ray's own box, a few
/// comparisons where the world's walk works out where the ray enters and leaves every node it comes to; each leaf is
/// still asked whether the ray passes it exactly as that walk asks. A short ray, such as a wheel's, comes to a hundred
/// nodes for the two or three leaves it finds. A ray that is no number in some part, or of no length, is left to the
/// world's own walk.
void WalkRay(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback);

} // namespace sitework::engine
