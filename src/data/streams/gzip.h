/// The gzip format.
#pragma once

#include "foundation/io/bytes.h"

namespace sitework {

class Gzip {
public:
    /// Far above any of the game's files, and low enough that a hostile one cannot exhaust the memory.
    static constexpr std::size_t kDefaultSizeLimit = 64 << 20;

    static Bytes Compress(ByteSpan bytes);

    /// Throws a `FormatError` when the data is damaged, cut short, or unpacks to more than the limit.
    static Bytes Decompress(ByteSpan bytes, std::size_t sizeLimit = kDefaultSizeLimit);
};

} // namespace sitework
