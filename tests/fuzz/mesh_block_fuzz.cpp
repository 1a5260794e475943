// Reads a mesh block and builds the mesh from it. Damage must end in a `FormatError`.
#include "data/mesh_format/mesh_serializer.h"
#include "engine_api/rendering/mesh.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sitework;
    try {
        const MeshData mesh = MeshSerializer::Read(ByteSpan(data, size));
        MeshSerializer::CreateMesh(mesh);
    } catch (const FormatError&) {
    }
    return 0;
}
