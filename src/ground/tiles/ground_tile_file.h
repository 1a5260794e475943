/// The tile file of a ground stack: the root's cells and the delta layers above them, written packed through a
/// temporary file and read back from a `GroundTileReader`, and the built-in default data of a tile. `GroundTile`
/// is its front; these take the layer they work on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace sitework {

struct GroundCell;
class GroundTile;
class GroundTileReader;

class GroundTileFile {
public:
    /// Bytes of a cell in the file: its height (high byte first), its two slope codes and its flags (low byte first).
    static constexpr std::size_t kCellRecordSize = 6;
    /// The built-in default data ships with the game and is read often: packed as small as zlib goes.
    static constexpr int kDefaultDataCompressionLevel = 9;

    /// The stack's content as the file holds it, before packing.
    static std::vector<std::uint8_t> EncodeStack(const GroundTile& tile);
    /// Roots only: writes the whole stack to its file, through a temporary file, so that a failed write keeps the
    /// old one. False (and logged) when it could not be written.
    static bool Save(GroundTile& tile, bool useBackup);
    /// Roots only: writes the cells as the built-in default data of the tile, packed at `kDefaultDataCompressionLevel`.
    static bool ExportDefaultData(const GroundTile& tile, const std::filesystem::path& path);
    /// Reads the layer's cells from its reader; false when the data could not be read.
    static bool ReadCells(GroundTile& tile);
    /// Reads the delta layer above from the reader, if the file holds one.
    static bool ReadChildLayer(GroundTile& tile);
    /// A load bed's root: its saved file, else its built-in data; none when it has neither.
    static std::unique_ptr<GroundTileReader> OpenContainerReader(GroundTile& tile);
    static void CloseReader(GroundTile& tile);
    /// Little-endian into the first two bytes.
    static bool WriteInt16(std::int16_t value, std::span<std::uint8_t, 2> bytes);
    /// Appends the cell's record, `kCellRecordSize` bytes.
    static void AppendCell(const GroundCell& cell, std::vector<std::uint8_t>& output);

private:
    static void FillBuffer(const GroundTile& tile, std::vector<std::uint8_t>& output);
    /// Writes the delta layers from `layer` upward.
    static void SaveLayers(const GroundTile& layer, std::vector<std::uint8_t>& output);
    static std::uint8_t FailedGroundType(const GroundTile& tile);
};

} // namespace sitework
