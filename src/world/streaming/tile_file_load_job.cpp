// Reads one gzip-packed tile file of the streaming assets on a worker thread and unpacks it into a buffer of its own,
// for its completion callback to take on the main thread.
#include "world/streaming/tile_file_load_job.h"

#include "data/streams/gzip.h"
#include "engine_api/system/log.h"
#include "foundation/io/file_store.h"
#include "foundation/io/stream.h"

namespace sitework {

TileFileLoadJob::TileFileLoadJob(std::string fileName, Callback completed)
    : ExclusivePoolJob(std::move(fileName), std::move(completed)) {}

void TileFileLoadJob::Execute() {
    const std::string& name = Argument<std::string>();
    Bytes packed;
    {
        // The stream is closed at the end of this block, also when reading throws.
        const std::unique_ptr<Stream> stream = FileStore::OpenReadDirect(name);
        if (!stream) {
            return;
        }
        try {
            packed = stream->ReadToEnd();
        } catch (const std::exception& error) {
            result.failed = true;
            Log::Error("The tile file {} could not be read: {}", name, error.what());
            return;
        }
    }
    try {
        result.buffer = Gzip::Decompress(packed, kMaxUnpackedSize);
        result.byteCount = static_cast<std::int32_t>(result.buffer.size());
    } catch (const std::exception& error) {
        result.buffer.clear();
        result.byteCount = 0;
        result.failed = true;
        Log::Error("The tile file {} is damaged: {}", name, error.what());
    }
}

} // namespace sitework
