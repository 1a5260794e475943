/// The gzip format.
#pragma once

#include "foundation/io/bytes.h"

namespace sitework {

class Gzip {
public:
    /// Far above any of the game's files, and low enough that a hostile one cannot exhaust the memory.
    static constexpr std::size_t kDefaultSizeLimit = 64 << 20;

    /// `level` is zlib's: 1 fastest to 9 smallest, -1 its default.
    static Bytes Compress(ByteSpan bytes, int level = -1);

    /// Throws a `FormatError` when the data is damaged, cut short, or unpacks to more than the limit.
    static Bytes Decompress(ByteSpan bytes, std::size_t sizeLimit = kDefaultSizeLimit);
};

} // namespace sitework
