// The world's ray test, walking its broad phase with a cheaper test of the tree's inner nodes.
#include "engine/physics/ray_walk.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cmath>
#include <vector>

namespace sitework::engine {
namespace {

/// How far (metres) the ray's box reaches beyond the ray, far more than the rounding of the walk's own test of a leaf:
/// a leaf that test lets through lies in the box, and so do all the nodes above it.
constexpr btScalar kBoxMargin = 1e-3;

bool Finite(const btVector3& point) {
    return std::isfinite(point.x()) && std::isfinite(point.y()) && std::isfinite(point.z());
}

} // namespace

TreeRay::TreeRay(const btVector3& from, const btVector3& to) {
    fromPose.setIdentity();
    fromPose.setOrigin(from);
    toPose.setIdentity();
    toPose.setOrigin(to);
    btVector3 direction = to - from;
    direction.normalize();
    for (int axis = 0; axis < 3; ++axis) {
        inverse[axis] = direction[axis] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[axis];
        signs[axis] = inverse[axis] < btScalar(0);
    }
    reach = direction.dot(to - from);
}

void TreeRay::Offer(btCollisionObject& object, btCollisionWorld::RayResultCallback& callback) const {
    if (callback.m_closestHitFraction == btScalar(0)) {
        return;
    }
    if (callback.needsCollision(object.getBroadphaseHandle())) {
        btCollisionWorld::rayTestSingle(fromPose, toPose, &object, object.getCollisionShape(),
                                        object.getWorldTransform(), callback);
    }
}

void WalkRay(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback) {
    if (!Finite(from) || !Finite(to) || from == to) {
        // The leaf's test lets a ray through along an axis that is no number, and no box holds it; a ray of no
        // length has no direction.
        world.rayTest(from, to, callback);
        return;
    }
    const TreeRay ray(from, to);
    btVector3 low = from;
    low.setMin(to);
    btVector3 high = from;
    high.setMax(to);
    const btVector3 margin(kBoxMargin, kBoxMargin, kBoxMargin);
    low -= margin;
    high += margin;

    const auto inBox = [&low, &high](const btDbvtNode* node) {
        const btVector3& mins = node->volume.Mins();
        const btVector3& maxs = node->volume.Maxs();
        return maxs.x() >= low.x() && mins.x() <= high.x() && maxs.y() >= low.y() && mins.y() <= high.y() &&
               maxs.z() >= low.z() && mins.z() <= high.z();
    };

    thread_local std::vector<const btDbvtNode*> stack;
    const auto& broadphase = static_cast<const btDbvtBroadphase&>(*world.getBroadphase());
    // The two trees in the order the broad phase's walk takes them, each node's children as that walk stacks them:
    // only those in the box are stacked, which leaves the order of the rest as it was.
    for (const btDbvt& tree : broadphase.m_sets) {
        if (!tree.m_root || !inBox(tree.m_root)) {
            continue;
        }
        stack.clear();
        stack.push_back(tree.m_root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            if (node->isinternal()) {
                for (const btDbvtNode* child : node->childs) {
                    if (inBox(child)) {
                        stack.push_back(child);
                    }
                }
                continue;
            }
            const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
            btScalar entered = 1;
            if (btRayAabb2(from, ray.inverse, ray.signs, bounds, entered, 0, ray.reach)) {
                ray.Offer(*static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(node->data)->m_clientObject),
                          callback);
            }
        }
    }
}

} // namespace sitework::engine
