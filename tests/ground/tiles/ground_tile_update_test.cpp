/*
 * Checks what the table does between frames: removing emptied layers, sliding steep material,
 * uploading changed cells to the views and levelling load beds. Changes to a tile mark it dirty
 * and queue it, and the work happens in a later table update, so the tests change cells, run
 * frames and then look at the result. Material must be conserved throughout, which is why many
 * tests compare the volume of the whole stack before and after. Load beds use the same layers, but
 * their root is owned by the test and attached to the table instead of being created by it.
 */
#include "foundation/io/file_store.h"
#include "ground/tiles/ground_fixture.h"
#include "ground/tiles/ground_type_properties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

namespace sitework::test {
namespace {

constexpr std::uint8_t kSoil = 1;
constexpr std::uint8_t kLooseSoil = 2;
constexpr float kFrame = 1.0f / 30;

// Sums cell heights over the layers, not cubic metres; multiply by the cell area for a real
// volume. Material that moves between cells or layers leaves the sum unchanged.
double StackVolume(const GroundTile& root) {
    double volume = 0.0;
    for (const GroundTile* layer = &root; layer != nullptr; layer = layer->Child()) {
        for (const GroundCell& cell : layer->Cells()) {
            volume += cell.height;
        }
    }
    return volume;
}

class GroundUpdateTest : public GroundTest {
protected:
    GroundUpdateTest() {
        // Only loose soil is given sliding properties, so the root and other materials in these
        // tests do not carry them.
        table.groundTypes = {{.id = kLooseSoil, .slides = true, .slopeThreshold = 0.2f, .slideRate = 10}};
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            table.Update(kFrame, false);
        }
    }

    /// The steepest step between a cell and its neighbours along x and z inside the block.
    static float SteepestStep(const GroundTile& top, std::int32_t from, std::int32_t to) {
        float steepest = 0.0f;
        for (std::int32_t row = from; row < to; ++row) {
            for (std::int32_t col = from; col < to; ++col) {
                steepest = std::max({steepest, std::abs(top.GetHeight(col, row) - top.GetHeight(col + 1, row)),
                                     std::abs(top.GetHeight(col, row) - top.GetHeight(col, row + 1))});
            }
        }
        return steepest;
    }
};

TEST_F(GroundUpdateTest, ALayerEmptiedByDiggingGoesAtTheNextUpdate) {
    GroundTile& root = FlatTile(0, 0, 5.0f);
    root.AddHeight(3, 3, 3, false, 0.5f);
    GroundTile& sand = root.GetTopTile();
    sand.AddHeight(4, 4, 5, false, 0.5f);
    GroundTile& gravel = root.GetTopTile();
    // Leaves 0.01 of the 0.5, and the layer is still removed: a remainder this small counts as
    // empty. Afterwards gravel hangs on the root and `sand` must not be used.
    sand.AddHeight(3, 3, 3, true, -0.49f);
    RunFrames(1);
    EXPECT_EQ(root.Child(), &gravel);
    EXPECT_EQ(gravel.GetLayerDepth(), 1);
    RunFrames(1);
    EXPECT_EQ(table.Queue().Count(), 0u) << "nothing is left to do once the ground is still";
}

TEST_F(GroundUpdateTest, ASteepHeapSlidesFlatWithoutLosingMaterial) {
    GroundTile& root = FlatTile(0, 0, 5.0f);
    for (std::int32_t row = 60; row < 68; ++row) {
        for (std::int32_t col = 60; col < 68; ++col) {
            // The first call makes the loose layer and later ones find it as the top, so the heap
            // of 8 x 8 cells ends up in one layer with its surface at 7.
            root.GetTopTile().AddHeight(col, row, kLooseSoil, false, 2.0f);
        }
    }
    const double volume = StackVolume(root);
    RunFrames(600);
    const GroundTile& top = root.GetTopTile();
    EXPECT_NEAR(StackVolume(root), volume, 1e-2);
    EXPECT_LT(top.GetHeight(63, 63), 6.9f);
    // Column 56 lies four cells outside the heap, so height above 5 there can only be material
    // that slid.
    EXPECT_GT(top.GetHeight(56, 63), 5.0f) << "the heap spreads";
    // A slide step spans up to five cells, so a single cell step may stand at up to five times the threshold.
    EXPECT_LE(SteepestStep(top, 40, 90), 0.2f * 5 + 0.05f);
}

TEST_F(GroundUpdateTest, CappedAndFirmCellsHoldTheirMaterial) {
    GroundTile& root = FlatTile(0, 0, 5.0f);
    // 0.8 is four times the threshold of 0.2, so neither heap would stay put without its flag.
    root.AddHeight(20, 20, kLooseSoil, false, 0.8f);
    GroundTile& loose = root.GetTopTile();
    loose.SetCellFlagsQuiet(20, 20, kCellHeightCap);
    loose.AddHeight(40, 40, kLooseSoil, false, 0.8f);
    // Every block that holds the firm cell, up to the longest step, is judged by a firm corner.
    for (std::int32_t row = 40; row <= 45; ++row) {
        for (std::int32_t col = 40; col <= 45; ++col) {
            loose.Cells()[static_cast<std::size_t>(loose.Index(col, row))].SetFlags(kCellFirm);
        }
    }
    RunFrames(300);
    EXPECT_FLOAT_EQ(loose.GetOwnHeight(20, 20), 0.8f) << "a capped cell never gives material away";
    // Firm ground is judged by five times the threshold, 5 * 0.2 = 1.0, which the step of 0.8 does
    // not reach.
    EXPECT_GT(loose.GetOwnHeight(40, 40), 0.4f) << "0.8 is below five times the threshold";
}

TEST_F(GroundUpdateTest, UpdatesRunOnceInTheNextFrameAndWaitWhilePaused) {
    GroundTile& root = FlatTile(0, 0, 5.0f);
    // Lets the new tile finish its own first updates, so that the count below comes from the
    // changes made here.
    RunFrames(2);
    ASSERT_EQ(table.Queue().Count(), 0u);
    root.AddHeight(1, 1, kSoil, false, 0.1f);
    root.AddHeight(2, 1, kSoil, false, 0.1f);
    root.MarkMeshDirty();
    // Three changes to one tile share a single queue entry.
    EXPECT_EQ(table.Queue().Count(), 1u);
    table.Update(kFrame, true);
    EXPECT_EQ(root.DirtyFlags() & kDirtyHeights, kDirtyHeights) << "nothing runs while paused";
    table.Update(kFrame, false);
    EXPECT_EQ(root.DirtyFlags() & (kDirtyHeights | kDirtyMap), 0);

    root.AddHeight(1, 1, kSoil, false, 0.1f);
    table.CancelUpdate(root);
    table.Update(kFrame, false);
    // Cancelling takes the tile out of the queue but keeps its dirty flags, so the pending work
    // remains visible on the tile.
    EXPECT_EQ(root.DirtyFlags() & kDirtyHeights, kDirtyHeights) << "a cancelled update does not run";
}

/// Writes down what the ground asks of its pictures.
class RecordingViews : public IGroundViewFactory {
public:
    struct Upload {
        // Serves to tell layers apart, not to reach them; the record does not keep the layer
        // alive.
        const GroundTile* layer;
        CellRect cells;
    };

    class View : public IGroundLayerView {
    public:
        explicit View(RecordingViews& owner) : owner(owner) {}
        void ApplyCells(GroundTile& layer, const CellRect& changed, CellChange /*change*/) override {
            owner.uploads.push_back({&layer, changed});
        }
        void ApplyMap(GroundTile& /*layer*/, const CellRect& /*changed*/) override { ++owner.mapUploads; }
        void QueueColliderRefit(GroundTile& /*root*/) override { ++owner.refits; }
        void DepthChanged(GroundTile& /*layer*/) override {}
        void ScrollGroundTexture(GroundTile& /*layer*/, float /*amount*/) override {}

    private:
        RecordingViews& owner;
    };

    std::unique_ptr<IGroundLayerView> CreateView(GroundTile& /*layer*/) override {
        return std::make_unique<View>(*this);
    }

    std::vector<Upload> uploads;
    int mapUploads = 0;
    int refits = 0;
};

TEST_F(GroundUpdateTest, OnlyTheChangedCellsOfTheChangedLayersAreUploaded) {
    RecordingViews views;
    // Set before the tiles are made, so that their layers can get recording views.
    table.viewFactory = &views;
    GroundTile& dug = FlatTile(0, 0, 5.0f);
    FlatTile(2, 0, 5.0f);
    FlatTile(0, 2, 5.0f);
    dug.AddHeight(60, 60, 3, false, 0.5f); // a layer of gravel on top
    // Flushes the uploads that creating the tiles and the extra layer brings, so the lists below
    // hold just the two digs.
    RunFrames(2);
    views.uploads.clear();
    views.refits = 0;

    dug.AddHeight(3, 4, kSoil, true, -0.2f);
    dug.AddHeight(10, 6, kSoil, true, -0.2f);
    RunFrames(1);
    // The root and the gravel above it, whose surface moved with it; nothing of the untouched tiles.
    ASSERT_EQ(views.uploads.size(), 2u);
    for (const RecordingViews::Upload& upload : views.uploads) {
        // The changes at (3, 4) and (10, 6) are joined into one rectangle that spans both, with
        // its last column and row included.
        EXPECT_EQ(upload.cells.firstCol, 3);
        EXPECT_EQ(upload.cells.firstRow, 4);
        EXPECT_EQ(upload.cells.lastCol, 10);
        EXPECT_EQ(upload.cells.lastRow, 6);
    }
    EXPECT_GE(views.refits, 1);

    views.uploads.clear();
    RunFrames(3);
    EXPECT_TRUE(views.uploads.empty()) << "still ground uploads nothing";
}

// Gives each test a load bed of 8 x 16 cells over 2 x 4 m, which makes a cell 0.25 m wide with an
// area of 0.0625. The constructor writes the bed's default floor to disk, so that it exists before
// a test calls MakeRoot.
class LoadBedTest : public GroundUpdateTest {
protected:
    LoadBedTest() {
        FileStore::Init({.data = folder.Path(),
                         .streamingAssets = folder.Path() / "assets",
                         .persistentData = folder.Path() / "save"});
        bed.savePath = folder.Path() / "save" / "bed.tile";
        // The built-in data of the bed: an empty floor of 8 x 16 cells.
        auto floor = GroundTile::CreateTileObject();
        floor->Init({.cells = {8, 16}, .skipParentCopy = true, .sizeX = 2, .sizeZ = 4});
        floor->ExportDefaultData(folder.Path() / "assets" / bed.DefaultDataName());
    }

    // Creates, initialises and registers the bed's root, then plans its target surface. The
    // fixture keeps ownership, so the returned reference lasts until `root` is reset. A test that
    // turns or moves the bed does so before this call.
    GroundTile& MakeRoot() {
        root = GroundTile::CreateTileObject();
        root->Init({.cells = {8, 16},
                    .tileIndex = GroundTile::kAttachedTileIndex,
                    .sizeX = 2,
                    .sizeZ = 4,
                    .container = &bed,
                    .table = &table});
        table.RegisterAttachedTile(*root);
        root->SetContainerTargets();
        return *root;
    }

    // Members are destroyed in reverse order, so the root goes before the bed it points to, and
    // both go before the table in the base class.
    TestLoadBed bed;
    std::unique_ptr<GroundTile> root;
};

TEST_F(LoadBedTest, EqualWallsPlanAFlatSurfaceAndAHalfFillRaisesEveryCellHalfway) {
    GroundTile& floor = MakeRoot();
    for (const float target : floor.Data().targetHeights) {
        ASSERT_FLOAT_EQ(target, 1.5f);
    }
    // The capacity is a sum of heights, 1.5 * 128 = 192, while FillContainer takes a volume.
    EXPECT_NEAR(floor.Data().capacityTotal, 1.5 * 8 * 16, 1e-6);

    // Half the capacity is 192 * 0.0625 / 2 = 6 cubic metres; spread over 8 square metres that is
    // 0.75 in each cell.
    floor.FillContainer(kLooseSoil, floor.Data().capacityTotal * floor.GetCellArea() / 2);
    const GroundTile& top = floor.GetTopTile();
    for (std::int32_t row = 0; row < 16; ++row) {
        for (std::int32_t col = 0; col < 8; ++col) {
            ASSERT_NEAR(top.GetHeight(col, row), 0.75f, 1e-5f);
        }
    }
    floor.Data().capacityTotal = 0.0;
    floor.FillContainer(kLooseSoil, 1.0);
    EXPECT_NEAR(top.GetHeight(0, 0), 0.75f, 1e-5f) << "a bed without room takes nothing";
}

TEST_F(LoadBedTest, MaterialAboveThePlanSpillsOntoCellsBelowItAndAFullBedKeepsIt) {
    GroundTile& floor = MakeRoot();
    floor.FillContainer(kLooseSoil, floor.Data().capacityTotal * floor.GetCellArea() * 0.5);
    GroundTile& load = floor.GetTopTile();
    // Puts a spike of 3.75 into a bed filled to 0.75. The heights then add up to 96 + 3 = 99 of
    // the 192 planned, so there is room for what spills.
    load.AddOwnHeight(4, 8, 3.0f);
    const double volume = StackVolume(floor);
    RunFrames(5);
    EXPECT_NEAR(StackVolume(floor), volume, 1e-3);
    EXPECT_LE(load.GetHeight(4, 8), 1.5f + 1e-4f);

    // Filled to the brim, the spill finds no room: it stays in the bed and says so.
    load.AddOwnHeight(2, 2, 20.0f);
    const double full = StackVolume(floor);
    RunFrames(2);
    EXPECT_NEAR(StackVolume(floor), full, 1e-2);
    TakeErrors();
    TakeWarnings();
}

TEST_F(LoadBedTest, AFloorAboveThePlanNeverDrivesTheLoadBelowZero) {
    GroundTile& floor = MakeRoot();
    for (std::int32_t row = 0; row < 16; ++row) {
        for (std::int32_t col = 0; col < 8; ++col) {
            // With the floor at 2.0 the room below the plan is negative in every cell. A spill
            // that used it unchecked could take more from the load than it holds.
            floor.SetHeight(col, row, 0, true, 2.0f); // above the planned 1.5
        }
    }
    floor.AddHeight(4, 8, kLooseSoil, false, 1.0f);
    const GroundTile& load = floor.GetTopTile();
    const double volume = StackVolume(floor);
    RunFrames(10);
    for (const GroundCell& cell : load.Cells()) {
        ASSERT_GE(cell.height, 0.0f);
    }
    EXPECT_NEAR(StackVolume(floor), volume, 1e-3);
    EXPECT_EQ(TakeWarnings().size(), 1u) << "said once, not every frame";
    EXPECT_FALSE(TakeErrors().empty()) << "a bed with no room below the plan says where the spill stays";
}

TEST_F(LoadBedTest, WorldCornersFollowTheBedsTurnAndAWorldLayerIsNoBed) {
    bed.rotation = Quaternion::AngleAxis(90, {0, 1, 0});
    bed.position = {10, 2, 20};
    GroundTile& floor = MakeRoot();
    // Refreshes the corners for the turned bed before the table is asked which bed lies under a
    // point.
    const auto& corners = floor.UpdateWorldCorners();
    float minX = corners[0].x;
    float maxX = corners[0].x;
    for (const Vector3& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
    }
    EXPECT_NEAR(maxX - minX, 4.0f, 1e-4f) << "the bed's length now lies along x";
    // The query has y = 0 while the bed stands at y = 2: the lookup goes by x and z.
    EXPECT_EQ(table.FindAttachedTopTile({11.5f, 0, 20.5f}), &floor.GetTopTile());
    EXPECT_EQ(table.FindAttachedTopTile({10.0f, 0, 22.0f}), nullptr);

    // A tile of the world has no container, so the call logs a warning instead of marking one.
    FlatTile(0, 0).MarkContainerDirty();
    EXPECT_EQ(TakeWarnings().size(), 1u);
}

TEST_F(LoadBedTest, ABedThatFreesItsStackLeavesNothingBehindInTheTable) {
    GroundTile& floor = MakeRoot();
    floor.AddHeight(2, 2, kLooseSoil, false, 0.4f);
    ASSERT_GT(table.Queue().Count(), 0u);
    // Frees the root and the loose layer above it while an update is still queued. The table must
    // drop its entries for them, or the frame below would reach freed layers.
    root.reset();
    EXPECT_EQ(table.Queue().Count(), 0u);
    EXPECT_TRUE(table.AttachedTiles().empty());
    RunFrames(1);
}

} // namespace
} // namespace sitework::test
