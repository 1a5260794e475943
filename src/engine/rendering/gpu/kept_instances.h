/// The copies that each camera's pass of a frame draws, kept on the device from one frame to the next. A batch whose
/// copies the device got in the frame before keeps its place there, and only the copies that changed since are sent:
/// written into the frame's stream, in one write for the pass, and copied into place on the device, after the draws
/// already sent that read the place. What stands still costs nothing after its first frame.
#pragma once

#include "engine/rendering/gpu/place_runs.h"
#include "engine/rendering/gpu/stream_buffer.h"
#include "engine/rendering/gpu/vertex_layout.h"
#include "engine_api/rendering/mesh.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sitework::engine {

class DrawList;

class KeptInstances {
public:
    /// As many passes of a frame as keep their copies: the screen's cameras and the faces of a cube. Passes beyond
    /// them write theirs into the frame's stream whole.
    static constexpr std::size_t kPasses = 8;

    /// `stream`, which outlives it, takes what is sent.
    explicit KeptInstances(StreamBuffer& stream);
    ~KeptInstances();
    KeptInstances(const KeptInstances&) = delete;
    KeptInstances& operator=(const KeptInstances&) = delete;

    /// The next pass of the frame: `copies` holds the copies of the lists' batches (`DrawList::Build`). Afterwards
    /// the device holds them, where `Buffer` and `FirstCopy` say.
    void Place(std::span<const InstanceData> copies, std::span<const DrawList* const> lists);
    /// A copy drawn at once, in the middle of a pass, sent through `staging` unless the device holds it already: where
    /// it stands in `KeptBuffer`, counted in copies. Each of a frame's has a place of its own, the same in every frame.
    std::uint32_t PlaceAtOnce(const InstanceData& copy, StreamBuffer& staging);
    /// The frame's passes are all sent: the next frame's first pass takes the place of this one's.
    void EndFrame() {
        pass = 0;
        atOnce = 0;
    }

    /// The buffer that holds the last placed pass's copies.
    unsigned Buffer() const { return streamed ? stream.Name() : buffer; }
    /// The buffer that holds the copies drawn at once.
    unsigned KeptBuffer() const { return buffer; }
    /// Where, counted in copies, the copies of the batch that starts at `firstInstance` of the pass's copies begin in
    /// `Buffer`.
    std::uint32_t FirstCopy(std::uint32_t firstInstance) const {
        return streamed ? streamedFirst + firstInstance : placeOf[firstInstance];
    }

private:
    /// A batch's copies in a pass's block; `key` tells the batch from the others of its pass across frames, `loose`
    /// the same but for its mesh.
    struct Run {
        std::uint64_t key = 0;
        std::uint64_t loose = 0;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        std::uint32_t from = 0; ///< where the batch's copies start among the pass's, as it is placed
    };
    /// A pass's block of the kept buffer, and what it held after its last frame.
    struct Block {
        std::uint32_t base = 0;
        std::uint32_t capacity = 0;
        bool holds = false;    ///< `runs` and the copies of `mirror` in the block are what the device holds
        std::vector<Run> runs; ///< by key
    };
    /// Forgets what the device held once it is another.
    void Follow();
    /// Lists the batches of the pass as runs in `runs`, by key; returns how many copies they hold.
    std::uint32_t CollectRuns(std::span<const DrawList* const> lists);
    /// Gives the runs that the block held, by key or else by what they draw with, the places they had, noting them in
    /// `keptPlace`.
    void KeepHeldPlaces(Block& block);
    /// Writes the copies into the mirror at their runs' places, noting in `changed` what the device does not hold.
    void CopyIntoMirror(std::span<const InstanceData> copies, const Block& block);
    /// Gives the pass's block room for `count` copies: every block is laid out again in new storage, none holding
    /// anything.
    void Grow(std::size_t pass, std::uint32_t count);
    /// Places every batch anew, one after another from the block's start.
    void PlaceAll(std::span<Run> runs) const;
    /// Places the runs that kept no place in the free room of the block, first fit; false where one does not fit.
    bool PlaceNew(std::span<Run> runs, std::span<const std::uint8_t> kept, std::uint32_t capacity);
    /// Sends the changed ranges of the mirror, counted in copies, from `through` into the buffer.
    void Send(std::vector<ElementRange>& ranges, StreamBuffer& through);

    StreamBuffer& stream;
    unsigned buffer = 0;
    /// Where every copy in `buffer` stands.
    std::vector<InstanceData> mirror;
    std::array<Block, kPasses> blocks{};
    std::size_t pass = 0;
    /// Places for the copies drawn at once in a frame, after the blocks: a frame that draws more takes them again
    /// from the first, which the device fills after the draws sent before have read it.
    static constexpr std::uint32_t kAtOnce = 64;
    std::uint32_t atOnceBase = 0;
    std::uint32_t atOnce = 0;                       ///< taken this frame
    std::array<std::uint8_t, kAtOnce> atOnceHeld{}; ///< by place: its copy in `mirror` is what the device holds
    int device = 0;

    // The last placed pass.
    bool streamed = false;
    std::uint32_t streamedFirst = 0;
    std::vector<std::uint32_t> placeOf; ///< by the batch's first copy in the pass

    // Kept for their memory.
    std::vector<Run> runs;
    std::vector<std::uint8_t> keptPlace; ///< by run: it keeps the place that the block held it at
    std::vector<std::uint8_t> heldTaken; ///< by the block's held run: a run of the pass keeps its place
    std::vector<ElementRange> changed;
    std::vector<ElementRange> taken; ///< the places that the runs keeping theirs hold, in order
    PlaceRuns room;
    std::vector<std::byte> staged;
};

} // namespace sitework::engine
