/*
 * Checks the stack of material layers that makes up one ground tile. The root lies at the bottom
 * and its children are stacked on it, so the surface at a cell is the sum of the layers' own
 * heights there. The tests add and remove material, then compare surface, own heights, running
 * totals and parent and child links. Flags and work targets belong to the same picture: flags
 * travel down to a layer that holds material, and targets kept in the root's data limit digging
 * from the layers above. A destroyed layer leaves the stack at once but is freed at the next table
 * update.
 */
#include "ground/tiles/ground_fixture.h"
#include "ground/tiles/ground_tile.h"
#include "ground/work/ground_work_area.h"

#include <gtest/gtest.h>

#include <numeric>

namespace sitework::test {
namespace {

// The fixture's flat tiles have a root of type 1, so soil here is the root's own material.
constexpr std::uint8_t kSoil = 1;
constexpr std::uint8_t kSand = 3;
constexpr std::uint8_t kGravel = 5;

// Recomputes from the cells what the layer keeps as a running total, in double so that 128 * 128
// additions of floats lose little.
double CellSum(const GroundTile& layer) {
    double sum = 0.0;
    for (const GroundCell& cell : layer.Cells()) {
        sum += cell.height;
    }
    return sum;
}

int LayerCount(const GroundTile& root) {
    int count = 0;
    for (const GroundTile* layer = &root; layer != nullptr; layer = layer->Child()) {
        ++count;
    }
    return count;
}

using GroundTileTest = GroundTest;

TEST_F(GroundTileTest, RaisingGoesIntoALayerOfTheMaterialOrANewTopLayer) {
    GroundTile& root = FlatTile(0, 0, 10.0f);
    EXPECT_FLOAT_EQ(root.AddHeight(2, 2, kSoil, false, 0.5f), 0.5f);
    EXPECT_EQ(LayerCount(root), 1) << "the root's own type goes into the root";

    root.AddHeight(2, 2, kSand, false, 0.3f);
    GroundTile& sand = root.GetTopTile();
    ASSERT_NE(&sand, &root);
    EXPECT_EQ(sand.GetGroundType(), kSand);
    // The surface adds up the stack: 10 + 0.5 of soil in the root + 0.3 of sand = 10.8.
    EXPECT_FLOAT_EQ(sand.GetHeight(2, 2), 10.8f);

    // Soil on a cell where sand lies makes a new top layer, though soil lies below.
    sand.AddHeight(2, 2, kSoil, false, 0.2f);
    EXPECT_EQ(LayerCount(root), 3);
    EXPECT_EQ(root.GetTopTile().GetGroundType(), kSoil);

    // Where the layers above are empty the material sinks to the first layer that holds some, or the root.
    const int before = LayerCount(root);
    root.GetTopTile().AddHeight(5, 5, kSoil, false, 0.4f);
    EXPECT_EQ(LayerCount(root), before);
    // The top layer is itself soil, so the material stays in it and the stack does not grow.
    EXPECT_FLOAT_EQ(root.GetTopTile().GetOwnHeight(5, 5), 0.4f);
}

TEST_F(GroundTileTest, LoweringEmptiesLayersDownwardAndStopsAtTheTarget) {
    GroundTile& root = FlatTile(0, 0, 10.0f);
    root.AddHeight(1, 1, kSand, false, 0.5f);
    GroundTile& sand = root.GetTopTile();

    // Sand gives its 0.5 first and the root the remaining 0.3, so the root drops from 10 to 9.7.
    // The return value is the change really made, with its sign.
    EXPECT_FLOAT_EQ(sand.AddHeight(1, 1, kSand, true, -0.8f), -0.8f);
    EXPECT_FLOAT_EQ(sand.GetOwnHeight(1, 1), 0.0f);
    EXPECT_FLOAT_EQ(root.GetOwnHeight(1, 1), 9.7f);

    // The target is set in the root's data, yet it limits digging that starts at the sand layer.
    // The sand is empty at this cell, so the surface is 10 and only 0.4 of the requested 1.0 can
    // go.
    root.Data().targetHeights[static_cast<std::size_t>(root.Index(3, 3))] = 9.6f;
    EXPECT_NEAR(sand.AddHeight(3, 3, kSand, false, -1.0f), -0.4f, 1e-5f);
    EXPECT_NEAR(sand.GetHeight(3, 3), 9.6f, 1e-5f) << "stops at the target";
    EXPECT_FLOAT_EQ(sand.AddHeight(3, 3, kSand, false, -1.0f), 0.0f) << "a cell at its target is not lowered";
}

TEST_F(GroundTileTest, CappedCellsRiseNoHigherThanTheCap) {
    GroundTile& root = FlatTile(0, 0, 10.0f);
    root.Cells()[static_cast<std::size_t>(root.Index(4, 4))].SetFlags(kCellHeightCap);
    // The first 2.0 fits exactly and brings the surface to 12; after that the capped cell takes
    // nothing, which the caller learns from the returned 0.
    EXPECT_FLOAT_EQ(root.AddHeight(4, 4, kSoil, false, 2.0f), 2.0f);
    EXPECT_FLOAT_EQ(root.AddHeight(4, 4, kSoil, false, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(root.GetHeight(4, 4), 12.0f);
}

TEST_F(GroundTileTest, AddingALayerMergesTheFirstTwoOfItsTypeAndKeepsTheRoot) {
    // Builds soil, sand, gravel, sand, gravel from the bottom up. Each addition starts at the
    // current top, because sand put on gravel needs a new layer even though sand lies further
    // down.
    GroundTile& root = FlatTile(0, 0, 10.0f);
    root.AddHeight(0, 0, kSand, false, 0.2f);
    root.GetTopTile().AddHeight(0, 0, kGravel, false, 0.3f);
    root.GetTopTile().AddHeight(0, 0, kSand, false, 0.4f);
    root.GetTopTile().AddHeight(0, 0, kGravel, false, 0.5f);
    ASSERT_EQ(LayerCount(root), 5);
    const float surface = root.GetTopTile().GetHeight(0, 0);

    // A new top layer of sand above two older ones merges those two.
    root.GetTopTile().AddLayer(kSand);
    TakeWarnings();
    // Six layers for a moment, then the two older sands become one, which leaves five. The new
    // layer is empty and merging moves material without losing it, so the surface stays where it
    // was.
    EXPECT_EQ(LayerCount(root), 5);
    EXPECT_FLOAT_EQ(root.GetTopTile().GetHeight(0, 0), surface);
    int sandLayers = 0;
    for (const GroundTile* layer = &root; layer != nullptr; layer = layer->Child()) {
        sandLayers += layer->GetGroundType() == kSand ? 1 : 0;
        // Depths must stay gapless from the root's 0 upwards after a layer has left the middle of
        // the stack.
        EXPECT_EQ(layer->GetLayerDepth(), layer == &root ? 0 : layer->Parent()->GetLayerDepth() + 1);
    }
    EXPECT_EQ(sandLayers, 2);
}

TEST_F(GroundTileTest, EveryOperationKeepsTheTotalEqualToTheCellSum) {
    GroundTile& root = FlatTile(0, 0, 1.0f);
    root.AddHeight(1, 1, kSand, false, 0.5f);
    GroundTile& sand = root.GetTopTile();
    sand.AddOwnHeight(2, 2, 0.25f);
    // The request is negative but the amount removed comes back positive. Of the 0.5 in the cell,
    // 0.2 goes first, then the 0.3 that is left, then nothing.
    EXPECT_FLOAT_EQ(sand.RemoveOwnHeight(1, 1, -0.2f), 0.2f);
    EXPECT_FLOAT_EQ(sand.RemoveOwnHeight(1, 1, -1.0f), 0.3f) << "never more than the cell holds";
    EXPECT_FLOAT_EQ(sand.RemoveOwnHeight(1, 1, -1.0f), 0.0f);
    sand.AddHeight(2, 2, kSand, true, -0.1f);
    EXPECT_NEAR(sand.GetTotalHeight(), CellSum(sand), 1e-6);
    // Cell (1, 1) is empty by now and cell (2, 2) holds 0.25 - 0.1 = 0.15, the whole content of
    // the layer.
    EXPECT_NEAR(sand.GetTotalHeight(), 0.15, 1e-6);

    root.ResetCells(2.0f);
    EXPECT_NEAR(root.GetTotalHeight(), CellSum(root), 1e-3) << "a reset starts the sum again";
    EXPECT_NEAR(root.GetTotalHeight(), 2.0 * 128 * 128, 1e-3);
}

TEST_F(GroundTileTest, DestroyingAMiddleLayerRelinksTheStackAndLiftsTheLayersAbove) {
    GroundTile& root = FlatTile(0, 0, 1.0f);
    root.AddHeight(0, 0, kSand, false, 0.2f);
    GroundTile& sand = root.GetTopTile();
    sand.AddHeight(0, 0, kGravel, false, 0.3f);
    GroundTile& gravel = root.GetTopTile();
    ASSERT_EQ(gravel.GetLayerDepth(), 2);

    sand.Destroy(false);
    EXPECT_EQ(root.Child(), &gravel);
    EXPECT_EQ(gravel.Parent(), &root);
    EXPECT_EQ(gravel.GetLayerDepth(), 1);
    EXPECT_EQ(&root.GetTopTile(), &gravel);
    // Gravel now rests directly on the root: 1.0 + 0.3, without the 0.2 of sand that used to lie
    // between them. The same must hold after the update, when the sand layer's memory is gone and
    // its reference can no longer be used.
    EXPECT_FLOAT_EQ(gravel.GetHeight(0, 0), 1.3f);
    table.Update(1.0f / 30, false); // frees the removed layer
    EXPECT_FLOAT_EQ(gravel.GetHeight(0, 0), 1.3f);
}

TEST_F(GroundTileTest, FlagsGoToTheUppermostLayerWithMaterialAndCountWorkMarks) {
    GroundTile& root = FlatTile(0, 0, 1.0f);
    root.AddHeight(3, 3, kSand, false, 0.2f);
    GroundTile& sand = root.GetTopTile();
    const auto area = root.AddWorkArea();
    // The area covers exactly the two cells flagged below, one with sand on it and one without, so
    // each mark count can be traced to a single cell.
    area->SetWorkArea(std::vector<std::int32_t>{root.Index(3, 3), root.Index(4, 4)}, WorkMode::ShowTargets, 0, 1, false,
                      0.0f);

    sand.SetCellFlags(4, 4, kCellChanged | kCellMarkBlue, true);
    EXPECT_EQ(root.GetOwnCellFlags(4, 4), kCellChanged | kCellMarkBlue) << "the empty sand cell passes it down";
    sand.SetCellFlags(3, 3, kCellMarkGreen, true);
    EXPECT_EQ(sand.GetOwnCellFlags(3, 3), kCellMarkGreen);
    sand.SetCellFlags(3, 3, kCellMarkGreen, true);
    EXPECT_EQ(area->GetMarkCount(WorkMark::Changed), 1);
    EXPECT_EQ(area->GetMarkCount(WorkMark::Blue), 1);
    EXPECT_EQ(area->GetMarkCount(WorkMark::Green), 1) << "a bit already set counts once";

    sand.ClearCellFlags(4, 4, kCellMarkBlue, true);
    EXPECT_EQ(root.GetOwnCellFlags(4, 4), kCellChanged);
    EXPECT_EQ(area->GetMarkCount(WorkMark::Blue), 0);
    // Reading follows the same way down as writing: the sand layer is empty here, so it answers
    // with the root's flags.
    EXPECT_EQ(sand.GetCellFlags(4, 4), kCellChanged);
}

TEST_F(GroundTileTest, CellsOffTheLayerAreRejectedBeforeAnythingChanges) {
    GroundTile& root = FlatTile(0, 0, 1.0f);
    EXPECT_THROW(root.AddHeight(128, 0, kSoil, false, 1.0f), std::out_of_range);
    EXPECT_THROW(root.GetHeight(0, -1), std::out_of_range);
    // The total still equals 128 * 128 cells of 1 m, so the refused call did not reach the running
    // sum before it threw.
    EXPECT_NEAR(root.GetTotalHeight(), 128.0 * 128, 1e-3);
}

} // namespace
} // namespace sitework::test
