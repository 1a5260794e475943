/*
 * Puts the career menu prefab on a bare page, opens it through UIManager and checks both what the
 * panel shows and what its host is told. The fixture builds the menu, takes the panel instance and
 * gathers the codes of the interface events, so a test has only to open a page, run frames and
 * read the panel, the host or the flags. The last test needs none of this: it runs a table through
 * the tile rule.
 */
#include "data/config/game_flags.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/interface_events.h"
#include "hud/interface/ui_manager.h"
#include "screens/career/career_window_id.h"
#include "screens/career/game_page_panel.h"
#include "screens/career/window_tile.h"
#include "ui/controls/animated_button.h"
#include "ui/ui_test_support.h"
#include "ui/windows/ui_window.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

using testing::ElementsAre;

/// The game's career menu on a plain page.
class CareerMenuTest : public test::UITest {
protected:
    // The order matters: the prefab has to be in place and its frames run before the panel
    // instance is read. The listener captures this and so writes into the events of this fixture.
    CareerMenuTest() {
        GameObject& canvas = SpawnCanvas("[{name: Page, RectTransform: {}}]");
        Instantiate(Resources::LoadPrefab("ui/career/career_menu"),
                    Ref<Transform>(&Find(canvas, "Page").GetTransform()));
        RunFrames();
        panel = GamePagePanel::Instance();
        EventChannelRegistry::InterfaceEvent.Add(
            {host, [this](const InterfaceEventArgs& args) { events.push_back(args.code); }});
    }

    // Reads the button's own switch and not its parents', so a button inside a closed menu can
    // still count as shown.
    bool Shown(const Ref<AnimatedButton>& button) const { return button->GetGameObject().IsActiveSelf(); }

    Ref<GamePagePanel> panel;
    std::vector<int> events;
};

TEST_F(CareerMenuTest, ThePictureBehindKeepsItsShapeAndStandsOnTheFootOfATallScreen) {
    // Stretched over a portrait window, the site behind the menu stood two and a half times as tall as drawn.
    RestartOnScreen(1136, 1597);
    // The restart comes after the constructor has built its menu, so the canvas and the menu are
    // built again here, and the instance is fetched anew instead of using the panel member.
    GameObject& canvas = SpawnCanvas("[{name: Page, RectTransform: {}}]");
    Instantiate(Resources::LoadPrefab("ui/career/career_menu"), Ref<Transform>(&Find(canvas, "Page").GetTransform()));
    RunFrames();
    UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(CareerWindowId::Home), 3);
    RunFrames(2);
    const Ref<GamePagePanel> menu = GamePagePanel::Instance();
    ASSERT_TRUE(menu && menu->background);
    const auto corners = RectTransform::Of(*menu->background).WorldCorners();
    EXPECT_NEAR(corners[2].x - corners[0].x, 1136.0f, 0.01f);
    // Corner 0 is the lower left and corner 2 the upper right. Filling the height would give 1597,
    // which is 1597 / 640 or about 2.5 times the height expected here.
    EXPECT_NEAR(corners[2].y - corners[0].y, 640.0f, 0.01f);
    EXPECT_NEAR(corners[0].y, 0.0f, 0.01f);
}

TEST_F(CareerMenuTest, OpensOnItsHomeOverAPausedGameAndClosesBackToTheHud) {
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->GetGameObject().IsActiveSelf()) << "hidden until opened";
    UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(CareerWindowId::Home), 3);
    RunFrames(2);
    ASSERT_TRUE(panel->IsOpen());
    EXPECT_EQ(panel->GetSiteId(), 3);
    EXPECT_EQ(panel->titleText->GetText(), "Career");
    EXPECT_FALSE(Shown(panel->homeButton)) << "home is where it is";
    EXPECT_FALSE(Shown(panel->backButton));
    EXPECT_TRUE(host->paused);
    EXPECT_FALSE(host->hudVisible);
    EXPECT_TRUE(panel->background->GetSprite());

    panel->Back();
    EXPECT_FALSE(panel->IsOpen()) << "the home window has nothing to go back to";
    EXPECT_TRUE(host->hudVisible);
    EXPECT_FALSE(host->paused);
    EXPECT_FALSE(panel->background->GetSprite()) << "the picture is released";
    // Opening gave 2 and closing gave 3. The match is exact, so an event raised twice fails as
    // well.
    EXPECT_THAT(events, ElementsAre(2, 3));
}

TEST_F(CareerMenuTest, AnUnknownWindowChangesNothing) {
    UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(CareerWindowId::Home), 0);
    // A refused window returns false and leaves both the title and the current page alone.
    EXPECT_FALSE(panel->ShowPage(999));
    EXPECT_EQ(panel->titleText->GetText(), "Career");
    EXPECT_EQ(panel->GetCurrentPage()->windowId, ToWindowId(CareerWindowId::Home));
}

TEST_F(CareerMenuTest, WhileOpenItHoldsTheFirstWindowSlotWhichTheInterfaceGoalsRead) {
    const Ref<UIManager> manager = Spawn("{name: Interface, UIManager: {}}").GetComponent<UIManager>();
    // 2 and 3: a menu is open or closed; 10: it shows the fleet, which the career menu's home is not.
    const auto expect = [&](bool open, const char* where) {
        EXPECT_EQ(GameFlags::IsWindowSlotAOpen(), open) << where;
        EXPECT_EQ(manager->CheckInterfaceState(2, true), open) << where;
        EXPECT_EQ(manager->CheckInterfaceState(3, true), !open) << where;
        EXPECT_FALSE(manager->CheckInterfaceState(10, true)) << where;
    };
    expect(false, "closed");
    UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(CareerWindowId::Home), 0);
    expect(true, "at home");
    panel->Close(true);
    expect(false, "closed again");
}

TEST(WindowTileRules, WhichTilesCanBeUsed) {
    struct Case {
        std::int32_t target;
        bool testBuild, lesson, enabled;
    };
    // Window 101 passes during a lesson but not in a test build with a lesson, so the lesson's
    // permission does not lift the bar of the test build. Target 0 is refused even with both
    // switches off.
    for (const Case& c : {Case{0, false, false, false}, Case{40, false, false, true}, Case{82, false, false, true},
                          Case{82, true, false, false}, Case{101, true, true, false}, Case{101, false, true, true},
                          Case{51, false, true, true}, Case{50, false, true, false}, Case{52, false, true, false},
                          Case{53, false, true, false}, Case{42, false, true, false}, Case{35, false, true, true}}) {
        EXPECT_EQ(WindowTile::IsTargetEnabled(c.target, c.testBuild, c.lesson), c.enabled)
            << "window " << c.target << (c.testBuild ? " in a test build" : "") << (c.lesson ? " during a lesson" : "");
    }
}

} // namespace
} // namespace sitework
