// Reads the mesh of a mesh document among the streaming assets, away from the main thread if need be: the mesh data is
// decoded here, and the main thread makes the engine mesh from it with `MeshSerializer::CreateMesh`.
#include "data/mesh_format/mesh_document_loader.h"

#include "data/datafile/section_data_file.h"
#include "data/mesh_format/mesh_value_converter.h"
#include "foundation/io/file_store.h"

namespace sitework {

std::optional<MeshData> MeshDocumentLoader::Load(std::string_view name) {
    std::shared_ptr<Stream> stream = FileStore::OpenReadDirect(name);
    if (!stream) {
        return std::nullopt;
    }
    SectionDataFile document;
    document.Load(stream);
    const DataFileEntry* entry = document.Section().Count() > 0 ? document.Section().GetEntry(0) : nullptr;
    if (!entry) {
        return std::nullopt;
    }
    return entry->GetValue<MeshData>();
}

} // namespace sitework
