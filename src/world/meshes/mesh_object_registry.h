/// Keeps one scene object for each run-time mesh builder, so that the world can rebuild, show, hide or remove all of
/// them at once.
#pragma once

#include "engine_api/objects/ref.h"

#include <cstdint>
#include <unordered_map>

namespace sitework {

class GameObject;
class RebuildableMesh;
class Transform;

class MeshObjectRegistry {
public:
    /// Run-time meshes are drawn on this layer.
    static constexpr int kRuntimeMeshLayer = 1;

    explicit MeshObjectRegistry(Ref<Transform> parent) : parent(parent) {}

    /// A new object named for the machine, with a mesh filter and renderer; none when the builder has one already.
    /// The builder must stay alive until `DestroyAll`.
    Ref<GameObject> GetOrCreate(RebuildableMesh& builder, std::int32_t machineId);

    /// The builder leaves the registry and its object goes; a builder calls it as it is destroyed.
    static void Remove(const RebuildableMesh& builder);
    static void RebuildAll();
    static void SetRenderersEnabled(bool value);
    static void DestroyAll();
    static std::size_t Count();

private:
    Ref<Transform> parent;
};

} // namespace sitework
