/// The colliders of their own (static ones and triggers, a body's among them) of each layer in a bounds tree of that
/// layer's, beside the broad phase, and how many solid colliders of bodies each layer holds. A ray that looks only at
/// layers that no body's solid collider lies on can meet nothing but what these trees hold, and searches them without
/// walking past every moving body of the world: the rays toward lights and crossings, through a town full of cars.
#pragma once

#include "engine/physics/ray_walk.h"
#include "engine_api/physics/layer_mask.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <vector>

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
    /// has there now: a trigger that a body carries each time it follows its body.
    void Place(Entry& entry, btCollisionObject& object, int layer);
    void Remove(Entry& entry);
    /// Counts a solid collider of a body on `wanted` (-1: none) instead of on `counted`, which it then holds.
    void CountBodyCollider(int& counted, int wanted);

    /// Whether no body holds a solid collider on any of the layers, so that the trees hold all that a query of them
    /// sees.
    bool HoldAll(LayerMask layers) const { return (layers & bodyLayers).bits == 0; }
    /// A ray through the trees of the layers, as the world's ray test walks its broad phase: every object whose
    /// bounds the ray passes is offered to the callback in the order of that walk, and tested as `test` says.
    void RayTest(LayerMask layers, const btVector3& from, const btVector3& to,
                 btCollisionWorld::RayResultCallback& callback, ShapeTest test = ShapeTest::Solver) const;

private:
    std::array<btDbvt, kLayerCount> trees;
    std::array<int, kLayerCount> bodyColliders{};
    /// The layers on which `bodyColliders` counts any.
    LayerMask bodyLayers;
    mutable btAlignedObjectArray<const btDbvtNode*> stack;
    mutable std::vector<const btDbvtNode*> leaves;
};

} // namespace sitework::engine
