// Lets the resources read baked mesh documents, the form in which the world's scenery and far cell meshes ship.
#include "data/datafile/section_data_file.h"
#include "data/mesh_format/mesh_serializer.h"
#include "data/mesh_format/mesh_value_converter.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/resources/asset_loader.h"

namespace sitework {
namespace {

std::shared_ptr<Asset> ReadMeshDocument(const std::filesystem::path& file) {
    SectionDataFile document;
    if (!document.Open(file)) {
        throw FormatError("The mesh document cannot be opened");
    }
    if (document.Section().Count() == 0) {
        throw FormatError("The mesh document holds no mesh");
    }
    std::shared_ptr<Mesh> mesh = MeshSerializer::CreateMesh(document.Section().GetEntry(0)->GetValue<MeshData>());
    document.Close();
    return mesh;
}

} // namespace

SITEWORK_REGISTER(AssetLoader::ForFile<Mesh>(".mesh", &ReadMeshDocument));

} // namespace sitework
