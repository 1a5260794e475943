/*
 * Checks work areas driven through the tile itself: targets are planned, a list of cells is chosen
 * with a mode, and progress is the share of the starting deviation that has gone. Planning comes
 * before choosing the cells, because the starting deviation is measured against the targets. Later
 * height changes count once the table has been updated. Mark shares and the turning of cell lists
 * are checked alongside.
 */
#include "ground/tiles/ground_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace sitework::test {
namespace {

constexpr float kFrame = 1.0f / 30;

class GroundWorkTest : public GroundTest {
protected:
    /// The first `count` cells of the first row.
    static std::vector<std::int32_t> FirstCells(std::int32_t count) {
        std::vector<std::int32_t> cells;
        for (std::int32_t i = 0; i < count; ++i) {
            cells.push_back(i);
        }
        return cells;
    }
};

TEST_F(GroundWorkTest, FillProgressRunsFromNoneToAllAsTheCellsReachTheirTargets) {
    GroundTile& tile = FlatTile(0, 0, 10.0f);
    tile.SetFlatWorkTargets(false, 1.0f);
    tile.SetWorkArea(FirstCells(4), 1, 0, 1, 0.0f);
    EXPECT_FLOAT_EQ(tile.GetWorkProgress(), 0.0f);
    // Four cells, each 1 m below its target of 11.
    EXPECT_DOUBLE_EQ(tile.Data().initialDeviation, 4.0);

    tile.SetHeight(0, 0, 1, true, 11.0f);
    tile.SetHeight(1, 0, 1, true, 11.5f); // above the target counts as done, not more
    table.Update(kFrame, false);
    // Two cells are done and two still lack 1 m: 1 - 2 / 4 = 0.5. The extra 0.5 on cell 1 does not
    // make up for the others.
    EXPECT_FLOAT_EQ(tile.GetWorkProgress(), 0.5f);

    tile.ApplyWorkTargets();
    table.Update(kFrame, false);
    EXPECT_FLOAT_EQ(tile.GetWorkProgress(), 1.0f);
    EXPECT_FLOAT_EQ(tile.GetTopTile().GetHeight(3, 0), 11.0f);
    EXPECT_NE(tile.GetTopTile().GetCellFlags(3, 0) & kCellChanged, 0);
    EXPECT_NE(tile.GetTopTile().GetCellFlags(3, 0) & kCellFirm, 0);
}

TEST_F(GroundWorkTest, ToleranceStartsTheProgressAtIt) {
    GroundTile& tile = FlatTile(0, 0, 10.0f);
    tile.SetFlatWorkTargets(false, 1.0f);
    tile.SetWorkArea(FirstCells(4), 1, 0, 1, 0.2f);
    // No work has been done yet, but the progress starts at the tolerance instead of at 0.
    EXPECT_NEAR(tile.GetWorkProgress(), 0.2f, 1e-6f);
}

TEST_F(GroundWorkTest, LevelCountsBothWaysAndCutCountsCellsBelowAgainstTheWork) {
    GroundTile& level = FlatTile(0, 0, 10.0f);
    // Plans the targets at 10 while the tile is still flat; the cells are moved off them
    // afterwards. Level then adds 0.5 + 0.5 = 1.0.
    level.SetFlatWorkTargets(false, 0.0f);
    level.SetHeight(0, 0, 1, true, 10.5f);
    level.SetHeight(1, 0, 1, true, 9.5f);
    level.SetWorkArea(FirstCells(2), 3, 0, 1, 0.0f);
    EXPECT_DOUBLE_EQ(level.Data().initialDeviation, 1.0);

    GroundTile& cut = FlatTile(1, 0, 10.0f);
    cut.SetFlatWorkTargets(false, 0.0f);
    cut.SetHeight(0, 0, 1, true, 11.0f);
    cut.SetHeight(1, 0, 1, true, 9.5f);
    cut.SetWorkArea(FirstCells(2), 2, 0, 1, 0.0f);
    // The cell 1 m too high counts 1.0 and the one 0.5 too low takes 0.5 off again.
    EXPECT_DOUBLE_EQ(cut.Data().initialDeviation, 0.5);
    EXPECT_FLOAT_EQ(cut.GetWorkProgress(), 0.0f);
}

TEST_F(GroundWorkTest, AnAreaWithoutWorkHasNoProgressAndNoShare) {
    GroundTile& tile = FlatTile(0, 0, 10.0f);
    tile.SetFlatWorkTargets(false, 0.0f);
    tile.SetWorkArea(FirstCells(3), 1, 0, 1, 0.0f);
    // The starting deviation is 0 here, so progress has nothing to divide by and is defined as 0;
    // the same goes for the share of an empty list.
    EXPECT_FLOAT_EQ(tile.GetWorkProgress(), 0.0f);
    tile.SetWorkArea({}, 4, 0, 1, 0.0f);
    EXPECT_FLOAT_EQ(tile.GetWorkMarkShare(WorkMark::Green), 0.0f);
}

TEST_F(GroundWorkTest, MarkSharesCountTheFlaggedWorkCells) {
    GroundTile& tile = FlatTile(0, 0, 10.0f);
    tile.SetWorkArea(FirstCells(4), 4, 0, 1, 0.0f);
    tile.SetCellFlags(0, 0, kCellMarkGreen, true);
    EXPECT_FLOAT_EQ(tile.GetWorkMarkShare(WorkMark::Green), 0.25f);
    tile.SetWorkAreaFlags(kCellMarkGreen);
    // Measures again after flagging the whole area, before the share is read.
    tile.MeasureWork(0.0f);
    EXPECT_FLOAT_EQ(tile.GetWorkMarkShare(WorkMark::Green), 1.0f);
}

TEST_F(GroundWorkTest, RotationTurnsTheCellsOntoTheGrid) {
    GroundTile& tile = table.CreateTile(0, 0, 90, true, 1, false, 0.0f);
    const std::int32_t w = tile.cellsX;
    // (col 5, row 2) lands on (row, W - 1 - col).
    const std::vector<std::int32_t> turned = tile.RotateCellIndices(std::vector<std::int32_t>{2 * w + 5});
    ASSERT_EQ(turned.size(), 1u);
    // With 128 columns, (5, 2) goes to column 2 of row 122, which is index 122 * 128 + 2 = 15618.
    EXPECT_EQ(turned[0], (w - 1 - 5) * w + 2);
    // Cells off the grid are dropped.
    EXPECT_TRUE(tile.RotateCellIndices(std::vector<std::int32_t>{-1, w * tile.cellsZ}).empty());
}

} // namespace
} // namespace sitework::test
