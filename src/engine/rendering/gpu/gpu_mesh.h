/// A mesh's buffers on the graphics device, refreshed when the mesh has changed since they were filled. A mesh that
/// stays as it is takes a place in a page that it shares with others of its vertex layout, unless it is too large; a
/// mesh that changes from one frame to the next is written into streamed buffers instead, which need no new storage
/// each time. A mesh that changes in part keeps buffers of its own, with room for each of its parts (a vertex stream,
/// or the indices), and only what changed is sent: a part that changes little is written where it changed, one that
/// changes whole in every frame is streamed, and one that stays is not sent again.
#pragma once

#include "engine/rendering/gpu/mesh_pages.h"
#include "engine/rendering/gpu/stream_buffer.h"
#include "engine_api/rendering/gpu_copy.h"
#include "engine_api/rendering/mesh.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace sitework::engine {

class GpuMesh;

/// Where the meshes that change every frame are written: what is written holds for the frame it was written in.
struct MeshStreams {
    MeshStreams();

    /// The frame's writes are all sent.
    void EndFrame(const FrameFence& fence);

    StreamBuffer vertices;
    StreamBuffer indices;
    std::int64_t frame = 0;
    std::vector<std::byte> staging;
    /// What `GpuMesh::SendAhead` writes, and for which meshes.
    std::vector<std::byte> ahead;
    std::vector<GpuMesh*> sending;
};

class GpuMesh final : public GpuCopy::Resource {
public:
    GpuMesh();
    ~GpuMesh() override;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    /// A kept mesh that stays unchanged for so many frames takes a place in a page again.
    static constexpr std::int64_t kQuietFrames = 30;

    /// The mesh's counterpart, made or refreshed now, for a draw that binds it next: a vertex array of its own that
    /// the refresh wrote stays bound for that draw. Needs a current device.
    static GpuMesh& Of(const Mesh& mesh, MeshStreams& streams);
    /// The counterpart made now, unless it holds the mesh as it is. Needs a current device.
    static void Send(const Mesh& mesh);
    /// Sends in one write for all what the refreshes of the meshes, those that changed since their counterparts were
    /// filled, would each write at their draws: the parts that they draw from the streams or copy into buffers of
    /// their own. Each draw that follows in the frame, of a mesh unchanged since, then points its vertex array at its
    /// own, bound for the draw as it is, with no write of its own. Needs a current device.
    static void SendAhead(std::span<const Mesh* const> meshes, MeshStreams& streams);

    /// The vertex array that the mesh's counterpart on the current device draws from as it stands, 0 while it has
    /// none there. Draws that follow one another from the same array bind nothing between them.
    static unsigned ArrayOf(const Mesh& mesh);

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
    /// Some part of it is drawn from the frame's streams.
    bool DrawsFromStreams() const { return std::ranges::find(held, Held::Streamed) != held.end(); }

    /// Where a part of the mesh is: in the buffers of its own (a kept mesh's in its block there), or in the frame's
    /// streams.
    enum class Held : std::uint8_t { Nowhere, Own, Streamed };
    static constexpr std::size_t kParts = MeshChanges::kStreams + 1;
    static constexpr std::size_t kIndexPart = MeshChanges::kStreams;
    /// Whether a mesh that `changes` made from the copy is better kept, and sent in part from now on: one that changes
    /// in every draw when some part of it stays, one that changes now and then when at most half of it changed.
    static bool SentInPart(const Mesh& mesh, const MeshChanges& changes, bool changesEachDraw);
    /// Kept, with buffers that have room for the mesh's layout and size.
    bool KeepsRoomFor(const Mesh& mesh) const;
    /// Gives the buffers of its own new storage, with room for the mesh (twice the room it had when it outgrew it),
    /// holding no part yet.
    void Keep(const Mesh& mesh);
    /// How a part goes to the device as a kept mesh is refreshed.
    enum class Sending : std::uint8_t { Nothing, Changed, Whole, Streamed };
    /// Bytes of a refresh's write, and where they go in a buffer of its own (none: drawn from the streams).
    struct Staged {
        std::size_t part = 0;
        std::size_t from = 0;
        std::size_t size = 0;
        std::optional<std::size_t> into;
    };
    struct Refreshing {
        std::array<Staged, kParts> parts{};
        std::size_t count = 0;
        Sending indices = Sending::Nothing;
    };
    /// A refresh whose write `SendAhead` made: of the mesh as it was at revision `from` to revision `to`, its parts at
    /// `base` bytes into the streams' vertices, of that generation, in that frame (-1: none).
    struct Ahead {
        Refreshing refreshing;
        unsigned from = 0;
        unsigned to = 0;
        std::size_t base = 0;
        unsigned generation = 0;
        std::int64_t frame = -1;
    };

    /// Likely to change in every draw, from when it changed last.
    bool ChangesEachDraw(const MeshStreams& streams) const;
    /// What of a kept mesh `changes` sends, staged at the end of `staged`: the parts that changed, or that are not in
    /// its own buffers.
    Refreshing Stage(const Mesh& mesh, const MeshChanges& changes, bool changesEachDraw,
                     std::vector<std::byte>& staged) const;
    /// The mesh as it is now was sent ahead, and its write still holds.
    bool SentAhead(const Mesh& mesh, const MeshStreams& streams) const;
    /// Sends the parts of a kept mesh that `changes` changed, or that are not in its own buffers.
    void Refresh(const Mesh& mesh, const MeshChanges& changes, MeshStreams& streams, bool changesEachDraw);
    /// Where a vertex stream's block starts in the buffer of its own.
    std::size_t BlockOf(std::size_t stream) const;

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
    /// For a kept mesh: its layout (`MeshPages::StreamsOf`) and the room of its buffers.
    bool kept = false;
    unsigned keptStreams = 0;
    std::size_t vertexRoom = 0;
    std::size_t indexRoom = 0;
    /// Where its parts are: all in its own buffers when placed there, all in the streams when streamed whole, in
    /// neither when it is in a page, and each where it was last sent when kept.
    std::array<Held, kParts> held{};
    unsigned vertexGeneration = 0;
    unsigned indexGeneration = 0;
    Ahead ahead;
};

} // namespace sitework::engine
