// A run of bytes with a position in it.
#include "foundation/io/stream.h"

#include <fmt/format.h>

#include <algorithm>

namespace sitework {

// Builds the bounded reads and the copy on the virtual calls of a stream. A position past the end
// counts as nothing remaining, where a plain subtraction would wrap around.
std::size_t Stream::Remaining() const {
    const std::size_t length = Length();
    return length - std::min(Position(), length);
}

Bytes Stream::ReadExactly(std::size_t count) {
    const std::size_t start = Position();
    Bytes bytes(std::min(count, Remaining()));
    // The second test catches data that shrank after it was measured.
    if (bytes.size() < count || Read(bytes) < count) {
        throw FormatError(
            fmt::format("The data ends at byte {}, but {} bytes are needed from byte {}", Length(), count, start));
    }
    return bytes;
}

void StreamUtil::CopyStream(Stream& source, Stream& target) {
    constexpr std::size_t kBufferSize = 32768;
    Bytes buffer(kBufferSize);
    // 70000 bytes go over as 32768, 32768 and 4464; a count of zero ends the loop.
    while (const std::size_t count = source.Read(buffer)) {
        target.Write(ByteSpan(buffer).first(count));
    }
}

} // namespace sitework
