/*
 * Drives a LapTimer through simulated engine time and checks which laps it counts, the times it
 * reports and when its table is on screen. The fixture builds a new timer for each test, and
 * DriveLap feeds it sector crossings, with sector 0 as the line. A lap must already be running for
 * DriveLap's times to mean anything, so the timing tests first call OnSector(0).
 */
#include "data/config/game_flags.h"
#include "devtools/vehicle/lap_timer.h"
#include "engine/gui/gui_system.h"
#include "engine_api/objects/game_object.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

class LapTimerTest : public EngineTest {
protected:
    LapTimerTest() {
        timer = &GameObject::Create("Lap Timer").AddComponent<LapTimer>();
        timer->minLapTime = 2.0f;
        RunFrames(2);
    }

    /// Passes the sectors in turn, a second apart, and crosses the line.
    void DriveLap(std::initializer_list<int> sectors) {
        // Time runs before each crossing, so a lap lasts as many seconds as the list has entries:
        // {1, 2, 0} takes three.
        for (const int sector : sectors) {
            RunSeconds(1);
            timer->OnSector(sector);
        }
    }

    LapTimer* timer = nullptr;
};

TEST_F(LapTimerTest, ALapCountsOnlyWithEverySectorInOrderAndLongerThanTheLeast) {
    timer->OnSector(0);
    DriveLap({1, 1, 2, 0});
    ASSERT_EQ(timer->GetLapTimes().size(), 1u) << "a sector reached twice changes nothing";
    EXPECT_NEAR(timer->GetLastLapTime(), 4.0f, 0.05f);
    EXPECT_NEAR(timer->GetSectorTimes()[0], 1.0f, 0.05f);
    EXPECT_NEAR(timer->GetSectorTimes()[1], 2.0f, 0.05f);
    EXPECT_NEAR(timer->GetSectorTimes()[2], 1.0f, 0.05f) << "the last sector's time comes with the line";

    DriveLap({2});
    EXPECT_TRUE(timer->IsInvalid()) << "sector 1 was skipped";
    EXPECT_EQ(timer->GetSectorTimes()[0], 0.0f);
    DriveLap({0});
    EXPECT_FALSE(timer->IsInvalid()) << "the line starts a fresh lap";
    EXPECT_EQ(timer->GetLapTimes().size(), 1u);

    DriveLap({0});
    EXPECT_EQ(timer->GetLapTimes().size(), 1u) << "the line twice restarts the lap uncounted";
    // No frames run between these calls, so the lap has the right order but no length, below the
    // 2-second minimum.
    timer->OnSector(1);
    timer->OnSector(2);
    timer->OnSector(0);
    EXPECT_EQ(timer->GetLapTimes().size(), 1u) << "too short to count";
    // At four seconds this lap is long enough, so only sector 3 can keep it from counting.
    DriveLap({1, 2, 3, 0});
    EXPECT_EQ(timer->GetLapTimes().size(), 1u) << "a sector beyond the course spoils the lap";
}

TEST_F(LapTimerTest, TheBestLapIsTheShortestCounted) {
    timer->OnSector(0);
    DriveLap({1, 2, 0});
    // The extra two seconds make the second lap 2 + 3 = 5, so best and last differ.
    RunSeconds(2);
    DriveLap({1, 2, 0});
    ASSERT_EQ(timer->GetLapTimes().size(), 2u);
    EXPECT_NEAR(timer->GetBestLapTime(), 3.0f, 0.05f);
    EXPECT_NEAR(timer->GetLastLapTime(), 5.0f, 0.05f);
    const std::vector<std::string> lines = timer->BuildLines();
    ASSERT_EQ(lines.size(), 1u + 3u + 2u);
    // rfind with position 0 matches only at the start of the line, making this a prefix check.
    EXPECT_EQ(lines[4].rfind("Best  0:03.", 0), 0u) << lines[4];
}

TEST_F(LapTimerTest, TheTableGivesWayToWhatCoversThePlay) {
    const auto tableShown = [this] {
        // Frames must run first so that the GUI reflects the flag just set.
        RunFrames();
        return engine::GuiSystem::Get().Locator().FindText("Best").has_value();
    };
    ASSERT_TRUE(tableShown());
    // The bug-report form, a list or a window over the play: the table goes with the HUD under it.
    GameFlags::CoverPlay(true);
    EXPECT_FALSE(tableShown()) << "drawn over the form";
    GameFlags::CoverPlay(false);
    EXPECT_TRUE(tableShown());
}

TEST(LapTimer, TimesReadAsMinutesSecondsAndMilliseconds) {
    EXPECT_EQ(LapTimer::FormatLapTime(83.25f), "1:23.250");
    EXPECT_EQ(LapTimer::FormatSectorTime(0.0f), "");
    // Below a minute the minutes part is dropped; 95 seconds brings it back as 1:35.
    EXPECT_EQ(LapTimer::FormatSectorTime(12.5f), "12.500");
    EXPECT_EQ(LapTimer::FormatSectorTime(95.0f), "1:35.000");
}

} // namespace
} // namespace sitework::test
