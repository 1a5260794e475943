/// Reads and decodes one baked mesh document of the streaming assets on a worker thread, so that the main thread
/// only has to make the engine mesh from it.
#pragma once

#include "data/mesh_format/mesh_data.h"
#include "foundation/jobs/worker_job.h"

#include <atomic>
#include <optional>
#include <string>

namespace sitework {

class MeshFileLoadJob final : public WorkerJob {
public:
    MeshFileLoadJob(std::string fileName, Callback completed) : WorkerJob(std::move(fileName), std::move(completed)) {}

    void Execute() override;

    /// None when the file is missing or damaged (which is logged).
    std::optional<MeshData> data;
    /// Set on the main thread by the completion callback.
    bool delivered = false;
};

} // namespace sitework
