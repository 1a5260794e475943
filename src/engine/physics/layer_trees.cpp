// The colliders of their own of each layer in a bounds tree of that layer's, for the rays that look at no body.
#include "engine/physics/layer_trees.h"

#include "engine/physics/ray_walk.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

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
    if (counted >= 0) {
        --bodyColliders[counted];
    }
    if (wanted >= 0) {
        ++bodyColliders[wanted];
    }
    counted = wanted;
}

bool LayerTrees::HoldAll(LayerMask layers) const {
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if (layers.Contains(layer) && bodyColliders[layer] > 0) {
            return false;
        }
    }
    return true;
}

void LayerTrees::RayTest(LayerMask layers, const btVector3& from, const btVector3& to,
                         btCollisionWorld::RayResultCallback& callback, ShapeTest test) const {
    TreeRay ray(from, to, test); // the tree's walk takes the signs as they are, not as constants
    struct Tester final : btDbvt::ICollide {
        const TreeRay& ray;
        btCollisionWorld::RayResultCallback& callback;

        Tester(const TreeRay& ray, btCollisionWorld::RayResultCallback& callback) : ray(ray), callback(callback) {}

        void Process(const btDbvtNode* leaf) override {
            ray.Offer(*static_cast<btCollisionObject*>(leaf->data), callback);
        }
    } tester(ray, callback);
    const btVector3 none(0, 0, 0);
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if (layers.Contains(layer) && !trees[layer].empty()) {
            trees[layer].rayTestInternal(trees[layer].m_root, from, to, ray.inverse, ray.signs, ray.reach, none, none,
                                         stack, tester);
        }
    }
}

} // namespace sitework::engine
