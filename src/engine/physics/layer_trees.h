/// The colliders of their own (static ones and triggers) of each layer in a bounds tree of that layer's, beside the
/// broad phase, and how many colliders of bodies each layer holds. A ray that looks only at layers that no body's
/// collider lies on can meet nothing but what these trees hold, and searches them without walking past every moving
/// body of the world: the rays toward lights and crossings, through a town full of cars.
#pragma once

#include "engine/physics/ray_walk.h"
#include "engine_api/physics/layer_mask.h"

#include <btBulletDynamicsCommon.h>

#include <array>

namespace sitework::engine {

class LayerTrees {
public:
    /// Where an object of its own stands in its layer's tree.
    struct Entry {
        btDbvtNode* leaf = nullptr;
        int layer = -1;
    };

    LayerTrees() = default;
    LayerTrees(const LayerTrees&) = delete;
    LayerTrees& operator=(const LayerTrees&) = delete;

    /// Puts the object, which stands in the world's broad phase, in the layer's tree, or follows it to the bounds it
    /// has there now. A trigger that a body carries is placed once it no longer does: while a body holds a collider
    /// on a layer, that layer's tree is not searched.
    void Place(Entry& entry, btCollisionObject& object, int layer);
    void Remove(Entry& entry);
    /// Counts a collider of a body on `wanted` (-1: none) instead of on `counted`, which it then holds.
    void CountBodyCollider(int& counted, int wanted);

    /// Whether no body holds a collider on any of the layers, so that the trees hold all that a query of them sees.
    bool HoldAll(LayerMask layers) const;
    /// A ray through the trees of the layers, as the world's ray test walks its broad phase: every object whose
    /// bounds the ray passes is offered to the callback, and tested as `test` says.
    void RayTest(LayerMask layers, const btVector3& from, const btVector3& to,
                 btCollisionWorld::RayResultCallback& callback, ShapeTest test = ShapeTest::Solver) const;

private:
    std::array<btDbvt, kLayerCount> trees;
    std::array<int, kLayerCount> bodyColliders{};
    mutable btAlignedObjectArray<const btDbvtNode*> stack;
};

} // namespace sitework::engine
