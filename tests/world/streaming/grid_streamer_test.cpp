/*
 * Checks which cells the grid streamer loads, announces and drops as a focus point moves, without
 * a scene or any assets. The streamer reports through GridCellServices, and the Recorder behind
 * that interface logs each call with its cell in one sequence. Tests feed positions to Update,
 * clear the log between steps, and compare the logged cells with the streamer's own state. Much of
 * that state carries over from one Update to the next, such as the focus cell, the quarter and the
 * announced edges, so the order of the steps matters.
 */
#include "world/streaming/grid_cell_services.h"
#include "world/streaming/grid_streamer.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace sitework {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

constexpr float kCell = 150;

/// Notes every call as text, so that a test can read the order.
class Recorder final : public GridCellServices {
public:
    std::vector<std::string> calls;

    // Returns the cells of one kind of call in the order in which they were made. A name that was
    // never noted gives an empty list, so a misspelt one would satisfy a check for emptiness.
    std::vector<IntPoint> Cells(const std::string& name) const {
        std::vector<IntPoint> cells;
        for (const auto& [call, cell] : log) {
            if (call == name) {
                cells.push_back(cell);
            }
        }
        return cells;
    }
    void Clear() { log.clear(); }

    void EnterCell(IntPoint c) override { Note("enter", c); }
    void LeaveCell(IntPoint c) override { Note("leave", c); }
    void RequestCell(IntPoint c) override { Note("request", c); }
    void FocusCell(IntPoint c) override { Note("focus", c); }
    void ActivateTile(IntPoint c) override { Note("activate", c); }
    void DeactivateTile(IntPoint c) override { Note("deactivate", c); }
    void LeaveTileNear(IntPoint c) override { Note("leaveNear", c); }
    void LoadCellProps(IntPoint c) override { Note("props", c); }
    void UnloadCellProps(IntPoint c) override { Note("unprops", c); }
    void ReleaseCellArea(IntPoint c) override { Note("releaseArea", c); }
    void RequestCellArea(IntPoint c) override { Note("requestArea", c); }

private:
    void Note(const std::string& name, IntPoint cell) { log.emplace_back(name, cell); }
    std::vector<std::pair<std::string, IntPoint>> log;
};

/// A point in cell (x, z), `u` and `v` units from its south-west corner.
Vector3 At(int x, int z, float u = 75, float v = 75) {
    // Works for negative cells too: cell -7 with the default offset gives -7 x 150 + 75 = -975. An
    // offset above 150 reaches into the next cell, which the edge tests use.
    return {x * kCell + u, 0, z * kCell + v};
}

// Steps along the grid between two cells, diagonals counting as two. Rings 0 to 2 hold 1 + 4 + 8 =
// 13 cells, the loaded diamond; rings 0 to 4 add 12 + 16 for the 41 of the window.
int Ring(IntPoint a, IntPoint b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

class GridStreamerTest : public testing::Test {
protected:
    // Has to stand before the streamer, which is given its address on construction.
    Recorder services;
    GridStreamer streamer{5, 2, kCell, &services};
};

TEST_F(GridStreamerTest, TheFirstUpdateLoadsTheDiamondAndAnnouncesTheWindowFocusFirst) {
    // The second focus has a negative coordinate, where rounding toward zero instead of down would
    // pick the wrong cell.
    for (const IntPoint focus : {IntPoint{0, 0}, IntPoint{-7, 3}}) {
        Recorder fresh;
        GridStreamer grid(5, 2, kCell, &fresh);
        grid.Update(At(focus.x, focus.y));
        EXPECT_EQ(grid.LoadedCells().size(), 13u);
        EXPECT_EQ(grid.WindowCells().size(), 41u);
        for (const auto& [cell, distance] : grid.LoadedCells()) {
            EXPECT_LE(Ring(cell, focus), 2);
        }
        const std::vector<IntPoint> activated = fresh.Cells("activate");
        ASSERT_EQ(activated.size(), 13u);
        EXPECT_EQ(activated.front(), focus);
        // Loading enters a cell once, and announcing the window enters it again.
        EXPECT_EQ(fresh.Cells("enter").size(), 13u + 41u);
        EXPECT_EQ(grid.GetWindowSize(), 9);
        EXPECT_EQ(grid.GetHalfWindow(), 4);
    }
}

TEST_F(GridStreamerTest, CellsAheadLoadFirst) {
    // The heading has to be set before the update that sorts the cells. For cells straight ahead
    // the keys below fit the ring less 2: 1 - 2 = -1 and 2 - 2 = 0.
    streamer.SetForward({0, 0, 1}); // north
    streamer.Update(At(0, 0));
    const std::vector<IntPoint> order = services.Cells("activate");
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(order[0], IntPoint(0, 0));
    EXPECT_EQ(order[1], IntPoint(0, 1)); // key -1, before the east and west neighbours at 1
    EXPECT_EQ(order[2], IntPoint(0, 2)); // key 0 straight ahead
}

TEST_F(GridStreamerTest, HeadingCodesAtTheirBorders) {
    const struct {
        float degrees;
        int code;
    } cases[] = {{0, 1}, {22.5f, 3}, {90, 2}, {157.5f, 6}, {180, 4}, {-157.5f, 12}, {-90, 8}, {-22.5f, 9}};
    for (const auto& c : cases) {
        const float radians = c.degrees * 3.1415927f / 180.0f;
        // Degrees run clockwise from north, so the sine goes to x and the cosine to z.
        streamer.SetForward({std::sin(radians), 0, std::cos(radians)});
        EXPECT_EQ(streamer.GetHeadingCode(), c.code) << c.degrees;
    }
    // A heading that is not a number has no direction and gives code 0.
    streamer.SetForward({NAN, 0, 1});
    EXPECT_EQ(streamer.GetHeadingCode(), 0);
}

TEST_F(GridStreamerTest, TheFocusCellMovesOnlyFifteenUnitsPastItsEdge) {
    streamer.Update(At(0, 0));
    services.Clear();
    // At x 164 the point is already in the next cell, yet the focus stays, so a point that wavers
    // about an edge does not load and unload cells each time. At x 166 the focus moves.
    streamer.Update(At(0, 0, kCell + 14));
    EXPECT_EQ(streamer.GetFocusCell(), IntPoint(0, 0));
    EXPECT_TRUE(services.Cells("activate").empty());

    streamer.Update(At(0, 0, kCell + 16));
    EXPECT_EQ(streamer.GetFocusCell(), IntPoint(1, 0));
    // One step east brings one new cell in each row and drops one at the other end. The diamond
    // has five rows and the window nine.
    EXPECT_EQ(services.Cells("activate").size(), 5u);
    EXPECT_EQ(services.Cells("deactivate").size(), 5u);
    for (const IntPoint cell : services.Cells("deactivate")) {
        EXPECT_LT(cell.x, 1); // the west side
    }
    // Nine window cells leave and nine are announced, besides the five loaded cells that enter.
    EXPECT_EQ(services.Cells("enter").size(), 5u + 9u);
    EXPECT_EQ(services.Cells("leave").size(), 5u + 9u);
    EXPECT_EQ(streamer.LoadedCells().size(), 13u);
    EXPECT_EQ(streamer.WindowCells().size(), 41u);
}

TEST_F(GridStreamerTest, AnEdgeIsAnnouncedOncePerCell) {
    streamer.Update(At(0, 0));
    services.Clear();
    streamer.Update(At(0, 0, kCell - 9)); // within 10 units of the east edge
    streamer.Update(At(0, 0, kCell - 5));
    // Going back to the middle does not clear the east bit, so the next approach to the same edge
    // asks for nothing.
    streamer.Update(At(0, 0, 75));
    streamer.Update(At(0, 0, kCell - 9));
    EXPECT_THAT(services.Cells("request"), ElementsAre(IntPoint(2, 0)));
    EXPECT_EQ(streamer.GetApproachFlags(), GridStreamer::kEast);

    // At x 5 the west edge is near: cell (-2, 0) is asked for and the east bit goes, which lets
    // the following approach ask for (2, 0) a second time.
    streamer.Update(At(0, 0, 5)); // the west edge clears the east bit
    streamer.Update(At(0, 0, kCell - 9));
    EXPECT_THAT(services.Cells("request"), ElementsAre(IntPoint(2, 0), IntPoint(-2, 0), IntPoint(2, 0)));
}

TEST_F(GridStreamerTest, DistancesFollowTheQuarterOfTheFocus) {
    // Before the first build every position lies beyond the quarter bounds, so the first step reads north-east.
    streamer.Update(At(0, 0, 20, 20));
    EXPECT_EQ(streamer.GetQuadrant(), GridStreamer::kNorthEast);
    // The same position again, now measured against the bounds that the first update set up.
    streamer.Update(At(0, 0, 20, 20));
    EXPECT_EQ(streamer.GetQuadrant(), GridStreamer::kSouthWest);
    // Distances count from the two by two block on the side of the quarter. In the south-west that
    // block is x -1 to 0 and z -1 to 0, so (1, 0) is one cell off and (2, -1) two.
    EXPECT_EQ(streamer.CellDistance({-1, -1}), 0);
    EXPECT_EQ(streamer.CellDistance({1, 0}), 1);
    EXPECT_EQ(streamer.CellDistance({2, -1}), 2);

    streamer.Update(At(0, 0, 130, 130)); // north-east
    EXPECT_EQ(streamer.GetQuadrant(), GridStreamer::kNorthEast);
    services.Clear();
    streamer.Update(At(0, 0, 20, 130)); // flips to north-west in the same cell
    EXPECT_EQ(streamer.GetQuadrant(), GridStreamer::kNorthWest);
    // The block moved from x 0 to 1 over to x -1 to 0. Its two new western cells get the focus
    // call, while (1, 0) and (1, 1) go from 0 to 1.
    EXPECT_EQ(streamer.LoadedCells().at({1, 0}), 1);
    EXPECT_EQ(streamer.LoadedCells().at({-1, 0}), 0);
    EXPECT_THAT(services.Cells("focus"), UnorderedElementsAre(IntPoint(-1, 0), IntPoint(-1, 1)));
    EXPECT_TRUE(services.Cells("leaveNear").empty()); // 0 to 1 is still near
    // Inside the middle band nothing flips back.
    streamer.Update(At(0, 0, 80, 130));
    EXPECT_EQ(streamer.GetQuadrant(), GridStreamer::kNorthWest);
}

TEST_F(GridStreamerTest, NearCellsGetTheirAreaAndFarOnesLoseIt) {
    streamer.Update(At(0, 0));
    EXPECT_EQ(services.Cells("requestArea").size(), 9u); // the focus, its block and the ring around it
    services.Clear();
    // From focus (1, 0) the cell (-2, 0) is three steps away and leaves the diamond. Cell (-1, 0)
    // is two steps away and stays loaded, but loses its area.
    streamer.Update(At(1, 0, 75)); // east by one cell
    // Cell (-1, 0) falls to ring 2 and the far west ones leave.
    const std::vector<IntPoint> released = services.Cells("releaseArea");
    EXPECT_NE(std::find(released.begin(), released.end(), IntPoint(-1, 0)), released.end());
    EXPECT_NE(std::find(released.begin(), released.end(), IntPoint(-2, 0)), released.end());
    for (const IntPoint cell : services.Cells("requestArea")) {
        EXPECT_LE(streamer.CellDistance(cell), 1);
    }
}

TEST_F(GridStreamerTest, ListenersRunOncePerLoadedCellAndCanLeave) {
    int calls = 0;
    const GridStreamer::Listener listener([&calls] { ++calls; });
    streamer.AddListener(listener);
    // Adding the same listener twice must not double the calls: 13 are expected below, not 26. One
    // removal is then enough to silence it.
    streamer.AddListener(listener);
    streamer.Update(At(0, 0));
    EXPECT_EQ(calls, 13);
    streamer.RemoveListener(listener);
    streamer.Update(At(3, 0));
    EXPECT_EQ(calls, 13);
}

TEST_F(GridStreamerTest, TracksTheCellsOfProviders) {
    struct Point final : PositionProvider {
        Vector3 position;
        Vector3 GetWorldPosition() const override { return position; }
    } point;
    point.position = At(4, -2);
    streamer.Track(point);
    EXPECT_EQ(streamer.FindTracked(point)->cell, IntPoint(4, -2));
    EXPECT_EQ(streamer.FindTracked(point)->previousCell, GridStreamer::kNoCell);
    // Nothing tells the streamer of the move; Update asks the provider for its position.
    // Afterwards previousCell holds the new cell (5, -2), not the one that was left.
    point.position = At(5, -2);
    streamer.Update(At(0, 0));
    EXPECT_EQ(streamer.FindTracked(point)->previousCell, IntPoint(5, -2));
    // The provider is a local that the streamer refers to, and the fixture's streamer outlives it,
    // so it has to be untracked before the test returns.
    streamer.Untrack(point);
    EXPECT_EQ(streamer.FindTracked(point), nullptr);
}

// Both bounds are exclusive, shown by x 10 at the upper end and z 0 at the lower. Height plays no
// part, as the point at y 99 shows.
TEST(GridRectTest, AnEdgeIsOutside) {
    const GridStreamer::GridRect rect(0, 0, 0, 10, 0, 10);
    EXPECT_TRUE(rect.Contains({5, 99, 5}));
    EXPECT_FALSE(rect.Contains({10, 0, 5}));
    EXPECT_FALSE(rect.Contains({5, 0, 0}));
}

} // namespace
} // namespace sitework
