/// A mesh's buffers on the graphics device, refreshed when the mesh has changed since they were filled.
#pragma once

#include "engine_api/rendering/gpu_copy.h"

#include <cstddef>

namespace sitework {
class Mesh;
}

namespace sitework::engine {

class GpuMesh final : public GpuCopy::Resource {
public:
    GpuMesh();
    ~GpuMesh() override;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    /// The mesh's counterpart, made or refreshed now. Needs a current device.
    static GpuMesh& Of(const Mesh& mesh);

    /// Binds the vertex array, with the copies' stream at `instanceOffset` bytes into `instanceBuffer`.
    void Bind(unsigned instanceBuffer, std::size_t instanceOffset) const;

private:
    void Upload(const Mesh& mesh);

    int device = 0;
    unsigned revision = 0;
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
};

} // namespace sitework::engine
