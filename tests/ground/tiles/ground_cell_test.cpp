/*
 * Pins down how a cell's height, slopes and flags become bytes, and how a world point becomes a
 * cell of a layer. The expected codes are written out as numbers, so a changed encoding fails
 * here. Values outside a range are expected at its nearest end.
 */
#include "ground/tiles/ground_cell.h"
#include "ground/tiles/ground_cell_coord.h"
#include "ground/tiles/ground_tile.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

// A height in metres and its two expected digits: `high` counts whole 255s of hundredths, `low` is
// the rest. 652.79 m is 65279 = 255 * 255 + 254, the largest that fits.
struct HeightCase {
    float height;
    int high;
    int low;
};

TEST(GroundCellTest, HeightBytesAreHundredthsInBase255RoundedHalfToEven) {
    const HeightCase cases[] = {
        {1.0f, 0, 100},
        {2.55f, 1, 0},
        {652.79f, 255, 254},
        {1.234f, 0, 123},
        {0.005f, 0, 0},
        {0.015f, 0, 2},
        {0.0f, 0, 0},
        // Outside what the code holds: held at the ends instead of wrapping round.
        {-3.0f, 0, 0},
        {700.0f, 255, 254},
    };
    for (const HeightCase& c : cases) {
        EXPECT_EQ(HeightBytes::High(c.height), c.high) << c.height;
        EXPECT_EQ(HeightBytes::Low(c.height), c.low) << c.height;
    }
    EXPECT_FLOAT_EQ(HeightBytes::Decode(1, 0), 2.55f);
    EXPECT_FLOAT_EQ(HeightBytes::Decode(255, 254), 652.79f);
}

TEST(GroundCellTest, TextureColourCarriesThousandthsAndStoredSlopes) {
    GroundCell cell = GroundCell::Default();
    cell.height = 30.0f;
    // The texture counts thousandths instead: 30 m is 30000 = 117 * 255 + 165, so its two bytes
    // end at 65.279 m.
    const Color32 flat = cell.ToColor32();
    EXPECT_EQ(flat.r, 117);
    EXPECT_EQ(flat.g, 165);
    EXPECT_EQ(flat.b, 127);
    EXPECT_EQ(flat.a, 127);

    cell.height = -5.0f;
    EXPECT_EQ(cell.ToColor32().r, 0);
    EXPECT_EQ(cell.ToColor32().g, 0);
    cell.height = 80.0f;
    EXPECT_EQ(cell.ToColor32().r, 255) << "a height past the texture's range must not wrap to a low one";
}

TEST(GroundCellTest, SlopesAreStoredInvertedAndFlagsLeaveOtherBits) {
    GroundCell cell = GroundCell::Default();
    cell.SetSlope(128, 128);
    EXPECT_EQ(cell.normalZ, 127);
    EXPECT_EQ(cell.normalX, 127);
    // Unequal values tell the axes apart: the first argument lands in `normalZ` as 255 - 0, the
    // second in `normalX` as 255 - 255.
    cell.SetSlope(0, 255);
    EXPECT_EQ(cell.normalZ, 255);
    EXPECT_EQ(cell.normalX, 0);

    cell.flags = 0x0101;
    cell.SetFlags(0x0006);
    cell.ClearFlags(0x0006);
    EXPECT_EQ(cell.flags, 0x0101);
}

TEST(GroundCellCoordTest, PointsLandOnCellsOfTheLayerAndOffPointsOnItsEdge) {
    auto layer = GroundTile::CreateTileObject();
    layer->Init({.cells = {128, 128}, .tileIndex = {0, 0}, .skipParentCopy = true});

    const GroundCellCoord inside = GroundCellCoord::FromWorld(*layer, {0.1f, 0, 3.0f});
    EXPECT_EQ(inside.col, 0);
    // The layer is 25 m wide, so a cell measures 25 / 128 m and 0.1 m is 0.512 of one; z = 3 m is
    // 15.36 cells, hence row 15.
    EXPECT_NEAR(inside.fracX, 0.512f, 1e-5f);
    EXPECT_EQ(inside.row, 15);

    const GroundCellCoord below = GroundCellCoord::FromWorld(*layer, {-4.0f, 0, -1.0f});
    EXPECT_EQ(below.col, 0);
    EXPECT_EQ(below.row, 0);
    EXPECT_FLOAT_EQ(below.fracX, 0.0f);

    const GroundCellCoord atMax = GroundCellCoord::FromWorld(*layer, {25.0f, 0, 40.0f});
    EXPECT_EQ(atMax.col, 127);
    EXPECT_EQ(atMax.row, 127);
    // 25 m would be column 128; the last column with a fraction of 1 names the same edge without
    // leaving the layer.
    EXPECT_FLOAT_EQ(atMax.fracX, 1.0f);
    EXPECT_EQ(&atMax.TopTile(), layer.get());

    EXPECT_EQ(GroundCellCoord::ToCell(*layer, {25.0f, 0, -3.0f}), (IntPoint{127, 0}));
    // Equality goes by the cell and ignores the layer, which is null on one side here.
    EXPECT_TRUE(inside.Equals(GroundCellCoord(nullptr, 0, 15)));
    EXPECT_THROW((void)GroundCellCoord().TopTile(), std::logic_error);
}

} // namespace
} // namespace sitework
