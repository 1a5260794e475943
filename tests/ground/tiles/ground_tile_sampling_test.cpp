/*
 * Checks how ground heights are read and changed by cell, by interpolated point and by world
 * position, above all where tiles meet. The tests lay flat tiles through the fixture, change
 * single cells and compare the result with averages that can be worked out by hand. World queries
 * go through the table, which turns a position into a tile index and a key, so the last tests pin
 * down that arithmetic and the refusal of indices outside the table. Edge matching is deferred
 * until the table is updated, whereas plain reads see a changed cell at once.
 */
#include "ground/tiles/ground_cell_snap.h"
#include "ground/tiles/ground_fixture.h"
#include "ground/tiles/ground_tile_sampling.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

using GroundSamplingTest = GroundTest;

TEST_F(GroundSamplingTest, ReadsBeyondTheEdgeComeFromTheNeighbourOrRepeatTheEdge) {
    GroundTile& tile = FlatTile(0, 0, 10.0f);
    EXPECT_FLOAT_EQ(tile.GetHeightAcrossTiles(-1, 5), 10.0f);
    tile.SetHeight(0, 5, 1, true, 11.0f);
    EXPECT_FLOAT_EQ(tile.GetHeightAcrossTiles(-1, 5), 11.0f) << "without a west neighbour the edge repeats";

    GroundTile& west = FlatTile(-1, 0, 20.0f);
    west.SetHeight(127, 5, 1, true, 21.0f);
    west.AddHeight(127, 5, 3, false, 0.5f); // read through the neighbour's top layer
    // Column 127 of the west tile touches column 0 of this one: 21.0 in its root plus 0.5 in the
    // layer above gives 21.5.
    EXPECT_FLOAT_EQ(tile.GetHeightAcrossTiles(-1, 5), 21.5f);
    // One column past the edge is answered; two are refused even with the neighbour loaded.
    EXPECT_THROW((void)tile.GetHeightAcrossTiles(-2, 5), std::out_of_range);

    table.RemoveTile(-1, 0, false);
    EXPECT_FLOAT_EQ(tile.GetHeightAcrossTiles(-1, 5), 11.0f) << "a removed neighbour is unlinked";
}

TEST_F(GroundSamplingTest, TheSurfaceRunsBetweenTheCellCornersAndOnAcrossTheBorder) {
    GroundTile& tile = FlatTile(0, 0, 10.0f);
    const float cell = GroundTileTable::kCellSize;
    // A cell raised 2 m lifts the four corners around it by a quarter of that, the two on the layer's edge (whose
    // cells beyond repeat the edge) by half.
    tile.SetHeight(1, 0, 1, true, 12.0f);
    // The corner averages cells 0 and 1 of row 0 and their repeats beyond the edge: (10 + 12 + 10
    // + 12) / 4 = 11. One row further in, the raised cell meets three cells of 10, which gives
    // 10.5.
    EXPECT_NEAR(tile.GetInterpolatedHeightAt(cell, 0.0f), 11.0f, 1e-4f);
    EXPECT_NEAR(tile.GetInterpolatedHeightAt(cell * 1.5f, 0.0f), 11.0f, 1e-4f);
    EXPECT_NEAR(tile.GetInterpolatedHeightAt(cell * 1.5f, cell), 10.5f, 1e-4f);
    EXPECT_NEAR(table.GetGroundHeight({cell * 0.5f, 0, 0}), 10.5f, 1e-4f);
    EXPECT_NEAR(table.GetGroundHeight({cell * 1.5f, 0, cell * 0.5f}), 10.75f, 1e-4f) << "on the cell's diagonal";
    // The cell falls from 11 on one edge to 10.5 on the opposite one, so three quarters of the way
    // gives 11 - 0.75 * 0.5 = 10.625.
    EXPECT_NEAR(table.GetGroundHeight({cell * 1.75f, 0, cell * 0.75f}), 10.625f, 1e-4f) << "in its far triangle";

    tile.SetHeight(127, 10, 1, true, 14.0f);
    EXPECT_NEAR(tile.GetInterpolatedHeightAt(25.0f, cell * 10), 12.0f, 1e-4f) << "the edge repeats beyond the border";
    GroundTile& east = FlatTile(1, 0, 10.0f);
    // The border corner now averages 10 and 14 from this tile with two cells of 10 from the east:
    // 44 / 4 = 11.
    EXPECT_NEAR(tile.GetInterpolatedHeightAt(25.0f, cell * 10), 11.0f, 1e-4f)
        << "with an east neighbour its first column counts at the border";
    EXPECT_NEAR(east.GetInterpolatedHeightAt(25.0f, cell * 10), 11.0f, 1e-4f) << "read the same from either side";
}

TEST_F(GroundSamplingTest, EdgeMatchingLeavesBothBorderCellsAtTheirAverage) {
    GroundTile& tile = FlatTile(0, 0, 10.0f);
    GroundTile& west = FlatTile(-1, 0, 10.0f);
    // Leaves 12 against 10 across the border; the update brings both cells to 11 and clears the
    // edge flag.
    tile.AddHeight(0, 7, 1, false, 2.0f);
    table.Update(1.0f / 30, false);
    EXPECT_FLOAT_EQ(tile.GetHeight(0, 7), 11.0f);
    EXPECT_FLOAT_EQ(west.GetHeight(127, 7), 11.0f);
    EXPECT_EQ(tile.DirtyFlags() & kDirtyWestEdge, 0);
}

TEST_F(GroundSamplingTest, SmoothingTheCornerCellWritesIntoFourStacks) {
    GroundTile& tile = FlatTile(0, 0, 8.0f);
    GroundTile& west = FlatTile(-1, 0, 4.0f);
    GroundTile& south = FlatTile(0, -1, 4.0f);
    GroundTile& southWest = FlatTile(-1, -1, 0.0f);
    // One cell from each tile meeting at this corner enters the average: (8 + 4 + 4 + 0) / 4 = 4.
    tile.SmoothCell(0, 0, true, 1.0f);
    for (const auto& [layer, col, row] : {std::tuple{&tile, 0, 0}, std::tuple{&west, 127, 0},
                                          std::tuple{&south, 0, 127}, std::tuple{&southWest, 127, 127}}) {
        EXPECT_FLOAT_EQ(layer->GetHeight(col, row), 4.0f);
    }
}

TEST_F(GroundSamplingTest, WorldQueriesWithoutATileReturnNoGround) {
    // The queries differ in how they say "no ground": the lowest float for the ground height, but
    // -1 for the cell height.
    EXPECT_EQ(table.GetGroundHeight({1000, 0, 1000}), -3.4028235e38f);
    EXPECT_EQ(table.GetCellHeightAt({1000, 0, 1000}), -1.0f);
    EXPECT_EQ(table.GetCellAt({1000, 0, 1000}).tile, nullptr);
    EXPECT_FALSE(table.SetCellFlagsAt(kCellChanged, false, {1000, 0, 1000}));
    EXPECT_EQ(table.AddHeightAt(1, false, {1000, 0, 1000}, 1.0f), 0.0f);

    GroundTile& tile = FlatTile(-1, 0, 3.0f);
    // Tile indices round down, not towards zero, so a point just west of the origin belongs to
    // tile -1.
    EXPECT_EQ(table.FindTile({-0.01f, 0, 1.0f}), &tile);
    EXPECT_EQ(table.FindTile({25.0f, 0, 1.0f}), nullptr) << "x = 25 lies in tile 1";
    EXPECT_FLOAT_EQ(table.AddOwnHeightAt(false, {-1.0f, 0, 1.0f}, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(table.GetCellHeightAt({-1.0f, 0, 1.0f}), 3.5f);
    EXPECT_EQ(table.GetCellInfoAt({-1.0f, 0, 1.0f}).layers.front().height, 3);
}

TEST_F(GroundSamplingTest, PointsSnapToTheCornerOfTheirCell) {
    FlatTile(-1, 0, 3.0f);
    Vector3 point{-24.5f, 7.0f, 0.3f};
    ASSERT_TRUE(GroundCellSnap::SnapToCellCornerIfOnGround(point, table));
    // 0.5 m into the tile is 2.56 cells of 25 / 128 m, so x snaps down to corner 2; z = 0.3 is
    // 1.54 cells and snaps to corner 1. The height is left alone.
    EXPECT_NEAR(point.x, -25.0f + 2 * GroundTileTable::kCellSize, 1e-4f);
    EXPECT_NEAR(point.z, GroundTileTable::kCellSize, 1e-4f);
    EXPECT_FLOAT_EQ(point.y, 7.0f);
    Vector3 away{400.0f, 0, 0};
    EXPECT_FALSE(GroundCellSnap::SnapToCellCornerIfOnGround(away, table));
    EXPECT_FLOAT_EQ(away.x, 400.0f);
}

TEST(GroundTileTableKeyTest, KeysAreOffsetIndicesOfTheSlotTable) {
    struct KeyCase {
        std::int32_t x;
        std::int32_t z;
        std::uint16_t key;
    };
    // The key is (x + 127) * 256 + (z + 127) cut to 16 bits. For (126, 128) that is 253 * 256 +
    // 255 = 65023; for (129, 0) it is 65663, which wraps to 127, the key of (-127, 0).
    const KeyCase cases[] = {
        {0, 0, 32639},   {-127, -127, 0}, {126, 128, 65023}, {127, -127, 65024},
        {127, 0, 65151}, {129, 0, 127},   {-127, 0, 127},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(GroundTileTable::MakeTileKey(c.x, c.z), c.key) << c.x << ", " << c.z;
    }
    GroundTileTable table;
    EXPECT_EQ(table.GetTileByIndex(127, 0), nullptr);
    EXPECT_THROW((void)table.GetTopTileByIndex(127, 0), std::out_of_range);
    EXPECT_THROW(table.RemoveTile(127, 0, false), std::out_of_range);
    EXPECT_EQ(GroundTileTable::WorldToTileIndex(-0.01f, 25.0f), (IntPoint{-1, 1}));
}

TEST_F(GroundSamplingTest, AFarIndexDoesNotAnswerForTheTileItsKeyWrapsOnto) {
    FlatTile(-127, 0, 3.0f);
    FlatTile(126, 128, 4.0f);
    EXPECT_NE(table.GetTileByIndex(-127, 0), nullptr);
    // Both indices share key 127, so the key alone cannot decide whether a tile was found; the
    // lookup has to reject the far index.
    EXPECT_EQ(table.GetTileByIndex(129, 0), nullptr);
    EXPECT_EQ(table.GetGroundHeight({129 * 25.0f + 1, 0, 1}), GroundTileTable::kNoGroundHeight);
    EXPECT_THROW(table.CreateTile(129, 0, 0, true, 1, false, 0.0f), std::out_of_range);
    EXPECT_FLOAT_EQ(table.GetGroundHeight({126 * 25.0f + 1, 0, 128 * 25.0f + 1}), 4.0f);
}

} // namespace
} // namespace sitework::test
