/// A buffer for data that is written afresh every frame: instances, canvas vertices, the frame's values. Each write
/// takes the next free bytes and is mapped without waiting for the device, so that the device may go on reading what
/// earlier draws of the frame use; the buffer starts over from its beginning only once the device has finished the
/// frames that wrote there, and grows into new storage when a frame's writes do not fit beside those still in use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sitework::engine {

/// The device's fence after the latest frame's commands, one for all that the device reads of a frame: one fence a
/// frame, where a fence of each user's own would have the driver flush for each. The frames are counted, so that
/// what waits for an earlier frame learns, without waiting, when the device has finished it.
class FrameFence {
public:
    FrameFence() = default;
    ~FrameFence();
    FrameFence(const FrameFence&) = delete;
    FrameFence& operator=(const FrameFence&) = delete;

    /// Follows the commands sent until now, in place of the frame before, and notes which earlier frames the device
    /// has finished meanwhile.
    void Renew();
    /// Waits until the device has carried out every command before the fence, or it gave up on the device.
    void Wait() const;
    /// The frame that the latest renewal follows, counted from 1; 0 before the first.
    std::uint64_t Sent() const { return sent; }
    /// Every frame up to this one the device had finished by the latest renewal.
    std::uint64_t Done() const { return done; }

private:
    struct Pending {
        void* sync;
        std::uint64_t frame;
    };

    /// The frames that the device had not finished at the latest renewal, the oldest first, and the latest frame.
    std::vector<Pending> pending;
    std::uint64_t sent = 0;
    std::uint64_t done = 0;
};

/// Writes the bytes at `offset` into the buffer bound to `target`, a range that no draw sent and not yet carried out
/// reads: mapped without waiting for the device, or copied in where the driver maps nothing. One upload.
void WriteUnread(unsigned target, std::size_t offset, std::span<const std::byte> bytes);

class StreamBuffer {
public:
    /// For `target` (`GL_ARRAY_BUFFER`, `GL_ELEMENT_ARRAY_BUFFER` or `GL_UNIFORM_BUFFER`); each write starts at a
    /// multiple of `alignment` bytes.
    StreamBuffer(unsigned target, std::size_t alignment);
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    /// Copies the bytes in and leaves the buffer bound to its target. Returns where they start in it.
    std::size_t Write(std::span<const std::byte> bytes);
    template <typename T>
    std::size_t Write(std::span<const T> values) {
        return Write(std::as_bytes(values));
    }
    /// Copies `size` bytes that a write of this frame put `at` bytes into the buffer to `into` bytes into `buffer`, on
    /// the device, after the draws already sent that read there: what is written here and copied on changes a place
    /// that the device may still be reading for them, and neither the write nor the copy waits for it.
    void CopyOut(std::size_t at, unsigned buffer, std::size_t into, std::size_t size) const;
    /// The frame's writes are all sent, and `fence`, which outlives the buffer, follows them: from now on they count as
    /// the device's until it has passed the fence.
    void EndFrame(const FrameFence& fence);

    unsigned Name() const { return buffer; }
    /// Counts the times the buffer grew into new storage, which leaves nothing of what it held.
    unsigned Generation() const { return generation; }
    std::size_t Capacity() const { return capacity; }

private:
    void Grow(std::size_t bytes);

    unsigned target;
    std::size_t alignment;
    unsigned buffer = 0;
    unsigned generation = 0;
    std::size_t capacity = 0;
    std::size_t head = 0;                      ///< where the next write may start
    std::size_t frameStart = 0;                ///< where this frame's writes began
    bool wrapped = false;                      ///< this frame's writes went on from the buffer's beginning
    const FrameFence* lastFrameDone = nullptr; ///< the fence after the latest frame, which follows every write here
};

} // namespace sitework::engine
