/// The kinds of small props that the instanced renderer knows: one content file, loaded at the start of play. A single
/// kind is drawn one prop to an instance, a group kind as props that stand together; each names its mesh and the
/// render kind whose material and camera event it takes.
#pragma once

#include "engine_api/math/vector2.h"
#include "engine_api/resources/asset.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sitework {

template <class T>
class FieldTable;
class Material;
class Mesh;

/// A piece of a prop's crown that the camera keeps out of: an upright cone frustum about the prop's axis, from the
/// first of `heights` to the second (m over its foot), its radius the first of `radii` at the bottom, the second at
/// the top, in the prop's own metres.
struct InstancedCrownPart {
    static void DescribeFields(FieldTable<InstancedCrownPart>& fields);

    Vector2 heights;
    Vector2 radii;
};

/// How one kind of single prop is drawn.
struct InstancedPropKind {
    static void DescribeFields(FieldTable<InstancedPropKind>& fields);

    std::int32_t kind = 0;
    std::vector<std::shared_ptr<Mesh>> meshes; ///< The first is drawn.
    std::vector<std::int32_t> assetKinds;      ///< Render kinds; the first gives material and camera event.
    /// What of the prop the camera keeps out of though a machine passes it, such as a tree's crown; none for most.
    std::vector<InstancedCrownPart> cameraCrown;
    // Filled at load.
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::int32_t> cameraEvents;
};

/// How one kind of grouped prop is drawn.
struct InstancedGroupKind {
    static void DescribeFields(FieldTable<InstancedGroupKind>& fields);

    std::int32_t kind = 0;
    std::shared_ptr<Mesh> mesh;
    std::int32_t assetKind = 0;
    // Filled at load.
    std::shared_ptr<Material> material;
    std::int32_t cameraEvent = 0;
};

class InstancedPropSettings final : public Asset {
public:
    static void DescribeFields(FieldTable<InstancedPropSettings>& fields);

    std::vector<InstancedPropKind> singleKinds;
    std::vector<InstancedGroupKind> groupKinds;
};

} // namespace sitework
