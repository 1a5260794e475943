/*
 * Drives the developer menu as a user would: a HUD button makes the panel, tabs switch its pages,
 * and the pages change the company, the options or the log display. The fixtures build on each
 * other, the first spawning the button on a company and the second turning the developer switch on
 * beforehand and keeping the button and its panel. Most tests open the menu, run a frame so that
 * the page settles, and then read the widgets or the game state. The switch, the options and the
 * game flags are static state, so tests set what they depend on and several put it back. The
 * mission filter at the end is tested on a bare page with no engine behind it.
 */
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/config/app_config.h"
#include "data/config/game_options.h"
#include "devtools/menu/cheats_page.h"
#include "devtools/menu/debug_menu_button.h"
#include "devtools/menu/debug_menu_panel.h"
#include "devtools/menu/developer_options_page.h"
#include "devtools/menu/mission_debug_page.h"
#include "engine_api/canvas/text.h"
#include "engine_api/canvas/widgets/toggle.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/log.h"
#include "support/company_test.h"
#include "ui/controls/animated_button.h"
#include "ui/controls/animated_toggle.h"
#include "ui/popups/dialog_view.h"
#include "ui/popups/popup_manager.h"
#include "ui/popups/toast_view.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// The developer menu made by its HUD button, on a company of the first slot.
class DebugMenuTest : public CompanyTest {
protected:
    /// The HUD's button with its menu, as the game scene lays them out.
    Ref<DebugMenuButton> SpawnButton() {
        // The button is described in text and refers to the panel by its prefab name, so the menu
        // comes into being through the component itself and not through the test.
        GameObject& button = Spawn(R"(
name: Developer
prefab: devtools/menu/dev_button
DebugMenuButton: {button: ., panelPrefab: "@devtools/menu/debug_menu"}
)");
        Ref<DebugMenuButton> component = button.GetComponent<DebugMenuButton>();
        // The component gets one frame to start before it is handed out, as callers ask for its
        // panel and its enabled state at once.
        RunFrames(1);
        return component;
    }

    /// The tabs in the row, as the menu's prefab lays them out.
    static constexpr std::size_t kCheatsTab = 1;
    static constexpr std::size_t kPlacesTab = 4;
    static constexpr std::size_t kOptionsTab = 5;

    // An index past the row throws from at(), while the toggle is dereferenced as it is, so every
    // tab asked for here must have one in the prefab.
    Toggle& Tab(DebugMenuPanel& panel, std::size_t index) { return *panel.tabs.at(index).toggle; }
};

/// With the developer switch on: the HUD's button and the menu that it made, still closed.
class DeveloperMenuTest : public DebugMenuTest {
protected:
    void SetUp() override {
        // The switch has to be on before the button is spawned: with it off the button makes no
        // panel, and the assertion below would end the test before its body.
        AppConfig::SetDebugMenuEnabled(true);
        button = SpawnButton();
        panel = button->GetPanel();
        ASSERT_TRUE(panel);
    }

    Ref<DebugMenuButton> button;
    Ref<DebugMenuPanel> panel;
};

TEST_F(DebugMenuTest, WithoutTheSwitchTheButtonMakesNoMenuAndIsOff) {
    // Set outright and not assumed, because the switch is static and another test may have left it
    // on.
    AppConfig::SetDebugMenuEnabled(false);
    const Ref<DebugMenuButton> button = SpawnButton();
    EXPECT_FALSE(button->GetPanel());
    EXPECT_FALSE(button->IsEnabled());
    EXPECT_FALSE(button->GetGameObject().IsActiveSelf());
}

TEST_F(DeveloperMenuTest, TheMenuOpensOnItsDefaultPageAndThenOnThePageShownLast) {
    EXPECT_FALSE(panel->GetGameObject().IsActiveSelf()) << "closed until pressed";

    button->OpenMenu();
    RunFrames(1);
    ASSERT_TRUE(panel->IsOpen());
    EXPECT_EQ(panel->GetCurrentPage(), panel->defaultPage);
    // Two separate facts are needed here: the page shown is the default one, and the default one
    // is the page of the cheats tab. Together they justify expecting that tab's toggle to be on.
    EXPECT_EQ(panel->tabs[kCheatsTab].page, panel->defaultPage);
    EXPECT_TRUE(Tab(*panel, kCheatsTab).IsOn()) << "the default page's tab";
    EXPECT_EQ(panel->headerText->GetText(), "Cheats");

    // Another tab replaces the page; turning a tab off leaves its page.
    Tab(*panel, kPlacesTab).SetIsOn(true);
    RunFrames(1);
    EXPECT_EQ(panel->GetCurrentPage(), panel->tabs[kPlacesTab].page);
    EXPECT_FALSE(Tab(*panel, kCheatsTab).IsOn()) << "the tabs are one group";
    EXPECT_EQ(panel->headerText->GetText(), "Places");
    panel->Close(true);
    RunFrames(1);
    // The same panel is opened a second time, so the page it shows now comes from what it
    // remembered and not from its default.
    button->OpenMenu();
    RunFrames(1);
    EXPECT_EQ(panel->GetCurrentPage(), panel->tabs[kPlacesTab].page) << "back where the developer left it";
}

TEST_F(DeveloperMenuTest, AnErrorLightsTheLogButtonUntilTheLogIsOpened) {
    EXPECT_FALSE(panel->IsErrorHighlighted());
    Log::Error("a test's error");
    (void)TakeErrors();
    RunFrames(1);
    EXPECT_TRUE(panel->IsErrorHighlighted());
    int opened = 0;
    DebugMenuPanel::SetLogConsoleSwitch([&opened] { ++opened; });
    // One call does both things under test: it runs the installed switch, which raises the
    // counter, and it puts out the highlight. No frame is run in between.
    panel->ToggleLogConsole();
    EXPECT_FALSE(panel->IsErrorHighlighted());
    EXPECT_EQ(opened, 1);
}

/// Leaving the game from the menu's own button takes the menu with it, so that it is not open over the next game.
TEST_F(DeveloperMenuTest, LeavingTheGameFromTheMenuClosesIt) {
    // The popups have to exist before the quit is asked for, since the dialog is reached through
    // PopupManager::Instance(), which is dereferenced below.
    Instantiate(Resources::LoadPrefab("ui/popups/popups"));
    button->OpenMenu();
    RunFrames(1);
    ASSERT_TRUE(panel->IsOpen());
    panel->AskQuit();
    RunFrames(2);
    const Ref<DialogView> dialog = PopupManager::Instance()->dialogView;
    ASSERT_TRUE(dialog && dialog->IsOpen());
    EXPECT_TRUE(panel->IsOpen()) << "asked, the menu stays until the answer";
    // Raising the click event stands in for the user's press; the half second that follows leaves
    // time for the answer to be carried out before the panel is checked.
    dialog->confirmButton->GetClickEvent().Raise();
    RunSeconds(0.5);
    EXPECT_FALSE(panel->IsOpen());
}

/// The options page's switch of the HUD's cruise-control button sets the option, and shows the option in force when
/// the page is opened again.
TEST_F(DeveloperMenuTest, TheOptionsPageSwitchesTheCruiseControlButton) {
    Instantiate(Resources::LoadPrefab("ui/popups/popups"));
    button->OpenMenu();
    Tab(*panel, kOptionsTab).SetIsOn(true);
    RunFrames(1);
    // The cast gives null when another page is showing, which the assertion turns into a clear
    // failure before the toggle is used.
    const auto* page = dynamic_cast<DeveloperOptionsPage*>(panel->GetCurrentPage().Get());
    ASSERT_TRUE(page && page->cruiseControlToggle);
    // This reference is kept while the menu goes to another tab and back, so the test relies on
    // the page object surviving the change.
    AnimatedToggle& toggle = *page->cruiseControlToggle;
    EXPECT_FALSE(toggle.IsOn()) << "off in a new profile";

    toggle.SetIsOn(true);
    EXPECT_TRUE(GameOptions::GetCruiseControlButton());
    // A reference to the live queue and not a copy: the later size checks see toasts added after
    // this line.
    const std::vector<ToastData>& toasts = PopupManager::Instance()->toastView->Queue();
    ASSERT_EQ(toasts.size(), 1u) << "switched on, a notice says so";
    toggle.SetIsOn(false);
    EXPECT_EQ(toasts.size(), 1u) << "switched off, the dimmed button says it";
    EXPECT_FALSE(GameOptions::GetCruiseControlButton());

    GameOptions::SetCruiseControlButton(true); // as a profile read would
    // Leaving for another tab and coming back makes the page read the option again. The toggle was
    // last switched off by hand, so finding it on proves that it was read.
    Tab(*panel, kPlacesTab).SetIsOn(true);
    Tab(*panel, kOptionsTab).SetIsOn(true);
    RunFrames(1);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(toasts.size(), 1u) << "reading the option back shows no notice";
    // The option is static, so it goes back to its value in a new profile for the tests that
    // follow.
    GameOptions::SetCruiseControlButton(false);
}

TEST_F(DebugMenuTest, CheatsChangeTheCompanyAtOnce) {
    GameState& state = SaveSlotManager::GetCurrentGameState();
    // Adding the difference sets the balance to exactly 100000 whatever the company started with.
    // One step up then adds 250000, which gives 350000.
    state.AddMoney(100000 - state.GetMoney());
    CheatsPage::Apply(CheatsPage::Cheat::MoneyUp);
    EXPECT_EQ(state.GetMoney(), 350000);
    CheatsPage::Apply(CheatsPage::Cheat::MoneyDown);
    CheatsPage::Apply(CheatsPage::Cheat::MoneyDown);
    EXPECT_EQ(state.GetMoney(), 0) << "money never goes below nothing";
    const std::int32_t experience = state.GetExperience();
    CheatsPage::Apply(CheatsPage::Cheat::Experience5000);
    EXPECT_EQ(state.GetExperience(), experience + 5000);
    CheatsPage::Apply(CheatsPage::Cheat::Workshop2);
    EXPECT_TRUE(state.GetData().IsWorkshopOwned(2));
    // Owning workshop 2 does not bring workshop 1 with it: the cheat grants the one that it names.
    EXPECT_FALSE(state.GetData().IsWorkshopOwned(1));
}

/// A workshop or fuel station is the company's only from the level at which play offers it: below it the cheats'
/// buttons for them are off, and a cheat that raises the level opens them at once.
TEST_F(DeveloperMenuTest, TheWorkshopAndFuelStationCheatsWaitForTheirLevels) {
    // The flags are global, so the last line of the test clears what is raised here.
    GameFlags::SetInGame(true);
    GameState& state = SaveSlotManager::GetCurrentGameState();
    // The page is taken from its tab and not as the current page, because the menu has not been
    // opened yet.
    const auto* page = dynamic_cast<CheatsPage*>(panel->tabs[kCheatsTab].page.Get());
    ASSERT_TRUE(page);
    const auto enabled = [page](CheatsPage::Cheat cheat) {
        // The enum value is the index into the page's buttons, so the order of the buttons in the
        // prefab has to follow the order of Cheat.
        return page->buttons.at(static_cast<std::size_t>(cheat))->IsEnabled();
    };
    struct Case {
        std::int32_t level;
        bool workshops;
        bool stations;
    };
    // Levels 9 and 10 stand on both sides of the workshops' threshold. Stations are still closed
    // at 10 and open at 15.
    for (const Case& c : {Case{1, false, false}, Case{9, false, false}, Case{10, true, false}, Case{15, true, true}}) {
        state.GetData().level = c.level;
        // The level is written straight into the data, so the menu is opened afresh for each case
        // to let the page read it; closing it below readies the next round.
        button->OpenMenu();
        RunFrames(1);
        for (auto cheat : {CheatsPage::Cheat::Workshop1, CheatsPage::Cheat::Workshop4}) {
            EXPECT_EQ(enabled(cheat), c.workshops) << "level " << c.level;
        }
        for (auto cheat : {CheatsPage::Cheat::GasStation1, CheatsPage::Cheat::GasStation4}) {
            EXPECT_EQ(enabled(cheat), c.stations) << "level " << c.level;
        }
        panel->Close(true);
        RunFrames(1);
    }

    state.GetData().level = 1;
    button->OpenMenu();
    RunFrames(1);
    EXPECT_FALSE(enabled(CheatsPage::Cheat::Workshop1));
    // The page's own button is clicked here instead of calling Apply, since the refresh of the
    // open page is what is tested. No frame is run before the checks, so the other buttons must be
    // brought up to date within the click itself.
    page->buttons.at(static_cast<std::size_t>(CheatsPage::Cheat::Experience100000))->GetClickEvent().Raise();
    EXPECT_GE(state.GetLevel(), 15);
    EXPECT_TRUE(enabled(CheatsPage::Cheat::Workshop1)) << "on the page still open";
    EXPECT_TRUE(enabled(CheatsPage::Cheat::GasStation1));
    GameFlags::Set(0);
}

TEST(MissionDebugPage, FiltersByAnyPartOfTheNameAndByStage) {
    MissionDebugPage page;
    struct Case {
        std::string text;
        std::int32_t group;
        bool shown;
    };
    // Both filters must agree. Empty text matches everything and letter case is ignored, so "DIG"
    // finds dig_trench. Group 0 lets every stage through, while 3 hides this mission, which has
    // stages 1 and 2.
    for (const Case& c : {Case{"", 0, true}, Case{"DIG", 0, true}, Case{"trench", 0, true}, Case{"road", 0, false},
                          Case{"", 2, true}, Case{"", 3, false}, Case{"dig", 2, true}}) {
        page.textFilter = c.text;
        page.groupFilter = c.group;
        EXPECT_EQ(page.Shows("dig_trench", "Dig a trench", {1, 2}), c.shown) << c.text << " " << c.group;
    }
}

} // namespace
} // namespace sitework::test
