// A buffer for data written afresh each frame: writes go one after another, mapped without waiting for the device,
// and the buffer starts over only where the device has finished reading.
#include "engine/rendering/gpu/stream_buffer.h"

#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/gpu_device.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace sitework::engine {

namespace {

/// Room for several frames' writes, so that starting over rarely finds the device still at work.
constexpr std::size_t kFramesOfRoom = 4;
constexpr std::size_t kSmallestCapacity = 64 * 1024;
/// A fence that does not signal within this long is given up: the device has gone.
constexpr GLuint64 kLongestWaitNanoseconds = 1'000'000'000;
/// The unfinished frames whose fences are kept. A device further behind lets the oldest go: a later frame's fence,
/// once passed, says the same of them.
constexpr std::size_t kFencesKept = 4;

/// The buffer that the uniform target's binding holds, and on which device. Only the streams of uniforms bind that
/// target (a range of one that is bound for a block binds it there too), so it holds the one that last wrote.
struct UniformBinding {
    int device = 0;
    unsigned buffer = 0;
};
UniformBinding boundUniforms;

bool Passed(void* sync) {
    GLint status = GL_UNSIGNALED;
    glGetSynciv(static_cast<GLsync>(sync), GL_SYNC_STATUS, 1, nullptr, &status);
    return status == GL_SIGNALED;
}

std::size_t RoundUp(std::size_t value, std::size_t multiple) {
    return (value + multiple - 1) / multiple * multiple;
}

} // namespace

void WriteUnread(unsigned target, std::size_t offset, std::span<const std::byte> bytes) {
    void* place = glMapBufferRange(target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes.size()),
                                   GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (place) {
        std::memcpy(place, bytes.data(), bytes.size());
        glUnmapBuffer(target);
    } else {
        glBufferSubData(target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes.size()), bytes.data());
    }
    GpuDevice::CountUpload();
}

FrameFence::~FrameFence() {
    for (const Pending& frame : pending) {
        glDeleteSync(static_cast<GLsync>(frame.sync));
    }
}

void FrameFence::Renew() {
    // The device finishes the frames in order: the first that it has not finished ends the look.
    auto unfinished = pending.begin();
    for (; unfinished != pending.end() && Passed(unfinished->sync); ++unfinished) {
        done = unfinished->frame;
        glDeleteSync(static_cast<GLsync>(unfinished->sync));
    }
    pending.erase(pending.begin(), unfinished);
    if (pending.size() >= kFencesKept) {
        glDeleteSync(static_cast<GLsync>(pending.front().sync));
        pending.erase(pending.begin());
    }
    pending.push_back({glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0), ++sent});
}

void FrameFence::Wait() const {
    if (!pending.empty()) {
        glClientWaitSync(static_cast<GLsync>(pending.back().sync), GL_SYNC_FLUSH_COMMANDS_BIT, kLongestWaitNanoseconds);
    }
}

StreamBuffer::StreamBuffer(unsigned target, std::size_t alignment)
    : target(target), alignment(std::max<std::size_t>(alignment, 4)) {
    glGenBuffers(1, &buffer);
}

StreamBuffer::~StreamBuffer() {
    glDeleteBuffers(1, &buffer);
    if (boundUniforms.buffer == buffer) {
        boundUniforms = {};
    }
}

void StreamBuffer::Grow(std::size_t bytes) {
    capacity = std::max({kSmallestCapacity, capacity * 2, RoundUp(bytes, alignment) * kFramesOfRoom});
    // Fresh storage: the draws already sent keep the old one as long as they need it.
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    ++generation;
    head = 0;
    frameStart = 0;
    wrapped = false;
}

std::size_t StreamBuffer::Write(std::span<const std::byte> bytes) {
    const bool uniforms = target == GL_UNIFORM_BUFFER;
    if (!uniforms || boundUniforms.device != GpuDevice::Current() || boundUniforms.buffer != buffer) {
        glBindBuffer(target, buffer);
        GpuDevice::CountChange();
        if (uniforms) {
            boundUniforms = {GpuDevice::Current(), buffer};
        }
    }
    if (bytes.empty()) {
        return 0;
    }
    std::size_t start = RoundUp(head, alignment);
    // Up to the end of the buffer, or, once this frame has started over, up to its own first write.
    const std::size_t limit = wrapped ? frameStart : capacity;
    if (start + bytes.size() > limit) {
        if (!wrapped && bytes.size() <= frameStart) {
            // The beginning was last written by earlier frames, all of them sent before the last frame's fence.
            if (lastFrameDone) {
                lastFrameDone->Wait();
            }
            wrapped = true;
            start = 0;
        } else {
            Grow(bytes.size());
            start = 0;
        }
    }
    WriteUnread(target, start, bytes);
    head = start + bytes.size();
    return start;
}

void StreamBuffer::CopyOut(std::size_t at, unsigned into, std::size_t offset, std::size_t size) const {
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    glBindBuffer(GL_COPY_WRITE_BUFFER, into);
    glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(at),
                        static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size));
    GpuDevice::CountChange();
}

void StreamBuffer::EndFrame(const FrameFence& fence) {
    if (head == frameStart && !wrapped) {
        return; // nothing written: the last fence still stands for every write
    }
    lastFrameDone = &fence;
    frameStart = head;
    wrapped = false;
}

} // namespace sitework::engine
