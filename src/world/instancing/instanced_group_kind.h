/// How one kind of grouped prop is drawn: its mesh and the render kind whose material and camera event it takes.
#pragma once

#include <cstdint>
#include <memory>

namespace sitework {

template <class T>
class FieldTable;
class Material;
class Mesh;

struct InstancedGroupKind {
    static void DescribeFields(FieldTable<InstancedGroupKind>& fields);

    std::int32_t kind = 0;
    std::shared_ptr<Mesh> mesh;
    std::int32_t assetKind = 0;
    // Filled at load.
    std::shared_ptr<Material> material;
    std::int32_t cameraEvent = 0;
};

} // namespace sitework
