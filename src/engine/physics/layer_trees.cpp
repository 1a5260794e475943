// The colliders of their own of each layer in a bounds tree of that layer's, for the rays that look at no body.
#include "engine/physics/layer_trees.h"

#include "engine/physics/ray_walk.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace sitework::engine {

void LayerTrees::Place(Entry& entry, btCollisionObject& object, int layer) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy || layer < 0 || layer >= kLayerCount) {
        Remove(entry);
        return;
    }
    // The bounds that the broad phase has, with the margin it gives a leaf: a leaf is moved only once its object
    // leaves it, and the rays test every object whose leaf they pass, as they do in the broad phase.
    btDbvtVolume volume = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
    if (entry.leaf && entry.layer == layer) {
        trees[layer].update(entry.leaf, volume, gDbvtMargin);
        return;
    }
    Remove(entry);
    volume.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
    entry.leaf = trees[layer].insert(volume, &object);
    entry.layer = layer;
}

void LayerTrees::Remove(Entry& entry) {
    if (entry.leaf) {
        trees[entry.layer].remove(entry.leaf);
    }
    entry = {};
}

void LayerTrees::CountBodyCollider(int& counted, int wanted) {
    if (counted == wanted) {
        return;
    }
    if (counted >= 0 && --bodyColliders[counted] == 0) {
        bodyLayers = bodyLayers.Without(counted);
    }
    if (wanted >= 0 && ++bodyColliders[wanted] == 1) {
        bodyLayers = bodyLayers | LayerMask::Of(wanted);
    }
    counted = wanted;
}

void LayerTrees::RayTest(LayerMask layers, const btVector3& from, const btVector3& to,
                         btCollisionWorld::RayResultCallback& callback, ShapeTest test) const {
    TreeRay ray(from, to, test); // the solver's tree walk takes the signs as they are, not as constants
    leaves.clear();
    for (std::uint32_t left = layers.bits; left != 0; left &= left - 1) {
        const int layer = std::countr_zero(left);
        if (trees[layer].empty()) {
            continue;
        }
        if (!GatherRayLeaves(trees[layer], from, to, ray, leaves)) {
            // A ray that is no number in some part, or of no length, is walked as the solver's own tree walks it.
            struct Gatherer final : btDbvt::ICollide {
                std::vector<const btDbvtNode*>& leaves;

                explicit Gatherer(std::vector<const btDbvtNode*>& leaves) : leaves(leaves) {}

                void Process(const btDbvtNode* leaf) override { leaves.push_back(leaf); }
            } gatherer(leaves);
            const btVector3 none(0, 0, 0);
            trees[layer].rayTestInternal(trees[layer].m_root, from, to, ray.inverse, ray.signs, ray.reach, none, none,
                                         stack, gatherer);
        }
    }
    // In the order of the broad phase's walk, which decides between hits that are equally near: the same hit as the
    // world's ray test, whatever the layers' trees look like. Mostly one object or none, a few at a crossing. Each
    // object lies in one tree once, and the walk comes to no two objects at once: the order is whole, and any sort
    // gives it.
    const auto objectOf = [](const btDbvtNode* leaf) { return static_cast<btCollisionObject*>(leaf->data); };
    std::ranges::sort(leaves, [&objectOf](const btDbvtNode* leaf, const btDbvtNode* other) {
        return WalkedBefore(*objectOf(leaf), *objectOf(other));
    });
    for (const btDbvtNode* leaf : leaves) {
        ray.Offer(*objectOf(leaf), callback);
    }
}

} // namespace sitework::engine
