/// A mesh's buffers on the graphics device, refreshed when the mesh has changed since they were filled. A mesh that
/// stays as it is takes a place in a page that it shares with others of its vertex layout, unless it is too large; a
/// mesh that changes from one frame to the next is written into streamed buffers instead, which need no new storage
/// each time.
#pragma once

#include "engine/rendering/gpu/mesh_pages.h"
#include "engine/rendering/gpu/stream_buffer.h"
#include "engine_api/rendering/gpu_copy.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace sitework {
class Mesh;
}

namespace sitework::engine {

/// Where the meshes that change every frame are written: what is written holds for the frame it was written in.
struct MeshStreams {
    MeshStreams();

    /// The frame's writes are all sent.
    void EndFrame(const FrameFence& fence);

    StreamBuffer vertices;
    StreamBuffer indices;
    std::int64_t frame = 0;
    std::vector<std::byte> staging;
};

class GpuMesh final : public GpuCopy::Resource {
public:
    GpuMesh();
    ~GpuMesh() override;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    /// The mesh's counterpart, made or refreshed now. Needs a current device.
    static GpuMesh& Of(const Mesh& mesh, MeshStreams& streams);
    /// The counterpart made now, unless it holds the mesh as it is. Needs a current device.
    static void Send(const Mesh& mesh);

    /// Binds the vertex array, unless it is bound already, with the copies' stream at `instanceOffset` bytes into
    /// `instanceBuffer`; the stream is pointed at again only when it was pointed elsewhere.
    void Bind(unsigned instanceBuffer, std::size_t instanceOffset) const;
    /// Where the mesh's indices start in the index buffer that the vertex array holds, in bytes.
    std::size_t IndexBase() const { return page ? place.firstIndex * sizeof(int) : indexBase; }

private:
    void Upload(const Mesh& mesh);
    /// Fills the buffers of its own from the mesh's streams.
    void Place(const Mesh& mesh);
    /// The vertex array and buffers of its own, made when first needed.
    void Own();
    /// Lets go of the vertex array and buffers of its own; the device keeps them for the draws already sent.
    void Disown();
    /// Leaves its place in the page, for the page to give to another once the device no longer reads it.
    void LeavePage();
    void Stream(const Mesh& mesh, MeshStreams& streams);
    /// What was streamed is still there to draw.
    bool StreamedHolds(const MeshStreams& streams) const;

    int device = 0;
    unsigned revision = 0;
    std::shared_ptr<MeshPage> page;
    MeshPage::Place place;
    mutable VertexArray ownArray;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    std::size_t indexBase = 0;
    /// The frame of the last upload, streamed or not, and of the last draw (none yet: not the upload's either).
    std::int64_t uploadedFrame = -2;
    std::int64_t drawnFrame = -1;
    bool streamed = false;
    unsigned vertexGeneration = 0;
    unsigned indexGeneration = 0;
};

} // namespace sitework::engine
