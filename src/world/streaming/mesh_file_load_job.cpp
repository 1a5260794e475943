// Reads and decodes one baked mesh document of the streaming assets on a worker thread, so that the main thread only
// has to make the engine mesh from it.
#include "world/streaming/mesh_file_load_job.h"

#include "data/mesh_format/mesh_document_loader.h"
#include "engine_api/system/log.h"

namespace sitework {

void MeshFileLoadJob::Execute() {
    const std::string& name = Argument<std::string>();
    try {
        data = MeshDocumentLoader::Load(name);
    } catch (const std::exception& error) {
        Log::Error("The mesh {} is damaged: {}", name, error.what());
    }
}

} // namespace sitework
