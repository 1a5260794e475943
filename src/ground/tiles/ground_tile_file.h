/// The tile file of a ground stack: the root's cells and the delta layers above them, written packed through a
/// temporary file and read back from a `GroundTileReader`, and the built-in default data of a tile. `GroundTile`
/// is its front; these take the layer they work on.
#pragma once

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
    /// The stack's content as the file holds it, before packing.
    static std::vector<std::uint8_t> EncodeStack(const GroundTile& tile);
    /// Roots only: writes the whole stack to its file, through a temporary file, so that a failed write keeps the
    /// old one. False (and logged) when it could not be written.
    static bool Save(GroundTile& tile, bool useBackup);
    /// Roots only: writes the cells as the built-in default data of the tile (level-9 gzip).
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

private:
    static void FillBuffer(const GroundTile& tile, std::vector<std::uint8_t>& output);
    /// Writes the delta layers from `layer` upward.
    static void SaveLayers(const GroundTile& layer, std::vector<std::uint8_t>& output);
    static std::uint8_t FailedGroundType(const GroundTile& tile);
};

} // namespace sitework
