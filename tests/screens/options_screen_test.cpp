/*
 * Drives the options page of the real main menu prefab and checks that a row's label, its two
 * buttons, the stored setting and the screen agree. The fixture opens the page once; a test then
 * puts its setting or camera list in place, shows the page again, and steps a row through
 * ChangeOption. The resolution tests follow a step from GameSettings through the camera's scaler
 * to Screen, the graphics tests follow the preset in force against the stored one. Settings are
 * reached through static calls, so a test that reads a row first sets the value it starts from.
 */
#include "camera_input/camera/game_camera_controller.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_settings.h"
#include "engine/system/host.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/preferences.h"
#include "engine_api/system/screen.h"
#include "screens/main_menu_panel.h"
#include "screens/options_screen.h"
#include "ui/controls/animated_button.h"
#include "ui/ui_test_support.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

/// The main menu with its options window open.
class OptionsScreenTest : public test::UITest {
protected:
    OptionsScreenTest() {
        GameObject& canvas = SpawnCanvas("[{name: Page, RectTransform: {}}]");
        // The menu hangs under a plain Page rectangle of the test canvas, so that its layout has a
        // parent to fill.
        menu = Instantiate(Resources::LoadPrefab("ui/screens/main_menu"),
                           Ref<Transform>(&Find(canvas, "Page").GetTransform()));
        RunFrames();
        menu->GetComponent<MainMenuPanel>()->ShowPage(MenuWindowId::Options);
        RunFrames(2);
    }

    // The format string is the row's path inside the menu prefab; renaming an object on the way
    // there breaks each test that reads a row.
    GameObject& Row(std::string_view name) {
        return Find(*menu, fmt::format("Options/Content/List/Viewport/Content/{}", name));
    }
    bool Enabled(GameObject& row, std::string_view button) {
        return Find(row, button).GetComponent<AnimatedButton>()->IsEnabled();
    }
    OptionsScreen& Options() { return *Find(*menu, "Options").GetComponent<OptionsScreen>(); }
    std::string Label(GameObject& row) { return Find(row, "Value").GetComponent<Text>()->GetText(); }

    Ref<GameObject> menu;
};

TEST_F(OptionsScreenTest, AResolutionListWithOnlyTheDevicesOwnEntryOffersNoStepAndShowsAutomatic) {
    // No camera has a list to step through, whatever level is stored.
    GameSettings::SetResolutionLevel(2);
    // The constructor opened the page before level 2 was stored, so it is shown again and given
    // two frames before the row is read.
    menu->GetComponent<MainMenuPanel>()->ShowPage(MenuWindowId::Options);
    RunFrames(2);
    GameObject& row = Row("Resolution");
    EXPECT_FALSE(Enabled(row, "Down"));
    EXPECT_FALSE(Enabled(row, "Up"));
    EXPECT_EQ(Label(row), "Automatic");
}

// The level counts steps down from the device's own entry, not up from the first: with these three
// widths level 0 is 1136, level 1 is 960 and level 2 is 640. "Up" therefore raises the level and
// lowers the resolution.
TEST_F(OptionsScreenTest, TheResolutionButtonsStepTheCamerasListFromTheDevicesOwnEntry) {
    GameSettings::SetResolutionLevel(0);
    const Ref<GameCameraController> camera = GameObject::Create("Camera").AddComponent<GameCameraController>();
    // The screen is 1136 wide: the last entry is the device's own, two lower ones lie below it.
    camera->resolutionScaler.levels = {{"low", 640}, {"medium", 960}, {"native", 1136}};
    RunFrames(2);
    // The list is assigned after the component was added, so Init is called here, once the entries
    // are in.
    camera->resolutionScaler.Init();
    menu->GetComponent<MainMenuPanel>()->ShowPage(MenuWindowId::Options);
    RunFrames(2);
    GameObject& row = Row("Resolution");
    EXPECT_FALSE(Enabled(row, "Down")) << "nothing above the device's own";
    EXPECT_TRUE(Enabled(row, "Up"));
    EXPECT_EQ(Label(row), "Automatic");

    Options().ChangeOption("Resolution", true);
    EXPECT_EQ(GameSettings::GetResolutionLevel(), 1);
    EXPECT_EQ(camera->resolutionScaler.GetCurrentLevel(), 1) << "the setting reaches the camera";
    EXPECT_EQ(Screen::Width(), 960);
    EXPECT_TRUE(Enabled(row, "Down"));
    EXPECT_TRUE(Enabled(row, "Up"));
    EXPECT_EQ(Label(row), "High") << "a step below the device's own";

    // From level 1 to level 2, the 640 entry: nothing lies below it, so "Up" goes dead.
    Options().ChangeOption("Resolution", true);
    EXPECT_FALSE(Enabled(row, "Up")) << "the list ends";
    EXPECT_EQ(Label(row), "Medium");
}

// What is kept is the number of steps, not the width. At 1136 the "wide" entry exceeds the window
// and is passed over, so level 1 means 960; at 1600 the same level 1 means 1136, and the height
// follows the window's shape: 1136 * 900 / 1600 = 639.
TEST_F(OptionsScreenTest, AResizedWindowKeepsTheResolutionChosenStepsBelowItsNewOwn) {
    GameSettings::SetResolutionLevel(0);
    const Ref<GameCameraController> camera = GameObject::Create("Camera").AddComponent<GameCameraController>();
    camera->resolutionScaler.levels = {{"low", 640}, {"medium", 960}, {"native", 1136}, {"wide", 1600}};
    RunFrames(2);
    camera->resolutionScaler.Init();
    menu->GetComponent<MainMenuPanel>()->ShowPage(MenuWindowId::Options);
    RunFrames(2);
    Options().ChangeOption("Resolution", true);
    ASSERT_EQ(Screen::Width(), 960);

    engine::Host::ResizeWindow({1600, 900});
    RunFrames(2);
    EXPECT_EQ(std::pair(Screen::Width(), Screen::Height()), std::pair(1136, 639)) << "a step below the new size's own";
    EXPECT_EQ(GameSettings::GetResolutionLevel(), 1);
    EXPECT_EQ(Label(Row("Resolution")), "High");
    EXPECT_TRUE(Enabled(Row("Resolution"), "Down")) << "the new size's own lies above";

    Options().ChangeOption("Resolution", false);
    EXPECT_EQ(std::pair(Screen::Width(), Screen::Height()), std::pair(1600, 900))
        << "the device's own is the window's whole size";
    // At level 0 the window's size is taken as it is: 1024 is no entry of the list, yet the screen
    // becomes 1024 and not the nearest entry, 960.
    engine::Host::ResizeWindow({1024, 576});
    EXPECT_EQ(std::pair(Screen::Width(), Screen::Height()), std::pair(1024, 576));
}

// Preset numbers run from most to least drawn: 0 reads "High", 1 "Medium" and 2 "Low", so stepping
// up draws less.
TEST_F(OptionsScreenTest, TheGraphicsRowNamesThePresetThatDrawsTheMostHighAndTheOneThatDrawsTheLeastLow) {
    GameSettings::SetQualityPreset(0);
    menu->GetComponent<MainMenuPanel>()->ShowPage(MenuWindowId::Options);
    RunFrames(2);
    GameObject& row = Row("Graphics");
    EXPECT_TRUE(GameSettings::GetTrafficEnabled()) << "the first preset draws everything";
    EXPECT_EQ(Label(row), "High");

    Options().ChangeOption("Graphics", true);
    EXPECT_EQ(Label(row), "Medium");
    Options().ChangeOption("Graphics", true);
    EXPECT_FALSE(GameSettings::GetTrafficEnabled()) << "the last preset leaves the traffic out";
    EXPECT_EQ(Label(row), "Low");
    EXPECT_FALSE(Enabled(row, "Up"));
}

TEST_F(OptionsScreenTest, OutOfAGameTheGraphicsRowShowsTheStoredChoiceThatTheNextLoadApplies) {
    // A restart: the preset in force is the first one until a game loads the stored choice.
    GameSettings::SetQualityPreset(0);
    // Written past GameSettings, so that the stored preset (1) and the one in force (0) differ.
    Preferences::SetInt("graphics.qualityPreset", 1);
    menu->GetComponent<MainMenuPanel>()->ShowPage(MenuWindowId::Options);
    RunFrames(2);
    GameObject& row = Row("Graphics");
    EXPECT_EQ(Label(row), "Medium");

    // Back to the preset that is in force already: the choice is kept all the same.
    Options().ChangeOption("Graphics", false);
    EXPECT_EQ(Label(row), "High");
    // Loading proves that the step was stored: had it been dropped because preset 0 was in force
    // already, the load would bring back 1 and "Medium".
    GameSettings::LoadFromPrefs();
    EXPECT_EQ(GameSettings::GetQualityPreset(), 0);
    EXPECT_EQ(Label(row), "High");
}

TEST_F(OptionsScreenTest, BackLeadsToThePageTheOptionsWereOpenedFrom) {
    MainMenuPanel& panel = *menu->GetComponent<MainMenuPanel>();
    SaveSlotManager::SelectSlot(1);
    // The menu shows its first page once its pictures are in.
    RunSeconds(1);
    for (const MenuWindowId page : {MenuWindowId::Summary, MenuWindowId::Manage, MenuWindowId::Slots}) {
        panel.ShowPage(page);
        RunFrames(2);
        // The options are opened by their header button and left by their own back button, as a
        // player would, so the return page has to be remembered anew for each of the three pages.
        Tap(Find(*menu, "Header/Options"));
        RunFrames(2);
        ASSERT_EQ(panel.GetCurrentPage()->windowId, ToPageId(MenuWindowId::Options));
        Tap(Find(*menu, "Options/Content/Side/Back"));
        RunFrames(2);
        EXPECT_EQ(panel.GetCurrentPage()->windowId, ToPageId(page))
            << "opened on " << EnumTableOf(page).NameOf(ToPageId(page));
    }
}

} // namespace
} // namespace sitework
