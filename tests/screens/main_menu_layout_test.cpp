#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "hud/interface/ui_manager.h"
#include "hud/lists/stage_tab_list_panel.h"
#include "hud/pick_lists/selection_list_row.h"
#include "hud/pick_lists/selection_list_window.h"
#include "screens/career/career_window_id.h"
#include "screens/main_menu_panel.h"
#include "ui/controls/animated_toggle.h"
#include "ui/popups/notice_view.h"
#include "ui/popups/popup_manager.h"
#include "ui/popups/toast_view.h"
#include "ui/screen_rects.h"
#include "ui/ui_test_support.h"
#include "ui/windows/menu_panel.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace sitework {
namespace {

using test::Corners;
using test::Overlap;

/// The main menu on a canvas of a unit to a pixel, so that a wider screen is a wider page.
class MainMenuLayoutTest : public test::UITest {
protected:
    void ShowOn(int width, int height, std::string_view prefab = "ui/screens/main_menu",
                std::string_view canvasYaml = "Canvas: {}") {
        RestartOnScreen(width, height);
        SaveSlotManager::SelectSlot(1);
        GameObject& canvas = Spawn(fmt::format("name: Canvas\nRectTransform: {{}}\n{}\nchildren: [{{name: Page, "
                                               "RectTransform: {{}}}}]",
                                               canvasYaml));
        RunFrames();
        menu = Instantiate(Resources::LoadPrefab(prefab), Ref<Transform>(&Find(canvas, "Page").GetTransform()));
        RunFrames();
    }

    /// The left and right edges of an object on the screen.
    std::pair<float, float> Span(std::string_view path) {
        const auto corners = RectTransform::Of(Find(*menu, path)).WorldCorners();
        return {corners[0].x, corners[2].x};
    }

    Ref<GameObject> menu;
};

TEST_F(MainMenuLayoutTest, TheTravelListTakesTheScreensHeightLessItsMargins) {
    // On a tall screen the list stood at the size that it has on a wide one, four rows and a half in the middle.
    struct Case {
        int width;
        int height;
        float rows;
    };
    for (const auto& [width, height, fewestRows] :
         {Case{1280, 720, 4.5f}, Case{800, 600, 7.0f}, Case{540, 960, 20.0f}, Case{375, 812, 25.0f}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        ShowOn(width, height, "ui/hud/place_list", "Canvas: {referenceSize: [1136, 640]}");
        menu->SetActive(true);
        RunFrames();
        const Corners panel = RectTransform::Of(Find(*menu, "Panel")).WorldCorners();
        const Corners screen = RectTransform::Of(*menu).WorldCorners();
        const float unit = (screen[2].y - screen[0].y) / RectTransform::Of(*menu).Size().y;
        EXPECT_NEAR(panel[0].y, screen[0].y + 40 * unit, 0.01f) << "its margin below";
        EXPECT_NEAR(panel[2].y, screen[2].y - 40 * unit, 0.01f) << "its margin above";
        EXPECT_NEAR(panel[2].x - panel[0].x, 680 * unit, 0.01f) << "its width";
        EXPECT_NEAR(panel[0].x - screen[0].x, screen[2].x - panel[2].x, 0.01f) << "in the middle";
        const Corners list = RectTransform::Of(Find(*menu, "Panel/List/Viewport")).WorldCorners();
        const float rows = (list[2].y - list[0].y) / (82 * unit);
        EXPECT_GE(rows, fewestRows) << "rows in view";
    }
}

TEST_F(MainMenuLayoutTest, TheTravelListIsAsTallAsTheOpenTabsRowsNeed) {
    // Two places of the yard on a tall window stood in a panel of the window's height, empty below its rows; the
    // other tab's forty places fill it up to its margins.
    std::vector<SelectionListEntry> places(42);
    for (std::size_t i = 0; i < places.size(); ++i) {
        places[i].caption = "Gravel pit";
        places[i].group.first = i < 2 ? 1 : 2;
    }
    SaveSlotManager::SelectSlot(1);
    for (const auto& [width, height] : {std::pair{1136, 640}, std::pair{1024, 768}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        ShowOn(width, height, "ui/hud/place_list", "Canvas: {referenceSize: [1136, 640]}");
        SaveSlotManager::GetCurrentGameState().SetEvoStage(2);
        const Ref<StageTabListPanel> list = menu->GetComponent<StageTabListPanel>();
        list->Open(places, SelectionListWindow::kPlaces);
        RunFrames(2);
        const RectTransform& panel = RectTransform::Of(Find(*menu, "Panel"));
        EXPECT_NEAR(panel.Size().y, 560.0f, 0.5f) << "two places: as on the theme's shape";
        const float middle = panel.WorldCorners()[0].y + panel.WorldCorners()[2].y;
        const Corners screen = RectTransform::Of(*menu).WorldCorners();
        EXPECT_NEAR(middle, screen[0].y + screen[2].y, 1.0f) << "in the middle";

        Tap(list->tabToggles[1]->GetGameObject());
        RunFrames(2);
        EXPECT_NEAR(panel.Size().y, RectTransform::Of(*menu).Size().y - 2 * 40, 0.5f) << "forty places";
        list->Close();
    }
}

TEST_F(MainMenuLayoutTest, TheSlotCardAndItsWindowStandTogetherInTheMiddleOfAWideScreen) {
    // The card of the slot at hand and the window about it are one group, as on the screen of the theme's size; on
    // an ultra-wide screen the card kept to the left edge and the window to the right, a screen's width apart.
    for (const auto& [window, id] :
         {std::pair{"Setup", MenuWindowId::Setup}, std::pair{"Summary", MenuWindowId::Summary},
          std::pair{"Manage", MenuWindowId::Manage}}) {
        float gapAtTheThemesSize = 0;
        for (const auto& [width, height] : {std::pair{1136, 640}, std::pair{2692, 1136}}) {
            ShowOn(width, height);
            menu->GetComponent<MainMenuPanel>()->ShowPage(id);
            RunSeconds(1);
            const auto [cardLeft, cardRight] = Span("Preview");
            const auto [windowLeft, windowRight] = Span(window);
            const float gap = windowLeft - cardRight;
            EXPECT_GT(gap, 60.0f) << window << " at " << width;
            if (width == 1136) {
                gapAtTheThemesSize = gap;
                continue;
            }
            EXPECT_NEAR(gap, gapAtTheThemesSize, 0.5f) << window;
            EXPECT_NEAR(cardLeft, static_cast<float>(width) - windowRight, 24.0f) << window << ": off the middle";
        }
    }
}

TEST_F(MainMenuLayoutTest, TheOptionsKeepTheirWidthInTheMiddleOfAWideScreen) {
    // Stretched across an ultra-wide screen, a row's name stood a screen's width from its control.
    for (const auto& [width, height] : {std::pair{1136, 640}, std::pair{2692, 1136}}) {
        ShowOn(width, height);
        menu->GetComponent<MainMenuPanel>()->ShowPage(MenuWindowId::Options);
        RunSeconds(1);
        const auto [left, right] = Span("Options");
        EXPECT_FLOAT_EQ(right - left, 1072.0f) << width;
        EXPECT_FLOAT_EQ(left, static_cast<float>(width) - right) << width;
    }
}

TEST_F(MainMenuLayoutTest, OnAPhoneTheOptionsFillTheMenuLessTheirMargins) {
    // The phone's menu is a page of its own size, narrower than the options' width elsewhere.
    ShowOn(2560, 1440, "ui/screens/main_menu_phone");
    menu->GetComponent<MainMenuPanel>()->ShowPage(MenuWindowId::Options);
    RunSeconds(1);
    const auto corners = RectTransform::Of(*menu).WorldCorners();
    const float scale = (corners[2].x - corners[0].x) / RectTransform::Of(*menu).Size().x;
    const auto [left, right] = Span("Options");
    EXPECT_NEAR(left, corners[0].x + 32 * scale, 0.01f);
    EXPECT_NEAR(right, corners[2].x - 32 * scale, 0.01f);
}

TEST_F(MainMenuLayoutTest, AToastOverAWindowLeavesItsTitleAndTheHeadersButtonsClear) {
    // Under the HUD's buttons at the top, where it stands over the play, the toast covered the title of the window
    // that the player had open for its seconds. The menu is on the interface's canvas, the toast on the popups'.
    const std::pair<MenuWindowId, const char*> windows[] = {
        {MenuWindowId::Summary, "Summary"}, {MenuWindowId::Manage, "Manage"}, {MenuWindowId::Options, "Options"}};
    const std::tuple<int, int, const char*> screens[] = {{1280, 720, "ui/screens/main_menu"},
                                                         {1920, 1080, "ui/screens/main_menu"},
                                                         {800, 600, "ui/screens/main_menu"},
                                                         {1136, 640, "ui/screens/main_menu_phone"},
                                                         {720, 1280, "ui/screens/main_menu_phone"}};
    for (const auto& [width, height, prefab] : screens) {
        ShowOn(width, height, prefab, "Canvas: {referenceSize: [1136, 640]}");
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        RunFrames();
        GameObject& brand = Find(*menu, "Header/Title");
        const float brandRight = RectTransform::Of(brand).WorldCorners()[0].x +
                                 brand.GetComponent<Text>()->PreferredWidth() * brand.GetTransform().LossyScale().x;
        for (const auto& [id, window] : windows) {
            menu->GetComponent<MainMenuPanel>()->ShowPage(id);
            RunSeconds(1);
            PopupManager::ShowToast("The company could not be sent: no transfer service is set up.", 0, false, 3.0f);
            RunSeconds(0.6);
            const ToastView& view = *PopupManager::Instance()->toastView;
            ASSERT_TRUE(view.IsOpen());
            const Corners toast = RectTransform::Of(*view.root).WorldCorners();
            const std::string where = fmt::format("{}x{} {}: the toast covers ", width, height, window);
            for (const std::string& covered :
                 {fmt::format("{}/Title Bar", window), std::string("Header/Options"), std::string("Header/Quit")}) {
                EXPECT_FALSE(Overlap(toast, RectTransform::Of(Find(*menu, covered)).WorldCorners()))
                    << where << covered;
            }
            EXPECT_GT(toast[0].x, brandRight) << where << "the game's name";
            EXPECT_LE(toast[2].y, static_cast<float>(height)) << where << "the top of the screen";
            PopupManager::Instance()->toastView->DoClose(false);
            RunSeconds(0.5);
        }
    }
}

TEST_F(MainMenuLayoutTest, ThePickListShowsMoreOfAFleetOnATallerScreenAndStandsOnItWhole) {
    // A fleet of ten machines. The panel was 520 high on every screen, and showed four and a half of them in the
    // middle of a 4:3 screen or a tall window with the rest of the screen empty around it.
    struct Screen {
        int width;
        int height;
        std::size_t whole;
    };
    for (const Screen& screen : {Screen{1136, 640, 4}, Screen{1024, 768, 7}, Screen{1080, 1920, 10}}) {
        const std::string where = fmt::format("{}x{}", screen.width, screen.height);
        ShowOn(screen.width, screen.height, "ui/screens/main_menu", "Canvas: {referenceSize: [1136, 640]}");
        menu->SetActive(false);
        GameObject& list = *Instantiate(Resources::LoadPrefab("ui/hud/selection_list"),
                                        Ref<Transform>(&menu->GetTransform().Parent()->GetGameObject().GetTransform()));
        std::vector<SelectionListEntry> fleet(10);
        for (SelectionListEntry& machine : fleet) {
            machine.caption = "RR10 Pressick road roller";
        }
        const Ref<SelectionListWindow> window = list.GetComponent<SelectionListWindow>();
        window->Show(std::move(fleet), SelectionListWindow::kMachines);
        RunFrames(2);
        const Corners panel = RectTransform::Of(Find(list, "Panel")).WorldCorners();
        EXPECT_GE(panel[0].y, 0.0f) << where << ": the panel runs off the foot of the screen";
        EXPECT_LE(panel[2].y, static_cast<float>(screen.height)) << where << ": the panel runs off the top";
        const Corners view = RectTransform::Of(Find(list, "Panel/List/Viewport")).WorldCorners();
        std::size_t whole = 0;
        for (const Ref<SelectionListRow>& row : window->GetActiveRows()) {
            const Corners corners = RectTransform::Of(*row).WorldCorners();
            whole += corners[0].y >= view[0].y - 0.5f && corners[2].y <= view[2].y + 0.5f ? 1 : 0;
        }
        EXPECT_GE(whole, screen.whole) << where << ": rows shown whole";

        // Three camera views leave no empty panel below them on a tall screen: it is as tall as on the theme's shape.
        std::vector<SelectionListEntry> views(3);
        window->Show(std::move(views), SelectionListWindow::kCameraViews);
        RunFrames(2);
        EXPECT_NEAR(RectTransform::Of(Find(list, "Panel")).Size().y, 520.0f, 0.5f) << where << ": the camera views";
        window->Close();
    }
}

TEST_F(MainMenuLayoutTest, InPlayAToastLeavesWhatThePlayerReadsClear) {
    // Under the HUD's buttons the toast covered the title and the first row of the camera views, the top of the
    // career menu's window under its header, and the mission's message panel at the upper left.
    struct Case {
        const char* name;
        /// Shows what the player reads; returns its parts that a toast must leave clear.
        std::function<std::vector<Corners>(GameObject& page)> show;
    };
    const Case cases[] = {
        {"the camera views",
         [this](GameObject& page) {
             GameObject& list =
                 *Instantiate(Resources::LoadPrefab("ui/hud/selection_list"), Ref<Transform>(&page.GetTransform()));
             const Ref<SelectionListWindow> window = list.GetComponent<SelectionListWindow>();
             std::vector<SelectionListEntry> entries(3);
             for (SelectionListEntry& entry : entries) {
                 entry.caption = "Over the hook";
             }
             window->Show(std::move(entries), SelectionListWindow::kCameraViews);
             return std::vector<Corners>{RectTransform::Of(Find(list, "Panel/Title")).WorldCorners(),
                                         RectTransform::Of(*window->GetActiveRows().front()).WorldCorners()};
         }},
        {"the career menu",
         [this](GameObject& page) {
             GameObject& menu =
                 *Instantiate(Resources::LoadPrefab("ui/career/career_menu"), Ref<Transform>(&page.GetTransform()));
             UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(CareerWindowId::Home), 3);
             // The header, and the top of the window under it, where the loans' cards begin.
             Corners top = RectTransform::Of(Find(menu, "Header")).WorldCorners();
             top[0].y -= 160.0f * page.GetTransform().LossyScale().y;
             return std::vector<Corners>{top};
         }},
        {"the mission's message",
         [](GameObject&) {
             PopupManager::ShowInstruction("Each machine here is yours to drive: Gas or W goes, Brake or S slows "
                                           "down and, held on, backs up; the stick at the lower left or A and D "
                                           "steer.");
             return std::vector<Corners>{};
         }},
        {"the tallest hint box over the task's notice",
         [](GameObject&) {
             std::string hint;
             for (int line = 0; line < 12; ++line) {
                 hint += "Lower the forks under the pallet, lift it a little, and back out slowly. ";
             }
             PopupManager::ShowInstruction(hint);
             PopupManager::ShowNotice("Drive to the marked spot", NoticePlacement::Top);
             return std::vector<Corners>{
                 RectTransform::Of(*PopupManager::Instance()->noticeView->noticeRect).WorldCorners()};
         }},
        {"the fleet's counters",
         [this](GameObject& page) {
             GameObject& list =
                 *Instantiate(Resources::LoadPrefab("ui/hud/selection_list"), Ref<Transform>(&page.GetTransform()));
             list.GetComponent<SelectionListWindow>()->Show(std::vector<SelectionListEntry>(2),
                                                            SelectionListWindow::kMachines);
             return std::vector<Corners>{RectTransform::Of(Find(list, "Panel/Title")).WorldCorners(),
                                         RectTransform::Of(Find(list, "Panel/Fleet Summary")).WorldCorners()};
         }},
        {"a place's page",
         [this](GameObject& page) {
             GameObject& view = *Instantiate(Resources::LoadPrefab("ui/screens/locations/location_view"),
                                             Ref<Transform>(&page.GetTransform()));
             view.GetComponent<MenuPanel>()->Open(UIManager::kPageFlagsAll, 20);
             return std::vector<Corners>{RectTransform::Of(Find(view, "Header")).WorldCorners(),
                                         RectTransform::Of(Find(view, "Depot/Panel")).WorldCorners(),
                                         RectTransform::Of(Find(view, "Service")).WorldCorners()};
         }},
        {"the machine menu",
         [this](GameObject& page) {
             GameObject& menu = *Instantiate(Resources::LoadPrefab("ui/screens/fleet/machine_menu"),
                                             Ref<Transform>(&page.GetTransform()));
             // Its spot as the open menu holds it; the cards themselves need the fleet.
             PopupManager::HoldToastSpot(menu.GetComponent<MenuPanel>()->toastSpot, true);
             std::vector<Corners> read;
             for (const char* part : {"Panel/Header/Title", "Panel/Header/Tabs", "Panel/Header/Filter",
                                      "Panel/Fleet/Summary", "Panel/Fleet Filter/Columns"}) {
                 read.push_back(RectTransform::Of(Find(menu, part)).WorldCorners());
             }
             return read;
         }},
    };
    for (const auto& [width, height] :
         {std::pair{1280, 720}, std::pair{812, 375}, std::pair{800, 600}, std::pair{540, 960}}) {
        for (const Case& shown : cases) {
            SCOPED_TRACE(fmt::format("{}x{} {}", width, height, shown.name));
            ShowOn(width, height, "ui/screens/main_menu", "Canvas: {referenceSize: [1136, 640]}");
            menu->SetActive(false);
            Instantiate(Resources::LoadPrefab("ui/popups/popups"));
            RunFrames();
            std::vector<Corners> read = shown.show(menu->GetTransform().Parent()->GetGameObject());
            RunSeconds(1);
            if (const Ref<RectTransform> message = PopupManager::ShownMessagePanel()) {
                read.push_back(message->WorldCorners());
            }
            ASSERT_FALSE(read.empty()) << shown.name;
            PopupManager::ShowToast("You ran a red light: a fine of $800", 0, false, 3.0f);
            RunSeconds(0.6);
            const ToastView& view = *PopupManager::Instance()->toastView;
            ASSERT_TRUE(view.IsOpen());
            const Corners toast = RectTransform::Of(*view.root).WorldCorners();
            for (const Corners& part : read) {
                EXPECT_FALSE(Overlap(toast, part)) << width << "x" << height << ": the toast covers part "
                                                   << (&part - read.data()) << " of " << shown.name;
            }
            EXPECT_GE(toast[0].y, 0.0f) << width << "x" << height << " " << shown.name << ": off the screen";
            EXPECT_LE(toast[2].y, static_cast<float>(height)) << width << "x" << height << " " << shown.name;
        }
    }
}

TEST_F(MainMenuLayoutTest, TheRulesHelpTextsFitTheirBoxesAboveTheButtonsAndSoReadAtOneSize) {
    // The period's help wraps onto a second line: in a box a line tall and a half it shrank, and read smaller than the
    // operating mode's beside it. On the phone's shorter window the operating mode's ran under Back and Next.
    for (const char* prefab : {"ui/screens/main_menu", "ui/screens/main_menu_phone"}) {
        ShowOn(1136, 640, prefab);
        menu->GetComponent<MainMenuPanel>()->ShowPage(MenuWindowId::Setup);
        RunSeconds(1);
        GameObject& rules = Find(*menu, "Setup/Content/Steps/Rules");
        rules.SetActive(true);
        RunFrames();
        const float buttonsTop = RectTransform::Of(Find(*menu, "Setup/Content/Buttons")).WorldCorners()[1].y;
        float above = RectTransform::Of(Find(rules, "Rows/Operating")).WorldCorners()[0].y;
        for (const char* help : {"Period Help", "Operating Help"}) {
            const GameObject& box = Find(rules, help);
            const Ref<Text> text = box.GetComponent<Text>();
            ASSERT_TRUE(text) << help;
            EXPECT_FALSE(text->GetText().empty()) << help;
            EXPECT_LE(text->PreferredHeight(), RectTransform::Of(box).Size().y) << prefab << ": " << help;
            const auto corners = RectTransform::Of(box).WorldCorners();
            EXPECT_LE(corners[1].y, above) << prefab << ": " << help << " overlaps what stands above it";
            EXPECT_GE(corners[0].y, buttonsTop) << prefab << ": " << help << " runs under the buttons";
            above = corners[0].y;
        }
    }
}

TEST_F(MainMenuLayoutTest, TheBackdropKeepsItsShapeAndStandsOnTheFootOfTheScreen) {
    // Stretched over the screen, the crane and the digger stood two and a half times as tall on a portrait window.
    // The sky covers the screen; the hills and the site span its width.
    for (const auto& [width, height] : {std::pair{1136, 640}, std::pair{2692, 1136}, std::pair{1136, 1597}}) {
        ShowOn(width, height);
        for (const auto& [layer, covers] :
             {std::pair{"Backdrop/Sky/Picture", true}, std::pair{"Backdrop/Land/Hills", false},
              std::pair{"Backdrop/Land/Site", false}}) {
            const auto corners = RectTransform::Of(Find(*menu, layer)).WorldCorners();
            const float shown = corners[2].x - corners[0].x;
            const float tall = corners[2].y - corners[0].y;
            EXPECT_NEAR(shown / tall, 1136.0f / 640.0f, 1e-3f) << layer << " at " << width << "x" << height;
            EXPECT_NEAR(corners[0].y, 0.0f, 0.01f) << layer << ": it stands on the foot of the screen";
            EXPECT_NEAR(corners[0].x + corners[2].x, static_cast<float>(width), 0.01f) << layer << ": off the middle";
            if (covers) {
                EXPECT_GE(tall, static_cast<float>(height) - 0.01f) << layer;
                EXPECT_GE(shown, static_cast<float>(width) - 0.01f) << layer;
            } else {
                EXPECT_NEAR(shown, static_cast<float>(width), 0.01f) << layer;
            }
        }
    }
}

} // namespace
} // namespace sitework
