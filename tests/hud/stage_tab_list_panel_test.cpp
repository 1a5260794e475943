/*
 * Checks a tabbed list of places at two levels: first on a panel built by hand from inline layout
 * text, then on the place list prefab that the HUD uses. A test sets the stage the company has
 * reached in the current slot's game state, opens the list with sample places, switches tabs and
 * reads the captions back from the active rows. The stage has to be set before the list is opened,
 * as the tabs' enabled state is checked straight after. Tabs are numbered from 1 while the toggles
 * are indexed from 0, so stage 3 belongs to toggle 2.
 */
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "foundation/io/file_store.h"
#include "hud/lists/stage_tab_list_panel.h"
#include "hud/pick_lists/selection_list_row.h"
#include "support/temporary_directory.h"
#include "ui/controls/animated_toggle.h"
#include "ui/ui_test_support.h"

namespace sitework {
namespace {

/// A tabbed list of places with four stage tabs, for a company on the first slot; the player stands in no stage
/// area.
class StageTabListPanelTest : public test::UITest {
protected:
    StageTabListPanelTest() {
        // The three data folders lie in this test's own temporary directory and are set before a
        // slot is selected, so the tests do not depend on saves left by an earlier run.
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        SaveSlotManager::SelectSlot(1);
        // The order of tabToggles is what ties a toggle to its stage: Tabs/One stands for stage 1
        // and Tabs/Four for stage 4.
        GameObject& canvas = SpawnCanvas(R"(
  - name: Places
    RectTransform: {}
    StageTabListPanel: {list: List, rowTemplate: List/Viewport/Content/Row,
                        tabToggles: [Tabs/One, Tabs/Two, Tabs/Three, Tabs/Four]}
    children:
      - name: Tabs
        RectTransform: {anchor: StretchTop, height: 40}
        HorizontalLayoutGroup: {}
        children:
          - {name: One, RectTransform: {}, AnimatedToggle: {}}
          - {name: Two, RectTransform: {}, AnimatedToggle: {}}
          - {name: Three, RectTransform: {}, AnimatedToggle: {}}
          - {name: Four, RectTransform: {}, AnimatedToggle: {}}
      - name: List
        RectTransform: {margin: [0, 0, 40, 0]}
        ScrollListView: {content: Viewport/Content, viewport: Viewport, horizontal: false}
        children:
          - name: Viewport
            RectTransform: {}
            children:
              - name: Content
                RectTransform: {anchor: StretchTop}
                VerticalLayoutGroup: {}
                children:
                  - name: Row
                    RectTransform: {height: 40}
                    AnimatedButton: {}
                    UIStateAnimator: {}
                    SelectionListRow: {rectTransform: ., button: ., animator: ., label: Title}
                    children:
                      - {name: Title, RectTransform: {}, UIText: {text: ''}}
)");
        panel = Find(canvas, "Places").GetComponent<StageTabListPanel>();
    }

    // Sample entries for stages 1, 2, 1 and 3. The two of stage 1 are kept apart by another, so a
    // filter that lost the list order would show, and stage 4 has no place at all.
    static std::vector<SelectionListEntry> Places() {
        std::vector<SelectionListEntry> places;
        for (const auto& [caption, stage] :
             {std::pair{"Yard", 1}, std::pair{"Quarry", 2}, std::pair{"Depot", 1}, std::pair{"Harbour", 3}}) {
            SelectionListEntry entry;
            entry.caption = caption;
            // The first number of the group is the stage by which the panel picks a tab for the
            // entry.
            entry.group = {stage, 0};
            places.push_back(entry);
        }
        return places;
    }

    // Reads the captions from the rows on screen rather than from the entries passed in, so it
    // covers both the filtering and the filling of the rows.
    std::vector<std::string> Shown() const {
        std::vector<std::string> captions;
        for (const Ref<SelectionListRow>& row : panel->GetActiveRows()) {
            captions.push_back(row->label->GetText());
        }
        return captions;
    }

    // A member, so that the directory exists before the constructor body passes its path on and
    // lasts until the fixture is destroyed.
    test::TemporaryDirectory folder;
    Ref<StageTabListPanel> panel;
};

TEST_F(StageTabListPanelTest, WithOnlyTheFirstStageOpenTheOtherTabsAreDisabled) {
    SaveSlotManager::GetCurrentGameState().SetEvoStage(1);
    panel->Open(Places(), SelectionListWindow::kPlaces);
    EXPECT_EQ(panel->GetCurrentTab(), 1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Yard", "Depot"})) << "the first stage's places, in list order";
    // Toggles 1 to 3 are the tabs of stages 2 to 4, beyond the stage reached.
    for (const Ref<AnimatedToggle>& tab : {panel->tabToggles[1], panel->tabToggles[2], panel->tabToggles[3]}) {
        EXPECT_FALSE(tab->IsEnabled());
    }
}

TEST_F(StageTabListPanelTest, OpeningFollowsTheStageAreaHereAndAClosedListChangesNoTab) {
    SaveSlotManager::GetCurrentGameState().SetEvoStage(3);
    panel->Open(Places(), SelectionListWindow::kPlaces);
    // With stage 3 reached, toggle 2 (stage 3) is the last one enabled and toggle 3 (stage 4)
    // stays disabled.
    EXPECT_TRUE(panel->tabToggles[2]->IsEnabled());
    EXPECT_FALSE(panel->tabToggles[3]->IsEnabled());
    // Switching the toggle on is enough to change the list: the panel reacts to it without a call
    // to SelectTab.
    panel->tabToggles[2]->SetIsOn(true);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Harbour"}));
    panel->Close();
    // Stage 2 is reached, so it is the closed list that makes the panel ignore this call; the
    // current tab stays at 3 from before.
    panel->SelectTab(2);
    EXPECT_EQ(panel->GetCurrentTab(), 3) << "a closed list changes no tab";

    // Standing in no stage area counts as standing in the first.
    panel->Open(Places(), SelectionListWindow::kPlaces);
    // The tab left at 3 is not carried over to the next opening. The toggles have to follow the
    // reset too, or the lit tab would disagree with the rows.
    EXPECT_EQ(panel->GetCurrentTab(), 1);
    EXPECT_TRUE(panel->tabToggles[0]->IsOn());
    EXPECT_FALSE(panel->tabToggles[2]->IsOn());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Yard", "Depot"}));
}

TEST_F(StageTabListPanelTest, APlaceOutsideEveryStagesAreaIsListedUnderTheFirstTab) {
    SaveSlotManager::GetCurrentGameState().SetEvoStage(2);
    std::vector<SelectionListEntry> places = Places();
    // This entry gets a caption and no group, so it names no stage. It falls to the first tab and,
    // being added last, comes after Depot.
    places.emplace_back().caption = "Lay-by";
    panel->Open(places, SelectionListWindow::kPlaces);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Yard", "Depot", "Lay-by"}));
    // The second tab shows that the entry without a stage is not repeated under the others.
    panel->tabToggles[1]->SetIsOn(true);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Quarry"}));
}

/// The HUD's travel list as the game lays it out: a tab for each stage over the rows.
class PlaceListTest : public StageTabListPanelTest {
protected:
    // The base constructor has already run, so the slot is selected and the hand-built panel
    // exists as well; the prefab goes on a canvas of its own.
    PlaceListTest() {
        GameObject& canvas = SpawnCanvas(R"(
  - name: Place List
    prefab: ui/hud/place_list
)");
        list = Find(canvas, "Place List").GetComponent<StageTabListPanel>();
    }

    std::vector<std::string> ListShown() const {
        std::vector<std::string> captions;
        for (const Ref<SelectionListRow>& row : list->GetActiveRows()) {
            captions.push_back(row->label->GetText());
        }
        return captions;
    }
    // One flag for each toggle in tab order, so that a single comparison shows both which tab is
    // lit and that no other is.
    std::vector<bool> TabsOn() const {
        std::vector<bool> on;
        for (const Ref<AnimatedToggle>& tab : list->tabToggles) {
            on.push_back(tab->IsOn());
        }
        return on;
    }

    // The prefab's panel, separate from the base's panel; the tests of this fixture open and read
    // this one.
    Ref<StageTabListPanel> list;
};

TEST_F(PlaceListTest, ATappedTabListsItsStagesPlacesAndIsTheOnlyOneLitWhileTheUnreachedStagesStayShut) {
    SaveSlotManager::GetCurrentGameState().SetEvoStage(2);
    // Fatal, as the toggles are indexed below and a shorter list would be read past its end.
    ASSERT_EQ(list->tabToggles.size(), 4U);
    list->Open(Places(), SelectionListWindow::kPlaces);
    RunFrames();
    EXPECT_EQ(ListShown(), (std::vector<std::string>{"Yard", "Depot"}));
    EXPECT_EQ(TabsOn(), (std::vector<bool>{true, false, false, false}));
    // A tab shut before it was ever enabled shows no light either.
    EXPECT_EQ(Find(list->GetGameObject(), "Panel/Tabs/South Plot/On").GetComponent<Image>()->Tint().a, 0.0f);

    // Toggle 1 is the tab of stage 2, the highest stage reached here, so it accepts the tap.
    Tap(list->tabToggles[1]->GetGameObject());
    EXPECT_EQ(ListShown(), (std::vector<std::string>{"Quarry"}));
    EXPECT_EQ(TabsOn(), (std::vector<bool>{false, true, false, false})) << "the old tab goes out";

    // A tap on the lit tab keeps it lit, and a tab of a stage not reached takes no tap.
    Tap(list->tabToggles[1]->GetGameObject());
    // Toggle 2 stands for stage 3, one beyond the stage reached; both the lights and the rows must
    // stay as they were.
    Tap(list->tabToggles[2]->GetGameObject());
    EXPECT_EQ(TabsOn(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(ListShown(), (std::vector<std::string>{"Quarry"}));
}

// Every tab's name fits whole at the size of the others, with room to either side as the other tab rows keep: the
// first tab's name came out smaller than the rest, and the last one's ran from edge to edge.
TEST_F(PlaceListTest, EveryTabsNameFitsWholeWithRoomToEitherSide) {
    list->Open(Places(), SelectionListWindow::kPlaces);
    // The sizes are read after the frames have run, so that the layout has settled.
    RunFrames();
    for (const Ref<AnimatedToggle>& tab : list->tabToggles) {
        const Text& name = *Find(tab->GetGameObject(), "Label").GetComponent<Text>();
        SCOPED_TRACE(name.GetText());
        // An empty name would fit any tab and let the width checks pass without testing anything.
        ASSERT_FALSE(name.GetText().empty());
        const float room = RectTransform::Of(tab->GetGameObject()).Size().x;
        // The 10 is counted on both sides: a name 100 wide needs a tab at least 120 wide.
        EXPECT_LE(name.PreferredWidth() + 2 * 10, room) << "the name keeps 10 from each side at its full size";
        EXPECT_GE(RectTransform::Of(name).Size().x, name.PreferredWidth()) << "so it is not made smaller";
    }
}

TEST_F(PlaceListTest, APlacesNameStandsInTheMiddleOfItsRowBesideItsSign) {
    // A place's row has no second line: its name stood at the top of the row over an empty strip.
    list->Open(Places(), SelectionListWindow::kPlaces);
    RunFrames();
    // Without a row the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(list->GetActiveRows().empty());
    for (const Ref<SelectionListRow>& row : list->GetActiveRows()) {
        const auto name = RectTransform::Of(*row->label).WorldCorners();
        const auto sign = RectTransform::Of(*row->icon).WorldCorners();
        const auto whole = RectTransform::Of(row->GetGameObject()).WorldCorners();
        // Adding the heights of two corners gives twice the height of the middle between them, so
        // nothing is halved: a row from 0 to 40 and a name from 10 to 30 both give 40. The
        // tolerance of 1 on the sum therefore lets the middles differ by half a unit.
        EXPECT_NEAR(name[0].y + name[1].y, whole[0].y + whole[1].y, 1.0f) << row->label->GetText();
        EXPECT_NEAR(name[0].y + name[1].y, sign[0].y + sign[1].y, 1.0f) << row->label->GetText();
    }
}

} // namespace
} // namespace sitework
