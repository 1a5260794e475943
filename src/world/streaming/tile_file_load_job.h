/// Reads one gzip-packed tile file of the streaming assets on a worker thread and unpacks it into a buffer of its
/// own, for its completion callback to take on the main thread.
#pragma once

#include "foundation/jobs/worker_job.h"
#include "world/streaming/tile_file_load_result.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace sitework {

class TileFileLoadJob final : public ExclusivePoolJob {
public:
    /// Unpacked tile files are a few hundred kilobytes; anything beyond this is damaged or hostile.
    static constexpr std::size_t kMaxUnpackedSize = 16 << 20;

    TileFileLoadJob(std::string fileName, Callback completed);

    void Execute() override;

    std::int64_t tileKey = 0;
    TileFileLoadResult result;
};

} // namespace sitework
