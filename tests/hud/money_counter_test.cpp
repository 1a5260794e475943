/*
 * Follows the HUD's money counter through a change of cash: it holds the old amount beside the
 * change for about two seconds, then counts to the new one in about a second. Tests change the
 * profile's money, let time run and read the text, the displayed amount and the change still
 * pending. That pending change is static, so it outlives a hidden counter and is dropped when the
 * game is left.
 */
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "engine_api/canvas/text.h"
#include "hud/widgets/money_counter.h"
#include "ui/ui_test_support.h"

namespace sitework {
namespace {

class MoneyCounterTest : public test::UITest {
protected:
    // The money is set before the counter spawns, so it opens on $10,000 with nothing to count.
    MoneyCounterTest() {
        SaveSlotManager::SelectSlot(1);
        Profile().GetData().money = 10000;
        GameFlags::Set(static_cast<std::int32_t>(GameFlag::InGame));
        GameObject& root = SpawnCanvas("[{name: Money, prefab: ui/hud/money_counter}]");
        counter = Find(root, "Money").GetComponent<MoneyCounter>().Get();
    }

    static GameState& Profile() { return SaveSlotManager::GetCurrentGameState(); }
    std::string Shown() const { return std::string(counter->moneyText->GetText()); }

    MoneyCounter* counter = nullptr;
};

TEST_F(MoneyCounterTest, AGainShowsBesideTheOldAmountThenCountsUpToTheNewOne) {
    EXPECT_EQ(Shown(), "$10,000");
    Profile().AddMoney(1500);
    EXPECT_TRUE(counter->IsWaiting());
    EXPECT_EQ(counter->DisplayedMoney(), 10000);
    EXPECT_NE(Shown().find("$1,500"), std::string::npos) << Shown();
    EXPECT_NE(Shown().find("$10,000"), std::string::npos) << Shown();
    EXPECT_NEAR(counter->Step(), 50, 1) << "a thirtieth of the change: about a second of frames";

    // The times add up from the gain: at 1.9 s it still waits, at 2.2 s it is counting, and by 3.4
    // s it has finished.
    RunSeconds(1.9);
    EXPECT_EQ(counter->DisplayedMoney(), 10000) << "still showing the change";
    RunSeconds(0.3);
    ASSERT_TRUE(counter->IsCounting());
    const std::int32_t midway = counter->DisplayedMoney();
    EXPECT_GT(midway, 10000);
    EXPECT_LT(midway, 11500);
    RunSeconds(1.2);
    EXPECT_FALSE(counter->IsCounting());
    EXPECT_EQ(Shown(), "$11,500");
    EXPECT_EQ(MoneyCounter::SavedPendingChange(), 0);
    EXPECT_TRUE(host->sounds.empty()) << "a gain plays nothing here";
}

TEST_F(MoneyCounterTest, ALossPlaysItsSoundAndAChangeDuringTheWaitAddsUp) {
    Profile().AddMoney(-600);
    RunSeconds(1);
    Profile().AddMoney(-400);
    EXPECT_EQ(counter->PendingChange(), -1000);
    RunSeconds(2.1);
    // Two losses merged into one change give one sound, not two.
    EXPECT_EQ(host->sounds, std::vector{UISoundId::MoneySpent});
    RunSeconds(1.5);
    EXPECT_EQ(Shown(), "$9,000");
}

TEST_F(MoneyCounterTest, WhileBusyTheCountPauses) {
    Profile().AddMoney(3000);
    // Just past the wait, so the busy flag stops a count already under way.
    RunSeconds(2.2);
    GameFlags::SetBusy(true);
    const std::int32_t paused = counter->DisplayedMoney();
    RunSeconds(1);
    EXPECT_EQ(counter->DisplayedMoney(), paused);
    GameFlags::SetBusy(false);
    RunSeconds(1.5);
    EXPECT_EQ(Shown(), "$13,000");
}

TEST_F(MoneyCounterTest, HiddenItJumpsAndAnInterruptedCountResumesWhenShown) {
    Profile().AddMoney(3000);
    RunSeconds(2.4);
    ASSERT_TRUE(counter->IsCounting());
    counter->GetGameObject().SetActive(false);
    const std::int32_t left = MoneyCounter::SavedPendingChange();
    EXPECT_GT(left, 0);
    EXPECT_LT(left, 3000);

    counter->GetGameObject().SetActive(true);
    EXPECT_TRUE(counter->IsWaiting()) << "the rest is counted again";
    // The shown amount is worked back from the real money less the saved rest, so the count goes
    // on where it broke off.
    EXPECT_EQ(counter->DisplayedMoney(), 13000 - left);
    RunSeconds(4);
    EXPECT_EQ(Shown(), "$13,000");

    // An instant change shows the new amount at once.
    Profile().GetData().money = 500;
    // The money was written directly, without AddMoney, so this call alone tells the counter: 500
    // - 13,000 = -12,500.
    counter->OnMoneyChanged(-12500, true);
    EXPECT_EQ(Shown(), "$500");
    EXPECT_FALSE(counter->IsWaiting());
}

TEST_F(MoneyCounterTest, ACountLeftUnfinishedIsNotCountedAgainInTheNextGame) {
    Profile().AddMoney(250);
    RunSeconds(1);
    counter->GetGameObject().SetActive(false); // hidden while the change still shows
    ASSERT_EQ(MoneyCounter::SavedPendingChange(), 250);

    // Leaving the game is what clears the saved rest; hiding the counter kept it.
    GameFlags::SetInGame(false);
    EXPECT_EQ(MoneyCounter::SavedPendingChange(), 0);
    GameFlags::SetInGame(true);
    counter->GetGameObject().SetActive(true);
    EXPECT_FALSE(counter->IsWaiting()) << "the $250 was earned in the game that was left";
    EXPECT_EQ(Shown(), "$10,250");
}

TEST_F(MoneyCounterTest, AtZeroTheOldAmountIsNotWorkedBackFromTheMoney) {
    Profile().AddMoney(-20000); // more than there is: the cash stops at 0
    // Working back from the money would give 0 + 20,000, an amount the player never had, so the
    // counter must keep the one it was showing.
    EXPECT_EQ(counter->DisplayedMoney(), 10000);
    RunSeconds(4);
    EXPECT_EQ(Shown(), "$0");
}

TEST_F(MoneyCounterTest, APressAsksForTheMainPage) {
    int requests = 0;
    const Subscription subscription = MoneyCounter::MainPageRequested().Subscribe([&requests] { ++requests; });
    Tap(counter->GetGameObject());
    EXPECT_EQ(requests, 1);
}

} // namespace
} // namespace sitework
