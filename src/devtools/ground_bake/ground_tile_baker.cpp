// Makes the built-in default ground that the game reads when a save has no file for a tile or a load bed: it looks at a
// height field straight from above, one sample at the centre of each cell, and writes the cells as the tile files hold
// them (height, slope codes, no flags) in a gzip stream packed as small as it goes.
#include "devtools/ground_bake/ground_tile_baker.h"

#include "data/streams/gzip.h"
#include "ground/tiles/ground_cell.h"
#include "ground/tiles/ground_tile_file.h"
#include "ground/tiles/ground_tile_table.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace sitework {

namespace {

/// Slope code of a surface tilted by `angle` radians: 128 when flat, toward 0 or 255 for steep faces.
std::uint8_t SlopeCode(float angle) {
    return static_cast<std::uint8_t>(static_cast<int>(angle / std::numbers::pi_v<float> * 255.0f + 128.0f));
}

/// Samples the cell centres of a grid and writes their records after the state byte.
Bytes EncodeGrid(IntPoint cells, Vector2 min, Vector2 max, std::uint8_t stateByte,
                 const GroundTileBaker::HeightField& heights) {
    const float cellX = (max.x - min.x) / static_cast<float>(cells.x);
    const float cellZ = (max.y - min.y) / static_cast<float>(cells.y);
    std::vector<float> samples(static_cast<std::size_t>(cells.x) * static_cast<std::size_t>(cells.y));
    for (std::int32_t row = 0; row < cells.y; ++row) {
        for (std::int32_t col = 0; col < cells.x; ++col) {
            samples[static_cast<std::size_t>(col + row * cells.x)] = heights(
                min.x + (static_cast<float>(col) + 0.5f) * cellX, min.y + (static_cast<float>(row) + 0.5f) * cellZ);
        }
    }
    const auto at = [&](std::int32_t col, std::int32_t row) {
        col = std::clamp(col, 0, cells.x - 1);
        row = std::clamp(row, 0, cells.y - 1);
        return samples[static_cast<std::size_t>(col + row * cells.x)];
    };
    Bytes content;
    content.reserve(1 + samples.size() * GroundTileFile::kCellRecordSize);
    content.push_back(stateByte);
    for (std::int32_t row = 0; row < cells.y; ++row) {
        for (std::int32_t col = 0; col < cells.x; ++col) {
            GroundCell cell = GroundCell::Default();
            cell.height = at(col, row);
            // The slope across the two neighbours, over twice the cell size.
            cell.SetSlope(SlopeCode(std::atan2(at(col, row + 1) - at(col, row - 1), 2 * cellZ)),
                          SlopeCode(std::atan2(at(col + 1, row) - at(col - 1, row), 2 * cellX)));
            GroundTileFile::AppendCell(cell, content);
        }
    }
    return content;
}

} // namespace

Bytes GroundTileBaker::EncodeTile(std::int32_t tileX, std::int32_t tileZ, std::uint8_t stateByte,
                                  const HeightField& heights) {
    constexpr float size = GroundTileTable::kTileSize;
    const Vector2 min{size * static_cast<float>(tileX), size * static_cast<float>(tileZ)};
    return EncodeGrid({GroundTileTable::kCellsPerSide, GroundTileTable::kCellsPerSide}, min, min + Vector2(size, size),
                      stateByte, heights);
}

Bytes GroundTileBaker::BakeTile(std::int32_t tileX, std::int32_t tileZ, std::uint8_t stateByte,
                                const HeightField& heights) {
    return Gzip::Compress(EncodeTile(tileX, tileZ, stateByte, heights), GroundTileFile::kDefaultDataCompressionLevel);
}

Bytes GroundTileBaker::EncodeRegion(IntPoint cells, Vector2 min, Vector2 max, const HeightField& heights) {
    return EncodeGrid(cells, min, max, 0, heights);
}

Bytes GroundTileBaker::BakeRegion(IntPoint cells, Vector2 min, Vector2 max, const HeightField& heights) {
    return Gzip::Compress(EncodeRegion(cells, min, max, heights), GroundTileFile::kDefaultDataCompressionLevel);
}

std::string GroundTileBaker::RegionResourceName(std::string_view machineTypeName, std::string_view regionName) {
    return fmt::format("{}{}{}{}{}", GroundTileTable::kDefaultDataFolder, machineTypeName,
                       GroundTileTable::kFileSeparator, regionName, GroundTileTable::kFileExtension);
}

} // namespace sitework
