#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/gpu_device.h"
#include "engine/rendering/gpu/stream_buffer.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace sitework {
namespace {

class StreamBufferTest : public test::EngineTest {
protected:
    StreamBufferTest() { engine::GpuDevice::Require(); }

    /// What the buffer holds at `offset`, read back from the device.
    static std::vector<std::uint32_t> Read(const engine::StreamBuffer& stream, std::size_t offset, std::size_t count) {
        glBindBuffer(GL_ARRAY_BUFFER, stream.Name());
        std::vector<std::uint32_t> values(count);
        const void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset),
                                              static_cast<GLsizeiptr>(count * sizeof(std::uint32_t)), GL_MAP_READ_BIT);
        if (mapped) {
            std::memcpy(values.data(), mapped, count * sizeof(std::uint32_t));
            glUnmapBuffer(GL_ARRAY_BUFFER);
        }
        return values;
    }
};

// Frames of writes of several sizes, through the buffer's ends and its growth: every write of a frame still holds
// what it was given when the frame ends, and each starts at its alignment.
TEST_F(StreamBufferTest, AFramesWritesNeverOverwriteOneAnotherThroughStartingOverAndGrowing) {
    engine::FrameFence fence;
    engine::StreamBuffer stream(GL_ARRAY_BUFFER, 16);
    std::uint32_t next = 1;
    bool startedOver = false;
    std::size_t capacity = 0;
    for (int frame = 0; frame < 40; ++frame) {
        struct Written {
            std::size_t offset;
            std::vector<std::uint32_t> values;
        };
        std::vector<Written> written;
        // The frames grow, so that the last ones overflow what the first left room for.
        const int writes = 3 + frame / 4;
        for (int i = 0; i < writes; ++i) {
            std::vector<std::uint32_t> values(1000 + 700 * static_cast<std::size_t>(i % 5));
            for (std::uint32_t& value : values) {
                value = next++;
            }
            const std::size_t offset = stream.Write(std::span<const std::uint32_t>(values));
            EXPECT_EQ(offset % 16, 0u);
            if (stream.Capacity() != capacity) {
                capacity = stream.Capacity();
                written.clear(); // new storage: what was written before stays with the draws that were sent
            } else if (!written.empty() && offset < written.back().offset) {
                startedOver = true;
            }
            written.push_back({offset, std::move(values)});
        }
        for (const Written& entry : written) {
            EXPECT_EQ(Read(stream, entry.offset, entry.values.size()), entry.values) << "frame " << frame;
        }
        fence.Renew();
        stream.EndFrame(fence);
    }
    EXPECT_TRUE(startedOver) << "the writes reached the end of the buffer and went on from its beginning";
    EXPECT_GT(stream.Capacity(), 64u * 1024u) << "and it grew for the larger frames";
}

// Uniform streams are the only buffers bound to their target: a stream that writes again after its own write binds
// nothing, and one written after another, or made after another went, binds its own.
TEST_F(StreamBufferTest, UniformStreamsWrittenInTurnEachHoldTheirOwnAndBindOnlyWhenAnotherWasBound) {
    std::vector<std::uint32_t> next{1, 2, 3, 4};
    const auto write = [&](engine::StreamBuffer& stream) {
        for (std::uint32_t& value : next) {
            value += 4;
        }
        const int before = engine::GpuDevice::stateChanges;
        const std::size_t offset = stream.Write(std::span<const std::uint32_t>(next));
        EXPECT_EQ(Read(stream, offset, next.size()), next);
        return engine::GpuDevice::stateChanges - before;
    };
    engine::StreamBuffer first(GL_UNIFORM_BUFFER, 256);
    {
        engine::StreamBuffer second(GL_UNIFORM_BUFFER, 256);
        EXPECT_EQ(write(first), 1);
        EXPECT_EQ(write(first), 0) << "bound already";
        EXPECT_EQ(write(second), 1);
        EXPECT_EQ(write(first), 1) << "bound again after the other";
        EXPECT_EQ(write(second), 1);
    }
    engine::StreamBuffer third(GL_UNIFORM_BUFFER, 256);
    EXPECT_EQ(write(third), 1) << "made after the bound one went, which may have had its name";
    EXPECT_EQ(write(first), 1);
}

} // namespace
} // namespace sitework
