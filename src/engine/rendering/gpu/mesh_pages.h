/// Meshes that stay as they are share a vertex array on the device with the others of their vertex layout, each in a
/// place of its own in the array's buffers, so that drawing one after another binds nothing in between.
#pragma once

#include "engine/rendering/gpu/place_runs.h"

#include <cstddef>
#include <memory>
#include <optional>

namespace sitework {
class Mesh;
}

namespace sitework::engine {

class FrameFence;

/// A vertex array and where it reads the copies from, which only pointing it elsewhere changes.
struct VertexArray {
    unsigned name = 0;
    unsigned rowsBuffer = 0; ///< 0 for nowhere yet
    std::size_t rowsOffset = 0;

    /// Makes it the device's bound vertex array, unless it is already.
    void Bind() const;
    /// Binds none. Whatever else binds a vertex array binds none again when it is done, or restores the one it found,
    /// but for what draws: a mesh refreshed for the draw that comes next leaves its own bound for it (`GpuMesh::Of`),
    /// and a draw leaves its own bound for the next. Whatever changes a vertex array binds it first.
    static void Unbind();
    /// The bound vertex array is not known: the next bind is sent, whatever was bound before.
    static void Forget();
    /// Deletes it on the device, which then binds none in its place if it was bound.
    void Delete();
};

/// One vertex array with a buffer of vertices, each stream of the layout in a block of its own, and a buffer of
/// indices that name the page's vertices. Its buffers never grow: a write into one of their places never waits for
/// the device, nor races a copy of the buffer that the device has yet to make.
class MeshPage : public std::enable_shared_from_this<MeshPage> {
public:
    struct Place {
        std::size_t firstVertex = 0;
        std::size_t vertexCount = 0;
        std::size_t firstIndex = 0;
        std::size_t indexCount = 0;
    };

    /// `streams`: which streams beside the positions the page's meshes have (`MeshPages::StreamsOf`).
    MeshPage(unsigned streams, std::size_t vertexCapacity, std::size_t indexCapacity);
    ~MeshPage();
    MeshPage(const MeshPage&) = delete;
    MeshPage& operator=(const MeshPage&) = delete;

    /// Room for a mesh of that size; none when the page has none.
    std::optional<Place> Take(std::size_t vertices, std::size_t indices);
    /// Writes the mesh's streams and indices into a place that the device does not read.
    void Fill(const Place& place, const Mesh& mesh);
    /// The place may be taken again once the device has finished every draw sent until now.
    void Give(const Place& place);
    /// The place is free now.
    void Release(const Place& place);
    /// Room for so many vertices and indices, more than it has, in new buffers that its vertex array reads from now
    /// on: each place taken keeps its number and what was written there. A place given back before may be taken
    /// again only once the device has finished the frame that copies it.
    void Grow(std::size_t vertexCapacity, std::size_t indexCapacity);
    /// No place of it is taken.
    bool Empty() const { return vertices.End() == 0 && indices.End() == 0; }
    /// Some place of it is taken and not given back: it holds a mesh.
    bool Holds() const { return held > 0; }
    std::size_t VertexCapacity() const { return vertexCapacity; }
    std::size_t IndexCapacity() const { return indexCapacity; }
    /// The vertices and indices below these have been taken at one time or another.
    std::size_t VertexEnd() const { return vertices.End(); }
    std::size_t IndexEnd() const { return indices.End(); }

    const VertexArray& Array() const { return array; }
    VertexArray& Array() { return array; }
    unsigned Streams() const { return streams; }

private:
    /// New buffers of the page's capacity, which the bound vertex array reads.
    void MakeBuffers();
    /// Where a vertex stream's block starts in the vertex buffer; past the last stream, the buffer's size.
    std::size_t BlockOf(std::size_t stream) const;

    unsigned streams;
    int device;
    VertexArray array;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    std::size_t vertexCapacity = 0;
    std::size_t indexCapacity = 0;
    PlaceRuns vertices;
    PlaceRuns indices;
    /// The places taken and not given back.
    std::size_t held = 0;
};

/// The pages of the current device.
class MeshPages {
public:
    /// Which streams beside the positions the mesh has, a bit each: normals, tangents, colours, the UV channels.
    static unsigned StreamsOf(const Mesh& mesh);
    /// A place for the mesh, in a page of its layout; none for a mesh too large to share one, or with no vertices.
    static std::optional<std::pair<std::shared_ptr<MeshPage>, MeshPage::Place>> Find(const Mesh& mesh);
    /// The places given back in this frame wait for the device to finish it, which `fence` now follows; those that
    /// waited for an earlier frame that it has finished are free again. A page left with no place taken goes, with
    /// its device memory, unless it is the newest of its layout, which new meshes fill once the others are full.
    static void EndFrame(const FrameFence& fence);
    /// Some place given back waits for the device to finish a frame.
    static bool AnyWaiting();
};

} // namespace sitework::engine
