/// What a tile file load leaves for its completion callback: the unpacked bytes, or the mark that it failed.
#pragma once

#include "foundation/io/bytes.h"

#include <cstdint>

namespace sitework {

struct TileFileLoadResult {
    /// The job's own bytes; the callback may move them out.
    Bytes buffer;
    std::int32_t byteCount = 0;
    /// Damaged or oversized data. A missing file is no failure: it leaves no bytes.
    bool failed = false;
};

} // namespace sitework
