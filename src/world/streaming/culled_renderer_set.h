/// The renderers of one world cell with their world bounds, kept by the cell's key: the scenery and the ground meshes
/// that the cell's streamed effects draw. A loaded cell's effects take their view test from these bounds, so that a
/// mesh stays drawn while any of it lies ahead of the camera, not only its middle.
#pragma once

#include "engine_api/math/bounds.h"
#include "engine_api/math/matrix4x4.h"
#include "foundation/containers/int_point.h"

#include <cstdint>
#include <vector>

namespace sitework {

class BinaryReader;
class BinaryWriter;

/// One renderer of a cell: its world bounds, the name hash of its mesh and where its mesh is placed.
struct RendererPlacement {
    Bounds bounds;
    std::int32_t id = 0;
    Matrix4x4 matrix = Matrix4x4::Identity();

    bool operator==(const RendererPlacement&) const = default;
    void Write(BinaryWriter& writer) const;
    static RendererPlacement Read(BinaryReader& reader);
};

struct CulledRendererSet {
    IntPoint tile;
    /// Around every placement of both lists.
    Bounds bounds;
    std::vector<RendererPlacement> scenery;
    std::vector<RendererPlacement> ground;

    bool IsEmpty() const { return scenery.empty() && ground.empty(); }
    /// The placement of the mesh with that name hash, from either list; none when the cell has no such renderer.
    const RendererPlacement* Find(std::int32_t id) const;
    /// Adds the placement to a list and grows the set's bounds round it.
    void Add(std::vector<RendererPlacement>& list, const RendererPlacement& placement);

    bool Equals(const CulledRendererSet* other) const;
    void Write(BinaryWriter& writer) const;
    static CulledRendererSet Read(BinaryReader& reader);
};

} // namespace sitework
