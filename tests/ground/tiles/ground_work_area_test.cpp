/*
 * Checks work areas as objects of their own, several of which can lie on one tile with separate
 * cells, targets, progress and marks. Setting the cells starts a measurement that is spread over
 * frames, and a height change starts another one through the tile's deferred update. Tests
 * therefore run one table update after changing heights and then let the measurement settle before
 * they read the progress. An area is shared with its tile and can outlive it, in which case it is
 * detached and its calls have no effect.
 */
#include "ground/tiles/ground_fixture.h"
#include "ground/work/ground_work_area.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace sitework::test {
namespace {

constexpr float kFrame = 1.0f / 30;

class GroundWorkTest : public GroundTest {
protected:
    /// The first `count` cells, row by row.
    static std::vector<std::int32_t> FirstCells(std::int32_t count) {
        std::vector<std::int32_t> cells;
        for (std::int32_t i = 0; i < count; ++i) {
            cells.push_back(i);
        }
        return cells;
    }

    /// Runs frames until no measurement of the tile runs; the number of frames it took.
    int Settle(GroundTile& tile) {
        int frames = 0;
        while (frames < 100) {
            bool running = false;
            for (const auto& area : tile.WorkAreas()) {
                running = running || area->IsMeasuring();
            }
            if (!running) {
                break;
            }
            table.Update(kFrame, false);
            ++frames;
        }
        return frames;
    }
};

TEST_F(GroundWorkTest, FillProgressRunsFromNoneToAllAsTheCellsReachTheirTargets) {
    GroundTile& tile = FlatTile(0, 0, 10.0f);
    const auto area = tile.AddWorkArea();
    area->SetFlatWorkTargets(false, 1.0f);
    area->SetWorkArea(FirstCells(4), WorkMode::Fill, 0, 1, false, 0.0f);
    Settle(tile);
    EXPECT_FLOAT_EQ(area->GetWorkProgress(), 0.0f);
    EXPECT_DOUBLE_EQ(area->GetInitialDeviation(), 4.0);

    tile.SetHeight(0, 0, 1, true, 11.0f);
    tile.SetHeight(1, 0, 1, true, 11.5f); // above the target counts as done, not more
    // The change is noticed in the deferred update. Without this frame Settle could find nothing
    // running and the old progress would be read.
    table.Update(kFrame, false);
    Settle(tile);
    // Cells 0 and 1 are done, cells 2 and 3 still lack 1 m each: 1 - 2 / 4 = 0.5.
    EXPECT_FLOAT_EQ(area->GetWorkProgress(), 0.5f);

    area->ApplyWorkTargets();
    table.Update(kFrame, false);
    Settle(tile);
    EXPECT_FLOAT_EQ(area->GetWorkProgress(), 1.0f);
    EXPECT_FLOAT_EQ(tile.GetTopTile().GetHeight(3, 0), 11.0f);
    EXPECT_NE(tile.GetTopTile().GetCellFlags(3, 0) & kCellChanged, 0);
    EXPECT_NE(tile.GetTopTile().GetCellFlags(3, 0) & kCellFirm, 0);
}

TEST_F(GroundWorkTest, TheStartingWorkFollowsTheModeAndTheTolerance) {
    struct Case {
        const char* what;
        WorkMode mode;
        float first; // heights of the two cells, target 10
        float second;
        float tolerance;
        double initial;
        float progress;
    };
    // Tolerance t enlarges the starting work to work / (1 - t), so that progress begins at t: 2 /
    // 0.8 = 2.5 and 1 - 2 / 2.5 = 0.2. It is held at 0.999, since 1 would divide by zero. A cut
    // normally nets out, 1.0 - 0.5 = 0.5, but 0.5 - 2.0 would be negative, so that case starts
    // from the 0.5 still to be cut.
    const Case cases[] = {
        {"level counts above and below alike", WorkMode::Level, 10.5f, 9.5f, 0.0f, 1.0, 0.0f},
        {"a cut counts a cell below against the work", WorkMode::Cut, 11.0f, 9.5f, 0.0f, 0.5, 0.0f},
        {"a cut mostly below its target starts from what is left to cut", WorkMode::Cut, 10.5f, 8.0f, 0.0f, 0.5, 0.0f},
        {"a tolerance starts the progress at it", WorkMode::Fill, 9.0f, 9.0f, 0.2f, 2.0 / 0.8, 0.2f},
        {"a tolerance of 1 stays finite", WorkMode::Fill, 9.0f, 9.0f, 1.0f, 2.0 / (1.0 - 0.999), 0.999f},
    };
    table.slidingEnabled = false; // the steps between the cells would slide before they are measured
    std::int32_t tileX = 0;
    for (const Case& c : cases) {
        GroundTile& tile = FlatTile(tileX, 0, 10.0f);
        tileX += 2; // apart, so that no edge is shared with the tile before
        tile.SetHeight(0, 0, 1, true, c.first);
        tile.SetHeight(1, 0, 1, true, c.second);
        const auto area = tile.AddWorkArea();
        // Targets are laid from the tile's base height of 10, not from the heights just set, so
        // both cells keep the deviation the case asks for.
        area->SetFlatWorkTargets(false, 0.0f);
        area->SetWorkArea(FirstCells(2), c.mode, 0, 1, false, c.tolerance);
        Settle(tile);
        EXPECT_NEAR(area->GetInitialDeviation(), c.initial, 1e-3) << c.what;
        EXPECT_NEAR(area->GetWorkProgress(), c.progress, 1e-5f) << c.what;
        EXPECT_TRUE(std::isfinite(area->GetWorkProgress())) << c.what;
    }
}

TEST_F(GroundWorkTest, TwoAreasOnOneTileKeepTheirOwnCellsTargetsAndProgress) {
    GroundTile& tile = FlatTile(0, 0, 10.0f);
    const auto pit = tile.AddWorkArea();
    // The offset is relative to the base: the pit is planned at 9 and the heap at 11.
    pit->SetFlatWorkTargets(false, -1.0f);
    pit->SetWorkArea(std::vector<std::int32_t>{0, 1}, WorkMode::Cut, 0, 1, false, 0.0f);
    const auto heap = tile.AddWorkArea();
    heap->SetFlatWorkTargets(false, 1.0f);
    heap->SetWorkArea(std::vector<std::int32_t>{10, 11}, WorkMode::Fill, 0, 1, false, 0.0f);

    tile.SetHeight(0, 0, 1, true, 9.0f);
    tile.SetHeight(1, 0, 1, true, 9.0f);
    table.Update(kFrame, false);
    Settle(tile);
    EXPECT_FLOAT_EQ(pit->GetWorkProgress(), 1.0f);
    EXPECT_FLOAT_EQ(heap->GetWorkProgress(), 0.0f);
    EXPECT_FLOAT_EQ(pit->GetWorkTarget(0, 0), 9.0f);
    EXPECT_FLOAT_EQ(heap->GetWorkTarget(10, 0), 11.0f);
    // The tools stop at each area's own plan.
    EXPECT_FLOAT_EQ(tile.Data().targetHeights[0], 9.0f);
    EXPECT_FLOAT_EQ(tile.Data().targetHeights[10], 11.0f);

    tile.SetCellFlags(10, 0, kCellMarkGreen, true);
    // One of the heap's two cells is flagged; the pit does not contain that cell, so its share
    // stays 0.
    EXPECT_FLOAT_EQ(heap->GetWorkMarkShare(WorkMark::Green), 0.5f);
    EXPECT_FLOAT_EQ(pit->GetWorkMarkShare(WorkMark::Green), 0.0f);

    // Takes the pit's targets out of the tile's data and leaves the heap's in place. The test
    // still holds the area, so it can be asked for its cells, which are gone.
    tile.RemoveWorkArea(*pit);
    EXPECT_EQ(tile.WorkAreas().size(), 1u);
    EXPECT_TRUE(pit->GetWorkCells().empty());
    EXPECT_FLOAT_EQ(tile.Data().targetHeights[0], 0.0f);
    EXPECT_FLOAT_EQ(tile.Data().targetHeights[10], 11.0f);
}

TEST_F(GroundWorkTest, ALargeAreaIsMeasuredInSlicesAndAChangeMeanwhileIsMeasuredAfterwards) {
    GroundTile& tile = FlatTile(0, 0, 10.0f);
    table.Update(kFrame, false); // the new tile's own first update
    const auto area = tile.AddWorkArea();
    area->SetFlatWorkTargets(false, 1.0f);
    area->SetWorkArea(FirstCells(3000), WorkMode::Fill, 0, 1, false, 0.0f);
    // Cell 0 at once, then a thousand cells a frame.
    EXPECT_EQ(Settle(tile), 3);

    for (std::int32_t i = 0; i < 1500; ++i) {
        tile.SetHeight(i % tile.cellsX, i / tile.cellsX, 1, true, 11.0f);
    }
    table.Update(kFrame, false); // the deferred update starts a measurement
    ASSERT_TRUE(area->IsMeasuring());
    // The index is 20 * 128 + 127 = 2687, inside the area but beyond the 1500 cells raised before.
    // Restarting or forgetting the change would be the two ways to go wrong; it has to be counted
    // once the running measurement is over.
    tile.SetHeight(tile.cellsX - 1, 20, 1, true, 11.0f); // cell 2687, changed while it runs
    table.Update(kFrame, false);
    Settle(tile);
    EXPECT_NEAR(area->GetWorkProgress(), 1501.0f / 3000.0f, 1e-5f);
}

TEST_F(GroundWorkTest, TheFramesMeasureEveryAreaThatIsLeftAsTilesAndAreasComeAndGo) {
    FlatTile(0, 0, 10.0f);
    GroundTile* tile = &FlatTile(1, 0, 10.0f);
    table.Update(kFrame, false); // the new tiles' own first update
    const auto first = tile->AddWorkArea();
    const auto second = tile->AddWorkArea();
    first->SetWorkArea(FirstCells(3000), WorkMode::Fill, 0, 1, false, 0.0f);
    // Removes the area while its measurement is still under way. The second one must get its full
    // share of frames: losing one to the removed area would make the count 4.
    tile->RemoveWorkArea(*first);
    second->SetWorkArea(FirstCells(3000), WorkMode::Fill, 0, 1, false, 0.0f);
    EXPECT_EQ(Settle(*tile), 3) << "the other area on the stack";

    // A tile loaded again in the same place, with an area of its own.
    table.RemoveTile(1, 0, false);
    // The pointer is set anew because the old tile went with RemoveTile.
    tile = &FlatTile(1, 0, 10.0f);
    table.Update(kFrame, false);
    const auto again = tile->AddWorkArea();
    again->SetWorkArea(FirstCells(3000), WorkMode::Fill, 0, 1, false, 0.0f);
    EXPECT_EQ(Settle(*tile), 3) << "the tile loaded again";
}

TEST_F(GroundWorkTest, AnEmptyAreaHasNoProgressAndNoShare) {
    GroundTile& tile = FlatTile(0, 0, 10.0f);
    const auto area = tile.AddWorkArea();
    area->SetFlatWorkTargets(false, 0.0f);
    area->SetWorkArea(FirstCells(3), WorkMode::Fill, 0, 1, false, 0.0f);
    // The cells already stand at their targets, so the starting deviation is 0 and progress stays
    // 0 instead of dividing by it.
    EXPECT_FLOAT_EQ(area->GetWorkProgress(), 0.0f);
    area->SetWorkArea({}, WorkMode::ShowTargets, 0, 1, false, 0.0f);
    EXPECT_FLOAT_EQ(area->GetWorkMarkShare(WorkMark::Green), 0.0f);
}

TEST_F(GroundWorkTest, AHeightTemplateSetsAndFlagsOnlyTheCellsItChanges) {
    GroundTile& tile = FlatTile(0, 0, 10.0f);
    const auto area = tile.AddWorkArea();
    // A template has one entry for each cell of the tile, and the entries are offsets: 0.5 raises
    // cell 1 from 10 to 10.5.
    std::vector<float> heights(static_cast<std::size_t>(tile.cellsX * tile.cellsZ), 0.0f);
    heights[1] = 0.5f;
    area->ApplyHeightTemplate(std::vector<std::int32_t>{0, 1}, heights, kCellMarkGreen, 0);
    EXPECT_FLOAT_EQ(tile.GetTopTile().GetHeight(1, 0), 10.5f);
    // Only green was passed in, but a changed cell also comes out marked blue and firm.
    EXPECT_EQ(tile.GetTopTile().GetCellFlags(1, 0) & (kCellMarkGreen | kCellMarkBlue | kCellFirm),
              kCellMarkGreen | kCellMarkBlue | kCellFirm);
    EXPECT_EQ(tile.GetTopTile().GetCellFlags(0, 0) & kCellMarkGreen, 0) << "unchanged, unflagged";
    // A template of the wrong size does nothing.
    area->ApplyHeightTemplate(std::vector<std::int32_t>{0}, std::vector<float>{3.0f}, 0, 0);
    EXPECT_FLOAT_EQ(tile.GetTopTile().GetHeight(0, 0), 10.0f);
}

TEST_F(GroundWorkTest, TheOverlayPixelsHoldTheTargetsOfTheWorkCellsOnly) {
    GroundTile& tile = FlatTile(0, 0, 10.0f);
    const auto area = tile.AddWorkArea();
    area->SetFlatWorkTargets(false, 1.0f);
    const std::int32_t w = tile.cellsX;
    const std::vector<std::int32_t> cells{0, w + 1};
    area->SetWorkArea(cells, WorkMode::Fill, 0, 1, false, 0.0f);
    // Filled with 9 so that channels the encoder leaves alone can be told from those it writes.
    std::vector<Color32> pixels(static_cast<std::size_t>(w * tile.cellsZ), Color32{9, 9, 9, 9});
    area->EncodeTargetTexture(cells, pixels);
    // 1 m above the base, stored 30 m up, in thousandths of base 255: 31000 = 121 * 255 + 145.
    EXPECT_EQ(pixels[static_cast<std::size_t>(w + 1)].r, 121);
    EXPECT_EQ(pixels[static_cast<std::size_t>(w + 1)].g, 145);
    EXPECT_EQ(pixels[static_cast<std::size_t>(w + 1)].b, 128) << "a flat target inside the tile";
    EXPECT_EQ(pixels[0].b, 1) << "a border cell";
    EXPECT_EQ(pixels[0].a, 127);
    // A pixel outside the work cells has its blue cleared while red keeps the old value, so blue
    // tells whether the pixel holds a target.
    EXPECT_EQ(pixels[2].b, 0) << "not a work cell";
    EXPECT_EQ(pixels[2].r, 9) << "kept";
}

TEST_F(GroundWorkTest, RotationTurnsTheCellsOntoTheGrid) {
    GroundTile& tile = table.CreateTile(0, 0, 90, true, 1, false, 0.0f);
    const std::int32_t w = tile.cellsX;
    // (col 5, row 2) lands on (row, W - 1 - col).
    const std::vector<std::int32_t> turned = tile.RotateCellIndices(std::vector<std::int32_t>{2 * w + 5});
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_EQ(turned[0], (w - 1 - 5) * w + 2);
    // Cells off the grid are dropped.
    EXPECT_TRUE(tile.RotateCellIndices(std::vector<std::int32_t>{-1, w * tile.cellsZ}).empty());
}

TEST_F(GroundWorkTest, AnAreaOutlivingItsStackDoesNothing) {
    // The test's own handle keeps the area alive after the tile is removed.
    auto area = FlatTile(0, 0, 10.0f).AddWorkArea();
    table.RemoveTile(0, 0, false);
    EXPECT_FALSE(area->IsAttached());
    // Both calls must return without reaching for the removed stack, and the cell list stays
    // empty.
    area->SetWorkArea(FirstCells(2), WorkMode::Fill, 0, 1, false, 0.0f);
    area->ApplyWorkTargets();
    EXPECT_TRUE(area->GetWorkCells().empty());
}

} // namespace
} // namespace sitework::test
