/*
 * Tests the baking of a height function into the byte format of ground tiles. One test checks the
 * bytes themselves, and the other writes a baked tile to a temporary folder, loads it through the
 * game's own tile table and compares heights and normals with the function it came from. Both use
 * the same even slope, so expected values can be worked out by hand.
 */
#include "devtools/ground_bake/ground_tile_baker.h"
#include "foundation/io/whole_file.h"
#include "ground/tiles/ground_tile_table.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

/// A plane that rises 0.5 m for every metre east.
float Ramp(float x, float /*z*/) {
    return 30.0f + 0.5f * x;
}

TEST(GroundTileBakerTest, ATileIsTheStateByteAndOneRecordPerCell) {
    const Bytes tile = GroundTileBaker::EncodeTile(0, 0, 7, Ramp);
    // 98304 is 128 * 128 cells of 6 bytes each, after the one state byte.
    ASSERT_EQ(tile.size(), 1u + 98304u);
    EXPECT_EQ(tile[0], 7);
    // Cell (0, 0) is sampled at its centre, x = 0.09765625: 30.05 m is 3005 hundredths, bytes 11 and 200.
    EXPECT_EQ(tile[1], 11);
    // The first byte counts in steps of 255, not 256: 11 * 255 + 200 = 3005.
    EXPECT_EQ(tile[2], 200);
    EXPECT_EQ(tile[5], 0);
    EXPECT_EQ(tile[6], 0);

    const Bytes region = GroundTileBaker::EncodeRegion({40, 20}, {-1, -2}, {1, 2}, Ramp);
    // 40 * 20 cells of 6 bytes are 4800, again after the state byte.
    EXPECT_EQ(region.size(), 1u + 4800u);
    EXPECT_EQ(GroundTileBaker::RegionResourceName("tipper", "bed"), "ground/tipper_bed.tile");
}

TEST(GroundTileBakerTest, ABakedTileLoadsAsTheLandItWasBakedFrom) {
    const test::TemporaryDirectory folder;
    GroundTileTable table;
    table.defaultFolder = folder.Path();
    table.saveFolder = folder.Path() / "slot";
    // The file goes to the default folder, and none is written to the save folder, so the table
    // has the baked tile to load.
    WriteFileAtomically(folder.Path() / GroundTileTable::GetTileResourceName(-2, 3),
                        GroundTileBaker::BakeTile(-2, 3, 1, Ramp));

    GroundTile& tile = table.CreateTile(-2, 3, 0, false, 1, false, 0.0f);
    for (const float x : {-49.9f, -40.0f, -25.1f}) {
        // The tolerance covers sampling at cell centres: half a cell is about 0.098 m, which is
        // 0.049 m of height on this slope, and rounding to hundredths adds a little more.
        EXPECT_NEAR(table.GetCellHeightAt({x, 0, 80.0f}), Ramp(x, 0), 0.06f) << x;
    }
    const GroundCell& cell = tile.Cells()[static_cast<std::size_t>(tile.Index(60, 60))];
    // atan(0.5) / pi * 255 + 128 = 165, stored as 255 - 165; flat along z.
    EXPECT_EQ(cell.normalX, 90);
    // Flat gives 0 + 128 = 128, stored as 255 - 128 = 127.
    EXPECT_EQ(cell.normalZ, 127);
    EXPECT_EQ(tile.GetGroundType(), 1);
}

} // namespace
} // namespace sitework
