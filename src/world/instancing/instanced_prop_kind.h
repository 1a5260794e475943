/// How one kind of single prop is drawn: its mesh and the render kind whose material and camera event it takes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace sitework {

template <class T>
class FieldTable;
class Material;
class Mesh;

struct InstancedPropKind {
    static void DescribeFields(FieldTable<InstancedPropKind>& fields);

    std::int32_t kind = 0;
    std::vector<std::shared_ptr<Mesh>> meshes; ///< The first is drawn.
    std::vector<std::int32_t> assetKinds;      ///< Render kinds; the first gives material and camera event.
    // Filled at load.
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::int32_t> cameraEvents;
};

} // namespace sitework
