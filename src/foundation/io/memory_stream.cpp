// A stream over bytes that it owns.
#include "foundation/io/memory_stream.h"

#include <algorithm>

namespace sitework {

// Copies between the caller's buffer and the owned bytes, moving the position on by the amount
// copied. Reading stops at the end, while writing overwrites what is there and grows the contents
// as needed.
std::size_t MemoryStream::Read(std::span<std::uint8_t> buffer) {
    const std::size_t count = std::min(buffer.size(), Remaining());
    if (count > 0) {
        std::copy_n(&contents[position], count, buffer.data());
        position += count;
    }
    return count;
}

void MemoryStream::Write(ByteSpan bytes) {
    // With 4 bytes held and the position at 6, writing 3 gives 9 bytes; bytes 4 and 5 become zero.
    contents.resize(std::max(contents.size(), position + bytes.size()));
    std::copy(bytes.begin(), bytes.end(), contents.data() + position);
    position += bytes.size();
}

} // namespace sitework
