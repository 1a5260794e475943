/// The small props of one content cell: a combined low-detail mesh for afar, the singles drawn near the camera and
/// the groups that thin out with distance. Part of the cell's content asset.
#pragma once

#include "engine_api/math/bounds.h"
#include "world/instancing/instanced_prop_group.h"
#include "world/instancing/instanced_prop_single.h"

#include <memory>
#include <string>
#include <vector>

namespace sitework {

class BinaryReader;
class BinaryWriter;
class Mesh;

struct InstancedPropCellData {
    std::int32_t cellX = 0;
    std::int32_t cellZ = 0;
    /// The mesh file of the combined mesh in the streamed meshes' folder; none when empty.
    std::string cellMeshName;
    std::shared_ptr<Mesh> cellMesh; ///< Loaded with the cell (run-time only).
    Bounds bounds;                  ///< Of all the cell's props, in the world.
    bool enabled = true;
    std::vector<InstancedPropSingle> singles;
    std::vector<InstancedPropGroup> groups;

    void Write(BinaryWriter& writer) const;
    /// Throws a `FormatError` for counts that no cell has.
    static InstancedPropCellData Read(BinaryReader& reader);
    /// Cells, bounds, kinds, bounds and matrices of the singles, and the groups' centres, radii, kinds and matrices;
    /// meshes, flags and instance vectors take no part.
    bool Equals(const InstancedPropCellData* other) const;
};

} // namespace sitework
