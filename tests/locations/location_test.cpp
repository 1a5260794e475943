/*
 * Exercises a Location on its own: which points it contains, how its cargo slots are laid out,
 * when a machine counts as inside, when it unlocks and what survives storing. Each test starts
 * from a fresh Square() and changes only the fields it is about. The tests on LocationTest also
 * use what the fixture supplies: a machine record, and the lists of changes and unlocks that the
 * calls are expected to fill. Stages are set on the current game state, so they must be set before
 * the call that reads them.
 */
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/datafile/data_file_section.h"
#include "locations/core/location.h"
#include "locations/location_fixture.h"
#include "locations/stages/qv_evo_bounds.h"

#include <gmock/gmock.h>

namespace sitework::test {
namespace {

/// A square of 20 m about (0, 0) with its base at 10 m.
Location Square(bool heightBand = false) {
    Location location;
    location.name = "Square";
    location.kind = LocationKind::Depot;
    location.position = {0, 10, 0};
    location.outline = {{-10, 10, -10}, {10, 10, -10}, {10, 10, 10}, {-10, 10, 10}};
    location.useHeightBand = heightBand;
    // Counted up from the base at 10, this puts the top of the band at 15. It has no effect while
    // useHeightBand is false.
    location.heightRange = 5;
    return location;
}

TEST(LocationPoints, TheHeightBandReachesFromJustBelowTheBaseToTheTopInclusive) {
    const Location banded = Square(true);
    const struct {
        Vector3 point;
        bool inside;
    } cases[] = {
        {{0, 9.6f, 0}, true},                          // 0.4 below the base
        {{0, 9.59f, 0}, false},                        // 0.41 below
        {{0, 15, 0}, true},                            // exactly at the top of the band
        {{0, 15.01f, 0}, false}, {{11, 10, 0}, false}, // beside the outline
    };
    for (const auto& [point, inside] : cases) {
        // Only the height is printed, so a failure that shows 10 is the case beside the outline.
        EXPECT_EQ(banded.ContainsPoint(point), inside) << point.y;
    }
    EXPECT_TRUE(Square(false).ContainsPoint({0, 1000, 0})); // no band: only the outline counts
}

TEST(LocationPoints, TheSlotGridRunsAlongXThenZInsideTheOutline) {
    // 1.1 m wide: one column at the smallest x.
    const std::vector<Vector3> narrow{{0, 0, 0}, {1.1f, 0, 0}, {0, 0, 3}};
    // The second argument becomes the height of every slot, so the slots stand at 4 although the
    // outline lies at 0.
    const std::vector<CargoSlot> column = Location::BuildSlotGrid(narrow, 4);
    ASSERT_EQ(column.size(), 3u);
    for (const CargoSlot& slot : column) {
        EXPECT_EQ(slot.position.x, 0);
        EXPECT_EQ(slot.position.y, 4);
    }
    EXPECT_LT(column[0].position.z, column[1].position.z);

    const Location square = Square();
    const std::vector<CargoSlot> grid = Location::BuildSlotGrid(square.outline, 10);
    // Without this, an empty grid would pass the sorting check below.
    ASSERT_FALSE(grid.empty());
    EXPECT_TRUE(std::is_sorted(grid.begin(), grid.end(), [](const CargoSlot& a, const CargoSlot& b) {
        return a.position.x < b.position.x || (a.position.x == b.position.x && a.position.z < b.position.z);
    }));
    EXPECT_TRUE(Location::BuildSlotGrid({}, 0).empty());
    // BuildSlotGrid is static and returns a separate list, so the grid built above never became
    // part of this square.
    EXPECT_TRUE(square.FindFreeCargoSlot({1, 1, 1}, {}).IsEmpty()); // a location without slots offers none
}

TEST(LocationPoints, StageAreasHoldTheirLowAndLeftEdgesButNotTheirHighAndRightOnes) {
    // Each side is half open: x = 0 is inside and x = 10 is outside, and the same holds for z. Two
    // areas that share an edge therefore do not both claim a point on it.
    const QvEvoBounds area{2, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
    const struct {
        float x, z;
        bool inside;
    } cases[] = {{5, 0, true}, {5, 10, false}, {0, 5, true}, {10, 5, false}, {5, 5, true}, {-1, 5, false}};
    for (const auto& [x, z, inside] : cases) {
        EXPECT_EQ(area.Contains(x, z), inside) << x << ", " << z;
    }
    // An area without corners holds nothing, not even the origin.
    EXPECT_FALSE(QvEvoBounds{}.Contains(0, 0));
}

TEST_F(LocationTest, AMachineEntersAndLeavesByItsPointsAndIsTaggedWithThePlace) {
    Location square = Square();
    square.ApplyMachineRule(record, {0, 10, 0}, Corners(0, 0), false);
    EXPECT_TRUE(square.ContainsMachine(record));
    EXPECT_TRUE(record.HasTag("Square"));
    EXPECT_TRUE(square.IsUnlocked()); // entering unlocks
    // Applying the rule again to a machine already inside must raise no second change; the list
    // checked below holds one true and one false.
    square.ApplyMachineRule(record, {0, 10, 0}, Corners(0, 0), false);
    square.ApplyMachineRule(record, {40, 10, 0}, Corners(40, 0), false); // beyond the tracking radius
    EXPECT_FALSE(square.ContainsMachine(record));
    EXPECT_FALSE(record.HasTag("Square"));
    EXPECT_THAT(changes, testing::ElementsAre(true, false));
    EXPECT_THAT(unlocks, testing::ElementsAre("Square"));

    // The machine has left by now, so a false result below means that it was refused entry.
    record.state = MachineRecord::kAtDepot; // not in the world: never enters
    square.ApplyMachineRule(record, {0, 10, 0}, Corners(0, 0), false);
    EXPECT_FALSE(square.ContainsMachine(record));
}

TEST_F(LocationTest, WithAllPointsRequiredAMachineHalfInsideKeepsWhatItWas) {
    Location square = Square();
    square.requireAllPoints = true;
    // Centred on the edge at x = 10, so some points are in and some out. That mixed state changes
    // nothing: the machine was outside and stays outside.
    square.ApplyMachineRule(record, {10, 10, 0}, Corners(10, 0), false); // straddling the edge
    EXPECT_FALSE(square.ContainsMachine(record));
    square.ApplyMachineRule(record, {0, 10, 0}, Corners(0, 0), false);
    EXPECT_TRUE(square.ContainsMachine(record));
    // The very call that left the machine outside before now leaves it inside, because the earlier
    // state decides. This keeps a machine standing on the edge from flickering in and out.
    square.ApplyMachineRule(record, {10, 10, 0}, Corners(10, 0), false);
    EXPECT_TRUE(square.ContainsMachine(record));
    square.ApplyMachineRule(record, {14, 10, 0}, Corners(14, 0), false); // wholly out, still within the radius
    EXPECT_FALSE(square.ContainsMachine(record));
}

TEST_F(LocationTest, UnlockingWaitsForTheExpansionStageAndHappensOnce) {
    GameState& profile = SaveSlotManager::GetCurrentGameState();
    profile.SetEvoStage(1);
    Location plot = Square();
    plot.requiredStage = 3;
    // Stage 1 is below the required 3, so the call is refused and leaves no notice. It is not
    // remembered either: Unlock is called again once the stage is reached.
    plot.Unlock(true);
    EXPECT_FALSE(plot.IsUnlocked());
    profile.SetEvoStage(3);
    plot.Unlock(true);
    plot.Unlock(true);
    EXPECT_TRUE(plot.IsUnlocked());
    EXPECT_THAT(unlocks, testing::ElementsAre("Square"));

    Location zone = Square();
    zone.kind = LocationKind::MissionZone; // quiet: unlocks without a notice
    zone.Unlock(true);
    EXPECT_TRUE(zone.IsUnlocked());
    // Both locations are named Square, so it is the count that shows the zone added no notice of
    // its own.
    EXPECT_EQ(unlocks.size(), 1u);
}

TEST_F(LocationTest, AStageYardIsAvailableOnceTheSiteReachesItsStage) {
    GameState& profile = SaveSlotManager::GetCurrentGameState();
    Location yard = Square();
    yard.kind = LocationKind::StageYard;
    yard.requiredStage = 3;
    // For a yard, requiredStage is held against the site stage, not the evo stage that the
    // unlocking test sets. Reaching the number is enough: 2 is too low and 3 will do.
    profile.SetSiteStage(2);
    EXPECT_FALSE(yard.IsAvailable());
    profile.SetSiteStage(3);
    EXPECT_TRUE(yard.IsAvailable());
}

TEST_F(LocationTest, TheStoredFormIsTheNameAndTheFlagAndTheSiloStaysOpen) {
    Location open = Square();
    open.SetUnlockedForLoad(true);
    DataFileSection section;
    section.Add(std::vector<Location>{open});
    const auto stored = section.FirstValue<std::vector<Location>>();
    // Stops the test before the pointer is followed if nothing was read back.
    ASSERT_TRUE(stored && stored->size() == 1);
    EXPECT_EQ(stored->front().name, "Square");
    EXPECT_TRUE(stored->front().IsUnlocked());

    Location silo = Square();
    silo.kind = LocationKind::CompanySilo;
    // Neither taking over the flag of a newly created location nor a reset closes a silo. The
    // depot below shows the contrast: the same reset locks it again.
    silo.CopyUnlockedFrom(Location::Create());
    EXPECT_TRUE(silo.IsUnlocked());
    silo.ResetRuntimeState();
    EXPECT_TRUE(silo.IsUnlocked());
    Location depot = Square();
    depot.SetUnlockedForLoad(true);
    depot.ResetRuntimeState();
    EXPECT_FALSE(depot.IsUnlocked());
}

} // namespace
} // namespace sitework::test
