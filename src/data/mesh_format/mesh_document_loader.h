/// Reads the mesh of a mesh document among the streaming assets, away from the main thread if need be: the mesh
/// data is decoded here, and the main thread makes the engine mesh from it with `MeshSerializer::CreateMesh`.
#pragma once

#include "data/mesh_format/mesh_data.h"

#include <optional>
#include <string_view>

namespace sitework {

class MeshDocumentLoader {
public:
    /// None when the document is missing or holds no mesh. Throws a `FormatError` when it is damaged. Any thread.
    static std::optional<MeshData> Load(std::string_view name);
};

} // namespace sitework
