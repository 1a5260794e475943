/// The tile file of a ground stack: the root's cells and the delta layers above them, written packed through a
/// temporary file and read back from a `GroundTileReader`, and the built-in default data of a tile. `GroundTile`
/// is its front; these take the layer they work on.
#pragma once

#include "ground/tiles/ground_cell.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace sitework {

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
    static bool WriteInt16(std::int16_t value, std::span<std::uint8_t, 2> bytes) {
        const auto bits = static_cast<std::uint16_t>(value);
        bytes[0] = static_cast<std::uint8_t>(bits & 0xFF);
        bytes[1] = static_cast<std::uint8_t>(bits >> 8);
        return true;
    }
    /// Appends the cell's record, `kCellRecordSize` bytes. Written here, so that the loops over a tile's cells
    /// inline it.
    static void AppendCell(const GroundCell& cell, std::vector<std::uint8_t>& output) {
        std::array<std::uint8_t, 2> flags{};
        WriteInt16(static_cast<std::int16_t>(cell.flags), flags);
        output.insert(output.end(), {HeightBytes::High(cell.height), HeightBytes::Low(cell.height), cell.normalX,
                                     cell.normalZ, flags[0], flags[1]});
    }

private:
    static void FillBuffer(const GroundTile& tile, std::vector<std::uint8_t>& output);
    /// Writes the delta layers from `layer` upward.
    static void SaveLayers(const GroundTile& layer, std::vector<std::uint8_t>& output);
    static std::uint8_t FailedGroundType(const GroundTile& tile);
};

} // namespace sitework
