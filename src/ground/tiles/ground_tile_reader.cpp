// The unpacked content of a tile file, read from the front: the layers of a stack read their records from it in turn.
#include "ground/tiles/ground_tile_reader.h"

#include "data/streams/gzip.h"
#include "foundation/io/whole_file.h"

#include <algorithm>
#include <cstring>

namespace sitework {

std::unique_ptr<GroundTileReader> GroundTileReader::Open(const std::filesystem::path& path) {
    const Bytes packed = ReadFile(path);
    return FromPacked(packed);
}

std::unique_ptr<GroundTileReader> GroundTileReader::FromPacked(ByteSpan packed) {
    return std::make_unique<GroundTileReader>(Gzip::Decompress(packed));
}

bool GroundTileReader::ReadByte(std::uint8_t& value) {
    if (position >= content.size()) {
        return false;
    }
    value = content[position++];
    return true;
}

std::size_t GroundTileReader::Read(std::span<std::uint8_t> buffer) {
    const std::size_t count = std::min(buffer.size(), Remaining());
    if (count > 0) {
        std::memcpy(buffer.data(), content.data() + position, count);
    }
    position += count;
    return count;
}

} // namespace sitework
