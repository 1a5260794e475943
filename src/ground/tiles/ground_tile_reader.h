/// The unpacked content of a tile file, read from the front: the layers of a stack read their records from it in turn.
#pragma once

#include "foundation/io/bytes.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>

namespace sitework {

class GroundTileReader {
public:
    explicit GroundTileReader(Bytes content) : content(std::move(content)) {}

    /// Unpacks a gzip tile file. Throws `IoError` when it cannot be read and `FormatError` when it is damaged or cut.
    static std::unique_ptr<GroundTileReader> Open(const std::filesystem::path& path);
    /// The same for tile data already in memory.
    static std::unique_ptr<GroundTileReader> FromPacked(ByteSpan packed);

    /// False at the end.
    bool ReadByte(std::uint8_t& value);
    /// Fills as much of `buffer` as is left and returns how much that was.
    std::size_t Read(std::span<std::uint8_t> buffer);

    std::size_t Remaining() const { return content.size() - position; }

private:
    Bytes content;
    std::size_t position = 0;
};

} // namespace sitework
