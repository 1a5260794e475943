/*
 * Checks the GameFlags bit set from two sides: queries that read several bits at once, and setters
 * that change one bit and raise events. Set replaces the whole set silently, so the tests use it
 * to reach a starting state without touching their counters. Who is told depends on the bits
 * already stored, so the order of calls in the second test matters.
 */
#include "data/config/game_flags.h"
#include "foundation/events/event_channel_registry.h"

#include <gtest/gtest.h>

#include <vector>

namespace sitework {

namespace {

// The flags are static, so they are zeroed before a test, against what other fixtures left, and
// after it for the tests that follow.
struct FlagsTest : testing::Test {
    FlagsTest() { GameFlags::Set(0); }
    ~FlagsTest() override { GameFlags::Set(0); }
};

TEST_F(FlagsTest, CompositeTestsReadTheWholeSet) {
    struct Case {
        std::int32_t flags;
        bool inGameOnly;
        bool vehicleControls;
    };
    // The value 4 alone counts as in game only. Adding 2 (6) or 16 (20) also takes the vehicle
    // controls away, adding 8 (12) or 128 (132) does not, and 8 grants them even without 4.
    for (const Case& each : std::vector<Case>{{4, true, true},
                                              {6, false, false},
                                              {12, false, true},
                                              {132, false, true},
                                              {8, false, true},
                                              {20, false, false},
                                              {0, false, false}}) {
        GameFlags::Set(each.flags);
        EXPECT_EQ(GameFlags::IsInGameOnly(), each.inGameOnly) << each.flags;
        EXPECT_EQ(GameFlags::AllowsVehicleControls(), each.vehicleControls) << each.flags;
    }
}

TEST_F(FlagsTest, SettersNotifyOnEveryCallAndOnlyWhereTheStateAsks) {
    int busy = 0;
    int inGame = 0;
    std::vector<GameFlag> popupBlocks;
    int releases = 0;
    int resumes = 0;
    GameFlagsEvents& events = GameFlags::Events();
    const Delegate<void(const BusyChangedArgs&)> onBusy([&](const BusyChangedArgs&) { ++busy; });
    const Delegate<void(const InGameChangedArgs&)> onInGame([&](const InGameChangedArgs&) { ++inGame; });
    // The registry is static while the lambdas refer to counters on this stack frame. Both
    // delegates are named so that the same objects can be removed at the end; left in place, they
    // would write to dead variables.
    EventChannelRegistry::BusyChanged += onBusy;
    EventChannelRegistry::InGameChanged += onInGame;
    Subscription c = events.popupBlockChanged.Subscribe([&](GameFlag flag, bool) { popupBlocks.push_back(flag); });
    Subscription d = events.releaseUnusedAssets.Subscribe([&] { ++releases; });
    Subscription e = events.cameraFocusReleased.Subscribe([&] { ++resumes; });

    GameFlags::SetWindowSlotAOpen(true);
    GameFlags::SetBusy(true);
    GameFlags::SetBusy(true);
    EXPECT_EQ(busy, 2);
    EXPECT_TRUE(popupBlocks.empty()) << "outside the game nobody is told";
    EXPECT_EQ(releases, 0);
    GameFlags::SetLeavingGame(true);
    GameFlags::SetBusy(true);
    EXPECT_EQ(popupBlocks, std::vector<GameFlag>{GameFlag::Busy}) << "but the game being left is told of the loading";
    GameFlags::SetLeavingGame(false);
    popupBlocks.clear();

    GameFlags::Set(static_cast<std::int32_t>(GameFlag::InGame));
    EXPECT_TRUE(GameFlags::IsInGame());
    EXPECT_EQ(inGame, 0) << "storing the whole set tells nobody";

    // Opening slot A and closing slot B both report a popup block, the camera calls do not. These
    // four calls together raise one release of unused assets and one release of the camera focus.
    GameFlags::SetWindowSlotAOpen(true);
    GameFlags::SetWindowSlotBOpen(false);
    GameFlags::SetCameraFocusActive(true);
    GameFlags::SetCameraFocusActive(false);
    EXPECT_EQ(popupBlocks, (std::vector<GameFlag>{GameFlag::WindowSlotA, GameFlag::WindowSlotB}));
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(resumes, 1);
    EXPECT_EQ(GameFlags::Describe(), "InGame|WindowSlotA");
    GameFlags::SetInGame(false);
    EXPECT_EQ(inGame, 1);
    EventChannelRegistry::BusyChanged -= onBusy;
    EventChannelRegistry::InGameChanged -= onInGame;
}

} // namespace

} // namespace sitework
