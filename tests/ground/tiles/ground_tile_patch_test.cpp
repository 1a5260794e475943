/*
 * Checks the edits that address a tile's cells by a flat index, column + row * columns: turning an
 * index with the tile, writing listed heights, replacing flags and resetting to the floor. Small
 * free stacks keep the indices easy to follow, and indices outside the tile are passed on purpose.
 */
#include "ground/tiles/ground_fixture.h"
#include "ground/tiles/ground_tile_data.h"
#include "ground/tiles/ground_tile_patch.h"

#include <gtest/gtest.h>

#include <vector>

namespace sitework::test {
namespace {

using GroundTilePatchTest = GroundTest;

TEST_F(GroundTilePatchTest, QuarterTurnsMoveTheNamedCell) {
    auto tile = FreeStack(4, 4);
    // Cell (1, 0) of the unrotated tile, in each of the four turns.
    const struct {
        // On a 4 x 4 tile a quarter turn takes (col, row) to (row, 3 - col): (1, 0) becomes (0,
        // 2), index 8, then (2, 3), index 14, then (3, 1), index 7.
        std::int32_t degrees;
        std::int32_t col;
        std::int32_t row;
    } cases[] = {{0, 1, 0}, {90, 0, 2}, {180, 2, 3}, {270, 3, 1}};
    for (const auto& turn : cases) {
        tile->Data().rotation = turn.degrees;
        EXPECT_EQ(GroundTilePatch::RotatedIndex(*tile, 1), turn.col + turn.row * 4) << turn.degrees;
    }
    EXPECT_EQ(GroundTilePatch::RotatedIndex(*tile, 16), -1);
    EXPECT_EQ(GroundTilePatch::RotatedIndex(*tile, -1), -1);
}

TEST_F(GroundTilePatchTest, WritesTheListedCellsOnlyAndOnlyFromAFullArray) {
    auto tile = FreeStack(3, 2);
    std::vector<std::int32_t> heights(6, 0);
    heights[4] = 150; // 1.5 m
    heights[5] = 999; // not listed: stays as it is
    // Heights are looked up by cell index, not by place in the list. Index 4 is cell (1, 1) of
    // three columns; 7 lies beyond the six cells, so it is skipped and not counted.
    EXPECT_EQ(GroundTilePatch::ApplyHeightPatch(*tile, std::vector<std::int32_t>{4, 7}, heights, 1, true), 1);
    EXPECT_FLOAT_EQ(tile->GetHeight(1, 1), 1.5f);
    EXPECT_FLOAT_EQ(tile->GetHeight(2, 1), 0.0f);
    EXPECT_EQ(tile->GetOwnCellFlags(1, 1) & 1, 1);

    // An array of the wrong length writes nothing.
    EXPECT_EQ(
        GroundTilePatch::ApplyHeightPatch(*tile, std::vector<std::int32_t>{0}, std::vector<std::int32_t>{300}, 1, true),
        0);
    EXPECT_FLOAT_EQ(tile->GetHeight(0, 0), 0.0f);
}

TEST_F(GroundTilePatchTest, FlagsAreReplacedAndTheFloorResetKeepsThemOnlyWhenAsked) {
    auto tile = FreeStack(2, 2);
    tile->ReplaceCellFlags(0, 0, 0x12);
    tile->ReplaceCellFlags(1, 0, 0x12);
    // Writing 0 clears the cell, which adding bits could not do; its neighbour is not listed and
    // keeps 0x12.
    EXPECT_EQ(GroundTilePatch::SetFlagsOfCells(*tile, std::vector<std::int32_t>{0}, 0), 1);
    EXPECT_EQ(tile->GetOwnCellFlags(0, 0), 0);
    EXPECT_EQ(tile->GetOwnCellFlags(1, 0), 0x12);

    tile->SetHeight(1, 1, tile->GetGroundType(), true, 2.0f);
    GroundTilePatch::ResetToFloor(*tile, true);
    EXPECT_FLOAT_EQ(tile->GetHeight(1, 1), 0.0f);
    EXPECT_EQ(tile->GetOwnCellFlags(1, 0), 0x12);
    GroundTilePatch::ResetToFloor(*tile, false);
    EXPECT_EQ(tile->GetOwnCellFlags(1, 0), 0);
}

} // namespace
} // namespace sitework::test
