#include "career/achievements/achievement.h"
#include "career/notifications/reward_notices.h"
#include "data/config/game_flags.h"
#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "hud/map/map_panel.h"
#include "hud/notifications/notification_widget.h"
#include "hud/pick_lists/selection_list_entry.h"
#include "hud/pick_lists/selection_list_window.h"
#include "locations/core/location.h"
#include "missions/runtime/end_kind.h"
#include "reward_popups.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/popups/message_panel.h"
#include "ui/popups/notice_view.h"
#include "ui/popups/popup_manager.h"
#include "ui/popups/toast_view.h"
#include "ui/screen_rects.h"
#include "ui/ui_test_support.h"
#include "ui/windows/menu_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace sitework {
namespace {

/// The game's popups with the reward view that the main scene gives them.
class NotificationWidgetTest : public test::UITest {
protected:
    NotificationWidgetTest() {
        Spawn(test::kPopupsWithRewardView);
        RunFrames(2);
        widget = dynamic_cast<NotificationWidget*>(PopupManager::Instance()->rewardView.Get());
        EXPECT_TRUE(widget);
    }

    bool Shown() const { return widget->IsOpen(); }

    Achievement TwoTiers() {
        Achievement achievement(AchievementId::PlayTime, 0, {AchievementTier{}, AchievementTier{}});
        achievement.SetNameText(3962); // "Options"
        return achievement;
    }

    NotificationWidget* widget = nullptr;
};

TEST_F(NotificationWidgetTest, AMessageHoldsLongerWithAnAmountWhichItShowsOnALineOfItsOwn) {
    struct Case {
        std::int32_t value;
        const char* text;
        double closedAfter;
    };
    for (const Case& c : {Case{0, "Well done!", 1.5}, Case{1200, "Well done!\n<color=#009640FF>$1,200</color>", 2.5}}) {
        RewardNotices::ShowRewardPopup(static_cast<std::int32_t>(EndKind::Success), c.value);
        RunFrames(2);
        ASSERT_TRUE(Shown()) << c.value;
        EXPECT_EQ(widget->messageText->GetText(), c.text);
        RunSeconds(c.closedAfter - 0.2);
        EXPECT_TRUE(Shown()) << c.value << ": still holding";
        RunSeconds(0.4);
        EXPECT_FALSE(Shown()) << c.value << ": gone after its sequence";
        EXPECT_EQ(widget->GetCurrentKind(), RewardKind::None);
    }
}

// The toast stands over the speed display, where a reward's panel reaches down: the first drive's "Well driven!" came
// up under the goal's "Well done!" and then hid behind the stage's "Stage done" for its three seconds. Each now waits
// while the other is up, and they take their turns.
TEST_F(NotificationWidgetTest, AToastAndARewardShareTheirBandAndTakeTurnsInIt) {
    const Ref<BasePopupView> toast(PopupManager::Instance()->toastView);
    RewardNotices::ShowRewardPopup(static_cast<std::int32_t>(EndKind::Success), 0);
    RunFrames(2);
    ASSERT_TRUE(Shown());
    PopupManager::ShowToast("Well driven!");
    RewardNotices::ShowRewardPopup(static_cast<std::int32_t>(EndKind::AllRequiredOver), 250);
    RunSeconds(1.0);
    EXPECT_FALSE(toast->IsOpen()) << "not under the goal's reward";
    RunSeconds(0.7);
    EXPECT_TRUE(toast->IsOpen()) << "its turn once the goal's reward has gone";
    EXPECT_FALSE(Shown()) << "the stage's reward waits for it";
    RunSeconds(PopupManager::kToastSeconds + 0.5);
    EXPECT_FALSE(toast->IsOpen());
    ASSERT_TRUE(Shown()) << "and then shows";
    EXPECT_EQ(widget->messageText->GetText(), "Stage done\n<color=#009640FF>$250</color>");
}

TEST_F(NotificationWidgetTest, AnAchievementInterruptedBeforeItsContentIsShownComesBackFromTheStart) {
    RewardNotices::ShowRewardPopup(TwoTiers(), 2);
    RunFrames(2);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(widget->achievementText->GetText(), "Achievement: Options, tier\u00A02");
    RunSeconds(1.0);
    PopupManager::Instance()->OnFlagChanged(GameFlag::Busy, true);
    EXPECT_FALSE(Shown());
    ASSERT_EQ(widget->Queue().size(), 1u) << "kept";

    PopupManager::Instance()->OnFlagChanged(GameFlag::Busy, false);
    RunFrames(3);
    ASSERT_TRUE(Shown()) << "shown again";
    // Past the content's own entry, an interruption drops it.
    RunSeconds(2.5);
    PopupManager::Instance()->OnFlagChanged(GameFlag::WindowSlotA, true);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(widget->Queue().empty());
}

TEST_F(NotificationWidgetTest, AMenuOverTheGameHoldsARewardBackUntilItCloses) {
    GameFlags::SetInGame(true);
    const Ref<MenuPanel> menu = Spawn("{name: Menu, RectTransform: {}, MenuPanel: {}}").GetComponent<MenuPanel>();
    menu->Open(0);
    RewardNotices::ShowRewardPopup(TwoTiers(), 1);
    RunSeconds(1.0);
    EXPECT_FALSE(Shown()) << "not over the menu";
    menu->Close(true);
    RunFrames(3);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(widget->achievementText->GetText(), "Achievement: Options, tier\u00A01");

    // A menu opened over the notice takes it down; it comes back when the menu closes.
    RunSeconds(0.2);
    menu->Open(0);
    EXPECT_FALSE(Shown());
    menu->Close(true);
    RunFrames(3);
    EXPECT_TRUE(Shown());
}

TEST_F(NotificationWidgetTest, APickListOverThePlayHoldsARewardBackAndTakesDownOneThatItOpensOver) {
    GameFlags::SetInGame(true);
    const Ref<SelectionListWindow> list =
        Spawn("{name: List, prefab: ui/hud/selection_list}").GetComponent<SelectionListWindow>();
    SelectionListEntry machine;
    machine.caption = "Tracked excavator";

    // Reached while the list is open, as a machine bought or hired in the menu is counted as the list opens.
    list->Show({machine}, SelectionListWindow::kMachines);
    RewardNotices::ShowRewardPopup(TwoTiers(), 1);
    RunSeconds(1.0);
    EXPECT_FALSE(Shown()) << "not over the list's rows";
    list->Close();
    RunFrames(3);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(widget->achievementText->GetText(), "Achievement: Options, tier\u00A01");

    // A list opened over the notice takes it down, and it comes back whole when the list closes.
    RunSeconds(0.5);
    list->Show({machine}, SelectionListWindow::kMachines);
    EXPECT_FALSE(Shown());
    ASSERT_EQ(widget->Queue().size(), 1u) << "kept";
    list->Close();
    RunFrames(3);
    EXPECT_TRUE(Shown());
    GameFlags::SetInGame(false);
}

TEST_F(NotificationWidgetTest, ARewardWaitsUntilTheLastCoverOverThePlayIsGone) {
    GameFlags::SetInGame(true);
    const Ref<MapPanel> map =
        Find(SpawnCanvas("[{name: Map, prefab: ui/hud/map_panel}]"), "Map").GetComponent<MapPanel>();
    const Ref<MenuPanel> menu = Spawn("{name: Menu, RectTransform: {}, MenuPanel: {}}").GetComponent<MenuPanel>();
    const Ref<CanvasGroup> messages = PopupManager::Instance()->gameMessages;
    ASSERT_TRUE(map && messages);

    map->Show();
    RewardNotices::ShowRewardPopup(TwoTiers(), 1);
    RunSeconds(1.0);
    EXPECT_FALSE(Shown()) << "not over the map";
    // A menu that hides the HUD opens over the map and closes again: the map still covers the play.
    menu->Open(kPanelHideHud);
    menu->Close(false);
    RunSeconds(1.0);
    EXPECT_FALSE(Shown()) << "the map is still up";
    EXPECT_EQ(messages->Alpha(), 0.0f) << "nor the mission's messages";
    map->Hide();
    RunFrames(3);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(messages->Alpha(), 1.0f);
    GameFlags::SetInGame(false);
}

TEST_F(NotificationWidgetTest, LeavingTheGameTakesARewardDownUnderItsLoadingScreenAndTheNextGameShowsIt) {
    GameFlags::SetInGame(true);
    RewardNotices::ShowRewardPopup(TwoTiers(), 1);
    RunFrames(2);
    ASSERT_TRUE(Shown());
    // As the player leaves: out of the game first, then the loading screen over it.
    GameFlags::SetInGame(false);
    GameFlags::SetLeavingGame(true);
    GameFlags::SetBusy(true);
    EXPECT_FALSE(Shown());
    GameFlags::SetLeavingGame(false);
    RunSeconds(1.0);
    EXPECT_FALSE(Shown()) << "nothing over the loading screen";
    GameFlags::SetBusy(false);
    RunSeconds(1.0);
    EXPECT_FALSE(Shown()) << "nor over the menu";

    // The next game's loading screen goes, and the achievement is told there, whole.
    GameFlags::SetBusy(true);
    GameFlags::SetInGame(true);
    GameFlags::SetBusy(false);
    RunFrames(3);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(widget->achievementText->GetText(), "Achievement: Options, tier\u00A01");
    GameFlags::SetInGame(false);
}

TEST_F(NotificationWidgetTest, ALevelReachedHoldsAnAchievementBackAndItComesWholeOnceTheLevelIsClosed) {
    GameFlags::SetInGame(true);
    // Reached together, as a job's experience and the achievement that its end advances are; the tier says what it
    // pays, which the job's result does not count.
    Achievement paying(AchievementId::Missions, 3, {AchievementTier{1.0f, 2000, 1500}, AchievementTier{}});
    paying.SetNameText(3962);
    RewardNotices::ShowRewardPopup(paying, 1);
    RunFrames(1);
    PopupManager::ShowLevelUp(2, false);
    for (int frame = 0; frame < 90; ++frame) {
        RunFrames(1);
        ASSERT_FALSE(Shown()) << "frame " << frame << ": nothing over the level reached";
    }
    PopupManager::Instance()->levelUpView->Close(false);
    RunFrames(3);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(widget->achievementText->GetText(),
              "Achievement: Options, tier\u00A01\n" +
                  ValueTextFormatter::Colorize("+$2,000", ValueTextFormatter::Green) + "   " +
                  ValueTextFormatter::Colorize("+1,500 XP", ValueTextFormatter::Cyan));
    // Its words come in with the frame, not after a second of an empty box.
    RunSeconds(0.8);
    EXPECT_GT(widget->contentAnimator->GetComponent<CanvasGroup>()->Alpha(), 0.5f);
}

TEST_F(NotificationWidgetTest, APlaceTellsItsKindAndRingsOnlyWhenItOpensForTheFirstTime) {
    Location supplier;
    supplier.kind = LocationKind::Supplier;
    Location yard;
    yard.kind = LocationKind::StageYard;
    EXPECT_TRUE(RewardData::ForLocation(supplier).playSound);
    EXPECT_FALSE(RewardData::ForLocation(yard).playSound) << "a yard of the site stays quiet";
    supplier.SetUnlockedForLoad(true);
    EXPECT_FALSE(RewardData::ForLocation(supplier).playSound) << "shown again on entry";

    RewardNotices::ShowRewardPopup(supplier);
    RunFrames(2);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(widget->locationKindText->GetText(), "Supplier");
    RunSeconds(3.2);
    EXPECT_FALSE(Shown()) << "in, a hold of two seconds, out";

    // Every plot is a company site: the one that the company expanded to is named under it.
    yard.name = "SouthPlot";
    yard.requiredStage = 3;
    RewardNotices::ShowRewardPopup(yard);
    RunFrames(2);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(widget->locationKindText->GetText(), "Company site");
    EXPECT_EQ(widget->locationLevelText->GetText(), "South plot");
}

// A name long enough to fill the notice's first line: the line breaks before the tier's word, and the number never
// stands alone on the next line.
TEST_F(NotificationWidgetTest, AnAchievementsTierWordAndNumberStandOnOneLine) {
    for (const std::int32_t name : {3989, 3990, 3993, 3996}) { // "Lead foot", "Regular at the court", ...
        Achievement achievement(AchievementId::Fines, 0, {AchievementTier{}, AchievementTier{}});
        achievement.SetNameText(name);
        RewardNotices::ShowRewardPopup(achievement, 1);
        RunSeconds(1.0);
        ASSERT_TRUE(Shown());
        const Text& label = *widget->achievementText;
        const std::string& text = label.GetText();
        const std::size_t number = text.rfind('1');
        ASSERT_NE(number, std::string::npos) << text;
        const std::size_t word = text.rfind("tier", number);
        ASSERT_NE(word, std::string::npos) << text;
        EXPECT_FLOAT_EQ(label.CaretPosition(word).y, label.CaretPosition(number).y) << text;
        RunSeconds(6.0);
        EXPECT_FALSE(Shown());
    }
}

/// The left and the right edge of a widget on the screen.
std::pair<float, float> HorizontalSpan(const GameObject& widget) {
    const auto corners = RectTransform::Of(widget).WorldCorners();
    const auto [left, right] = std::minmax_element(corners.begin(), corners.end(),
                                                   [](const Vector3& a, const Vector3& b) { return a.x < b.x; });
    return {left->x, right->x};
}

TEST_F(NotificationWidgetTest, APlaceShowsItsIconInTheMiddleOfItsBadgeAndItsWordsBesideIt) {
    Location supplier;
    supplier.kind = LocationKind::Supplier;
    RewardNotices::ShowRewardPopup(supplier);
    RunSeconds(1.0);
    ASSERT_TRUE(Shown());
    GameObject& place = *widget->locationPanel;
    const auto badge = HorizontalSpan(Find(place, "Badge"));
    const auto icon = HorizontalSpan(Find(place, "Icon"));
    const float badgeWidth = badge.second - badge.first;
    EXPECT_NEAR((icon.first + icon.second) / 2, (badge.first + badge.second) / 2, badgeWidth * 0.02f)
        << "the icon stands in the middle of its badge";
    for (const char* words : {"Heading", "Kind", "Level"}) {
        EXPECT_LT(badge.second, HorizontalSpan(Find(place, words)).first) << words << " starts right of the badge";
    }
}

/// The same on a screen of its own size.
class RewardPlaceTest : public NotificationWidgetTest, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    RewardPlaceTest() {
        RestartOnScreen(GetParam().first, GetParam().second);
        Spawn(test::kPopupsWithRewardView);
        RunFrames(2);
        widget = dynamic_cast<NotificationWidget*>(PopupManager::Instance()->rewardView.Get());
    }
};

TEST_P(RewardPlaceTest, ARewardStandsClearOfTheGoalsNoticeAndOfTheMissionsLongestMessage) {
    // A stage ends as the next one begins: its goal's notice and its message come up under the stage's reward.
    PopupManager::ShowNotice(LocalizationManager::GetTextByName("IntroDriveGoal"));
    PopupManager::ShowInstruction(LocalizationManager::GetTextByName("IntroLeftStick"));
    RunSeconds(0.6);
    const auto box = [](const auto& object) { return RectTransform::Of(object).WorldCorners(); };
    const auto notice = box(*PopupManager::Instance()->noticeView->noticeRect);
    const auto message = box(*PopupManager::Instance()->instructionView.As<MessagePanel>()->root);
    Location supplier;
    supplier.kind = LocationKind::Supplier;
    const std::pair<const char*, std::function<void()>> rewards[] = {
        {"stage", [] { RewardNotices::ShowRewardPopup(static_cast<std::int32_t>(EndKind::AllRequiredOver), 20800); }},
        {"achievement", [this] { RewardNotices::ShowRewardPopup(TwoTiers(), 1); }},
        {"place", [&supplier] { RewardNotices::ShowRewardPopup(supplier); }},
    };
    for (const auto& [name, show] : rewards) {
        show();
        // Each panel is looked at all through its way in and its hold.
        for (int step = 0; step < 10; ++step) {
            RunSeconds(0.1);
            for (const GameObject* panel :
                 {widget->messagePanel.Get(), widget->achievementPanel.Get(), widget->locationPanel.Get()}) {
                if (panel->IsActiveInHierarchy()) {
                    EXPECT_FALSE(test::Overlap(box(*panel), notice)) << name << " at " << step << ": over the notice";
                    EXPECT_FALSE(test::Overlap(box(*panel), message)) << name << " at " << step << ": over the message";
                }
            }
        }
        widget->Close(false);
        RunSeconds(0.5);
    }
}

// Wide and squarer screens: on a 4:3 one the canvas is taller than the reference size.
INSTANTIATE_TEST_SUITE_P(Screens, RewardPlaceTest,
                         testing::Values(std::pair{1136, 640}, std::pair{2560, 1080}, std::pair{1024, 768}));

TEST(RewardDataTest, EachKindHasItsSound) {
    struct Case {
        RewardData data;
        UISoundId sound;
    };
    Location place;
    for (const Case& c :
         {Case{RewardData::ForAchievement({}, 1), UISoundId::Achievement},
          Case{RewardData::ForLocation(place), UISoundId::LocationDiscovered},
          Case{RewardData::ForMessage(3, 0), UISoundId::MissionFailed},
          Case{RewardData::ForMessage(5, 0), UISoundId::MissionFailed},
          Case{RewardData::ForMessage(6, 10), UISoundId::Message}, Case{RewardData{}, UISoundId::None}}) {
        EXPECT_EQ(c.data.SoundId(), c.sound) << static_cast<int>(c.data.kind) << " " << c.data.messageId;
    }
}

} // namespace
} // namespace sitework
