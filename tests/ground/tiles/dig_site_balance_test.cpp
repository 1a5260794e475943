// What a played run left on the dig site: the ground of its two tiles and the tipper's body as they were saved. Run
// after the replay that digs, loads and tips, with SITEWORK_SITE_SAVE naming the slot folder it saved to; skipped
// without it.
#include "ground/tiles/ground_cell.h"
#include "ground/tiles/ground_tile_reader.h"
#include "ground/tiles/ground_tile_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

namespace sitework::test {
namespace {

/// The dig site lies flat at the plain's height until it is worked.
constexpr double kSiteHeight = 32.0;
/// The tipper's body: 16 x 32 cells over 2.28 x 4.8 m.
constexpr int kBedCells = 16 * 32;
constexpr double kBedCellArea = (2.28 / 16) * (4.8 / 32);

struct Stack {
    double rootHeights = 0;  // summed over the cells of the bottom layer
    double layerHeights = 0; // summed over the cells of every layer above it
    double dug = 0;          // summed depth of the bottom layer's cells below the site's height
};

/// Sums a saved stack's heights, layer record by layer record.
Stack ReadStack(const std::filesystem::path& path, int cells) {
    const auto reader = GroundTileReader::Open(path);
    Stack stack;
    bool root = true;
    std::uint8_t type = 0;
    while (reader->ReadByte(type)) {
        for (int i = 0; i < cells; ++i) {
            std::array<std::uint8_t, 6> cell{};
            EXPECT_EQ(reader->Read(cell), cell.size()) << path;
            const double height = HeightBytes::Decode(cell[0], cell[1]);
            if (root) {
                stack.rootHeights += height;
                stack.dug += std::max(0.0, kSiteHeight - height);
            } else {
                stack.layerHeights += height;
            }
        }
        root = false;
    }
    return stack;
}

TEST(DigSiteBalance, WhatWasDugLiesInTheHeapOrTheBody) {
    const char* folder = std::getenv("SITEWORK_SITE_SAVE");
    if (!folder) {
        GTEST_SKIP() << "no saved run named";
    }
    const std::filesystem::path slot = folder;
    constexpr int kTileCells = GroundTileTable::kCellsPerSide * GroundTileTable::kCellsPerSide;
    constexpr double kCellArea = GroundTileTable::kCellSize * GroundTileTable::kCellSize;
    double change = 0;
    double dug = 0;
    for (const char* name : {"tile_1_2.tile", "tile_2_2.tile"}) {
        const Stack tile = ReadStack(slot / name, kTileCells);
        change += (tile.rootHeights - kSiteHeight * kTileCells + tile.layerHeights) * kCellArea;
        dug += tile.dug * kCellArea;
    }
    const double bed = ReadStack(slot / "7_Body.bed", kBedCells).layerHeights * kBedCellArea;
    EXPECT_GT(dug, 0.3) << "the excavator dug";
    EXPECT_NEAR(change + bed, 0.0, 0.01 * dug)
        << "dug " << dug << " m3, the ground changed by " << change << " m3 and the body holds " << bed << " m3";
    // The tipped body let its load out: what it still holds is a film, and what was dug lies in the heap.
    EXPECT_LT(bed, 0.05 * dug) << "the body still holds " << bed << " m3 of the " << dug << " m3 dug";
}

} // namespace
} // namespace sitework::test
