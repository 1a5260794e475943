// A read-only window on another stream, whose position it shares.
#include "data/streams/sub_stream.h"

#include <algorithm>

namespace sitework {

std::size_t SubStream::Read(std::span<std::uint8_t> buffer) {
    return baseStream->Read(buffer.first(std::min(buffer.size(), Remaining())));
}

void SubStream::Write(ByteSpan) {
    throw IoError("A sub-stream cannot be written");
}

Bytes SubStream::PeekBytes() {
    const std::size_t position = Position();
    Bytes bytes(kPeekSize);
    bytes.resize(Read(bytes));
    SetPosition(position);
    return bytes;
}

} // namespace sitework
