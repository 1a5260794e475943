/// Draws canvas draw lists: one draw call for each batch, with its texture, clip and mask. A list that is drawn again
/// in the frame after it was first drawn is kept on the device for as long as it is drawn in every frame.
#pragma once

#include "engine/rendering/frame_uniforms.h"
#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/mesh_pages.h"
#include "engine/rendering/gpu/stream_buffer.h"
#include "engine/rendering/gpu/vertex_layout.h"
#include "engine_api/rendering/material_property_block.h"

#include <memory>
#include <vector>

namespace sitework {
class Material;
}

namespace sitework::engine {

class DrawSubmitter;
struct CanvasDrawList;

class CanvasDrawer {
public:
    CanvasDrawer();
    ~CanvasDrawer();
    CanvasDrawer(const CanvasDrawer&) = delete;
    CanvasDrawer& operator=(const CanvasDrawer&) = delete;

    /// `placement` takes the list's space to that of `frame.viewProjection`.
    void Draw(const std::shared_ptr<const CanvasDrawList>& list, const Matrix4x4& placement, const FrameUniforms& frame,
              DrawSubmitter& submitter);
    /// The frame's writes to the device are all sent, before `fence`. What was kept on the device and not drawn in it
    /// is let go.
    void EndFrame(const FrameFence& fence);

    /// How many lists are kept on the device.
    std::size_t KeptLists() const { return kept.size(); }

private:
    /// A list's vertices and indices, and the placement it was last drawn at: in the storage that the kept lists
    /// share where the device draws from a given vertex and copy, else in storage of its own.
    struct Kept {
        std::weak_ptr<const CanvasDrawList> list;
        const CanvasDrawList* key = nullptr;
        VertexArray vertexArray;
        unsigned vertexBuffer = 0; ///< The placement, then the vertices.
        unsigned indexBuffer = 0;
        /// Its places in the shared storage: the first vertex, the first index and the placement's.
        std::size_t firstVertex = 0;
        std::size_t firstIndex = 0;
        std::size_t copy = 0;
        InstanceData instance;
        bool drawn = false;
    };

    /// The vertices, indices and placements of the kept lists, read by one vertex array: kept lists drawn one after
    /// another bind nothing between. A list keeps its places for as long as it is kept. New places are only ever
    /// taken past the last, where no draw sent reads, and once there is no room the storage is made anew for the
    /// lists still kept, which the draws already sent leave to the old.
    struct SharedKept {
        VertexArray array;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        unsigned instanceBuffer = 0;
        /// Room and the places taken, in vertices, indices and placements.
        std::size_t vertexRoom = 0;
        std::size_t indexRoom = 0;
        std::size_t copyRoom = 0;
        std::size_t vertexEnd = 0;
        std::size_t indexEnd = 0;
        std::size_t copyEnd = 0;
    };

    /// Where a list sent is drawn from: its indices' first byte in the bound index buffer, and the vertex and the
    /// placement that the vertex array's first ones stand for.
    struct Sent {
        std::size_t indexAt = 0;
        std::size_t firstVertex = 0;
        std::size_t firstCopy = 0;
    };

    /// Binds a vertex array that reads the list and its placement, sending what the device lacks.
    Sent Send(const std::shared_ptr<const CanvasDrawList>& list, const InstanceData& instance);
    Kept* Find(const CanvasDrawList& list);
    void Release(Kept& entry);
    /// Gives a list that is kept from now on its places in the shared storage, made anew when it has no room.
    void Share(Kept& entry, const CanvasDrawList& list);
    /// Writes the list and its placement at the end of the shared storage.
    void Append(Kept& entry, const CanvasDrawList& list);

    std::vector<Kept> kept;
    SharedKept shared;
    /// The lists drawn from the streams in this frame and the last one.
    std::vector<std::weak_ptr<const CanvasDrawList>> streamed;
    std::vector<std::weak_ptr<const CanvasDrawList>> streamedBefore;
    /// Reads the streams from their start, where the device can draw from a given vertex and copy on: it is then
    /// pointed once, and a driver reads it as it reads the kept lists' arrays, with the same draw-time programs. Else
    /// it is pointed at each list.
    VertexArray vertexArray;
    DrawElementsFromVertexAndCopy drawFromVertex = nullptr;
    // Apart, as a write that grows a buffer leaves nothing of what it held before.
    StreamBuffer vertices;
    StreamBuffer indices;
    StreamBuffer instances;
    std::shared_ptr<Material> standard;
    /// The batch's own values, refilled for each.
    MaterialPropertyBlock values;
    /// The last alpha page drawn in this frame, left bound for the batches that read none.
    std::shared_ptr<Texture> lastAlphaPage;
};

} // namespace sitework::engine
