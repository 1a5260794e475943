/*
 * Opens the career menu's mission pages on a canvas and checks what they show and how they are
 * laid out: the briefing and its cargo panel, the list of offers, the category tiles and the
 * running job's rows. The fixture selects a save slot on a temporary folder, loads the popups, the
 * cargo and the menu, and keeps the page panel and the briefing at hand. Most missions are built
 * in memory, and tests that list offers spawn a manager without missions and fill its offers
 * themselves. The usual path is to set the data, open the page, run frames so that the layout
 * follows, and read the widgets.
 */
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "cargo/manager/cargo_manager.h"
#include "engine/system/build_info.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/canvas/widgets/slider.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/screen.h"
#include "foundation/io/file_store.h"
#include "hud/interface/ui_manager.h"
#include "hud/map/map_panel.h"
#include "missions/data/i_mission_offers.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "missions/runtime/mission_stage.h"
#include "screens/career/career_window_id.h"
#include "screens/career/game_page_panel.h"
#include "screens/missions/cargo_list_row.h"
#include "screens/missions/mission_briefing_window.h"
#include "screens/missions/mission_cargo_panel.h"
#include "screens/missions/mission_category_tile.h"
#include "screens/missions/mission_info_panel.h"
#include "screens/missions/mission_offers_window.h"
#include "screens/missions/mission_stage_row.h"
#include "screens/missions/mission_tile.h"
#include "screens/missions/objective_row_view.h"
#include "support/temporary_directory.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/dialog_view.h"
#include "ui/popups/popup_manager.h"
#include "ui/ui_test_support.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace sitework {
namespace {

/// A mission of `stages` stages, each with two tasks; the first stage's tasks use the given cargo.
std::shared_ptr<MissionData> MakeMission(std::string name, int stages, std::vector<std::pair<std::string, int>> cargo,
                                         std::int32_t kind = 1) {
    auto mission = std::make_shared<MissionData>();
    mission->name = std::move(name);
    mission->missionKind = kind;
    mission->needsArea = false;
    for (int s = 0; s < stages; ++s) {
        MissionStageData& stage = mission->stages.emplace_back();
        stage.name = "stage" + std::to_string(s);
        for (int o = 0; o < 2; ++o) {
            auto objective = std::make_shared<MissionObjectiveData>();
            objective->name = "obj" + std::to_string(o);
            objective->quantity = 2;
            objective->unitPrice = 250.0f;
            // Only the first task of the first stage carries the cargo, so the counts that a test
            // passes in are the mission's whole need, however many stages it has.
            if (s == 0 && o == 0) {
                for (const auto& [cargoName, count] : cargo) {
                    objective->cargoUsed[cargoName] = count;
                }
            }
            stage.objectives.push_back(objective);
        }
    }
    // Comes last, when all stages and tasks are in place, so that the total is taken over the
    // finished mission.
    mission->ComputeTotalReward();
    return mission;
}

/// An offer generator whose countdown counts how often it is read.
class CountingOffers : public Behaviour, public IMissionOffers {
public:
    void Generate() override {}
    void Tick() override {}
    // The count goes up before it is printed, so the first read gives "0:01". A test can thus tell
    // from the text alone which read a label shows.
    std::string GetCountdownText() const override { return fmt::format("0:{:02}", ++reads); }

    // Mutable because the countdown is read through a const method.
    mutable int reads = 0;
};

/// The game's career menu, its cargo and a company on the first slot.
class MissionWindowsTest : public test::UITest {
protected:
    MissionWindowsTest() {
        // The file store is pointed at the temporary folder before the slot is selected, so that
        // selecting it works on that folder and not on a player's own files.
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        SaveSlotManager::SelectSlot(1);
        // The popups have to stand before any test taps something that brings up a dialog:
        // MessageAfter reads the dialog from the popup manager's instance.
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        cargo = Instantiate(Resources::LoadPrefab("cargo/cargo_manager"))->GetComponent<CargoManager>();
        GameObject& canvas = SpawnCanvas("[{name: Page, RectTransform: {}}]");
        Instantiate(Resources::LoadPrefab("ui/career/career_menu"),
                    Ref<Transform>(&Find(canvas, "Page").GetTransform()));
        RunFrames(2);
        // The panel belongs to the menu made above, so it is fetched once that menu has had its
        // frames. The briefing is one of the panel's pages and stays the same object through a
        // test, whichever mission it shows.
        panel = GamePagePanel::Instance();
        briefing = panel->GetPage(ToWindowId(CareerWindowId::MissionDetails)).As<MissionBriefingWindow>();
    }

    void Brief(std::shared_ptr<MissionData> mission) {
        // The mission is set before the page opens, so the briefing opens on it. Tests call this
        // again while the page is still open to change the mission and let the layout settle.
        briefing->SetMission(std::move(mission));
        UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(CareerWindowId::MissionDetails), 0);
        RunFrames(2);
    }

    /// The tile of the one offer, shown in its category on the career menu's page of offers; none when no tile shows.
    Ref<MissionTile> ShowOnlyOffer(MissionManager& manager, std::shared_ptr<MissionData> mission,
                                   std::int32_t category) {
        const auto list = panel->GetPage(ToWindowId(CareerWindowId::MissionList)).As<MissionOffersWindow>();
        // The category must fit the mission's kind, or the list leaves the offer out and no tile
        // comes back: kind 0 goes with kTraining, 1 with kJobs and 2 with kProjects.
        list->SetCategoryFilter(category);
        // Assigning replaces the offers of an earlier call, so a loop over several cases still
        // lists one mission at a time.
        manager.GetOffers() = {std::move(mission)};
        UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(CareerWindowId::MissionList), 0);
        // In such a loop the page is already open from the case before, so the list is told
        // outright to take up the new offer.
        list->Reload(true);
        RunFrames(2);
        const auto& cells = list->carousel->ActiveCells();
        // Any count but one gives an empty reference, which callers must check before they use the
        // tile.
        return cells.size() == 1 ? cells.front().As<MissionTile>() : Ref<MissionTile>();
    }

    /// The text of the message that the action brings up, which is closed again; empty when none comes.
    std::string MessageAfter(const std::function<void()>& action) {
        action();
        RunFrames();
        const Ref<DialogView> dialog = PopupManager::Instance()->dialogView;
        // Without a dialog there is nothing to close, and the empty text makes the caller's
        // comparison fail with a clear message.
        if (!dialog->IsOpen()) {
            return {};
        }
        // The text is copied before the dialog closes. Closing it keeps a later call from reading
        // this message again when its own action brings up none.
        std::string text = dialog->bodyText->GetText();
        PopupManager::CloseDialog();
        RunFrames(2);
        return text;
    }

    // Members are destroyed in reverse order, so the folder goes after the references below it.
    test::TemporaryDirectory folder;
    Ref<CargoManager> cargo;
    Ref<GamePagePanel> panel;
    Ref<MissionBriefingWindow> briefing;
};

TEST_F(MissionWindowsTest, ABriefingShownAgainWhileOpenReplacesItsStagesAndReusesTheRows) {
    Brief(MakeMission("first", 3, {}));
    ASSERT_TRUE(briefing->IsOpen());
    ASSERT_EQ(briefing->GetRows().size(), 3u);
    EXPECT_EQ(briefing->GetRows()[0]->GetObjectiveRows().size(), 2u);
    EXPECT_FALSE(briefing->expandButton->IsEnabled()) << "a mission without cargo has nothing to expand";
    // The tabs are the button's parent object. The reference stays good for the whole test, as a
    // change of mission only switches that object on and off.
    const GameObject& tabs = briefing->expandButton->GetTransform().Parent()->GetGameObject();
    EXPECT_FALSE(tabs.IsActiveSelf()) << "nor tabs to show";

    // Set directly, without opening the page again or running a frame: the checks that follow need
    // the rows to be rebuilt within this call.
    briefing->SetMission(MakeMission("second", 2, {{"SackPallet", 1}}));
    EXPECT_EQ(briefing->GetRows().size(), 2u) << "the first mission's stages are gone";
    // The first mission made three rows and the second needs two, so one waits unused and the
    // count of rows ever made stays at three.
    EXPECT_EQ(briefing->MadeRows(), 3u) << "no row is made while the pool holds enough";
    EXPECT_TRUE(briefing->expandButton->IsEnabled());
    EXPECT_TRUE(tabs.IsActiveSelf());
    for (const Ref<MissionStageRow>& row : briefing->GetRows()) {
        // Each mission gives a stage two tasks. A row reused without being cleared would hold the
        // old two as well, four in all.
        EXPECT_EQ(row->GetObjectiveRows().size(), 2u) << "rows are cleared before they are filled again";
    }
}

TEST_F(MissionWindowsTest, DetailsSwapThePanelsAndAClosedBriefingOpensOnItsOverview) {
    Brief(MakeMission("cargo", 1, {{"SackPallet", 2}}));
    briefing->ShowDetails();
    EXPECT_TRUE(briefing->AreDetailsShown());
    EXPECT_FALSE(briefing->headerPanel->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(briefing->requirementsPanel->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(briefing->collapseButton->IsEnabled());
    EXPECT_FALSE(briefing->expandButton->IsEnabled()) << "never both";
    // The button of what is shown looks chosen, the other one pressable: neither looks disabled.
    RunSeconds(0.5);
    EXPECT_EQ(briefing->expandButton->animator->CurrentState(), UIState::Active);
    EXPECT_EQ(briefing->collapseButton->animator->CurrentState(), UIState::Normal);

    // The page is closed and opened again without a new mission, so what is checked is that
    // opening alone brings back the overview, not that setting a mission does.
    panel->Close(true);
    UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(CareerWindowId::MissionDetails), 0);
    RunFrames(2);
    EXPECT_FALSE(briefing->AreDetailsShown());
    EXPECT_TRUE(briefing->headerPanel->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(briefing->collapseButton->IsEnabled());
    EXPECT_TRUE(briefing->expandButton->IsEnabled());
    // The animators need time to pass from one state to the next, so their state is read only
    // after half a second.
    RunSeconds(0.5);
    EXPECT_EQ(briefing->collapseButton->animator->CurrentState(), UIState::Active);

    // Without cargo there is nothing behind the second button, and it looks so.
    Brief(MakeMission("no cargo", 1, {}));
    RunSeconds(0.5);
    EXPECT_EQ(briefing->collapseButton->animator->CurrentState(), UIState::Active);
    EXPECT_EQ(briefing->expandButton->animator->CurrentState(), UIState::Hidden);
}

TEST_F(MissionWindowsTest, AJobWithoutCargoHasItsOverviewRiseIntoThePlaceOfTheTabs) {
    // Corners run from the lower left by way of the upper left to the upper right, so corner 1
    // gives the top edge and corner 0 the bottom one. Y grows upwards.
    const auto topOf = [](const Component& part) { return RectTransform::Of(part).WorldCorners()[1].y; };
    const GameObject& tabs = briefing->expandButton->GetTransform().Parent()->GetGameObject();
    Brief(MakeMission("cargo", 1, {{"SackPallet", 2}}));
    const float belowTabs = topOf(*briefing->headerPanel);
    EXPECT_LT(belowTabs, RectTransform::Of(tabs).WorldCorners()[0].y) << "with cargo the overview stands under them";

    Brief(MakeMission("no cargo", 1, {}));
    EXPECT_FALSE(tabs.IsActiveSelf());
    // The overview's top now lies exactly where the tabs' top was, so no gap is left in their
    // place.
    EXPECT_FLOAT_EQ(topOf(*briefing->headerPanel), RectTransform::Of(tabs).WorldCorners()[1].y);

    // A third briefing, again with cargo, shows that the move is undone and does not add up from
    // one mission to the next.
    Brief(MakeMission("cargo again", 1, {{"SackPallet", 1}}));
    EXPECT_FLOAT_EQ(topOf(*briefing->headerPanel), belowTabs);
}

TEST_F(MissionWindowsTest, TheCargoPanelCountsOnlyWhatIsMissingAndKeepsItsRows) {
    cargo->Trade().AddToStore("SackPallet", 5); // 3 needed: the surplus makes nothing cheaper
    cargo->Trade().AddToStore("BrickPallet", 1);
    Brief(MakeMission("three", 1, {{"SackPallet", 3}, {"BrickPallet", 4}, {"OilBarrel", 2}}));
    MissionCargoPanel& panelOfCargo = *briefing->requirementsPanel;
    ASSERT_EQ(panelOfCargo.GetRows().size(), 3u);
    // Four brick pallets are needed and one is in store, so three are paid for; no oil barrel is
    // there, so both are. The five sack pallets cover the three needed and add nothing. Unit
    // prices are asked for, not written out, so that a change of price leaves the test standing.
    const std::int64_t expected =
        3 * MissionCargoPanel::UnitPrice("BrickPallet") + 2 * MissionCargoPanel::UnitPrice("OilBarrel");
    EXPECT_EQ(panelOfCargo.GetTotal(), expected);
    // The rows follow the order in which the mission names its cargo, so row 0 is the sacks and
    // row 1 the bricks.
    const CargoListRow& sacks = *panelOfCargo.GetRows()[0];
    EXPECT_EQ(sacks.secondText->GetText(), "5 / 3");
    EXPECT_EQ(sacks.thirdText->GetText(), "Enough in stock");
    // Only the count and the multiplication sign are looked for, since the price that follows may
    // change.
    EXPECT_NE(panelOfCargo.GetRows()[1]->thirdText->GetText().find("3 \u00d7 "), std::string::npos);

    briefing->SetMission(MakeMission("one", 1, {{"SteelBeam", 1}}));
    // Three rows were made for the first mission; one is in use now, which leaves two in the pool.
    EXPECT_EQ(panelOfCargo.GetRows().size(), 1u);
    EXPECT_EQ(panelOfCargo.PooledRows(), 2u) << "the rows left over wait hidden for the next mission";
}

// Every job of the content sets out its own cargo, where it is loaded or at the site: its briefing asks the company to
// buy none of it. The blocks' job counts its two pallets in both stages, hauled and set down, and brings two.
TEST_F(MissionWindowsTest, TheCargoThatAJobSetsOutItselfIsToldAsBroughtAndCostsNothing) {
    const std::shared_ptr<MissionData> blocks = MissionManager::LoadMissionInfo("north_plot_blocks");
    ASSERT_TRUE(blocks);
    Brief(blocks);
    const MissionCargoPanel& cargoPanel = *briefing->requirementsPanel;
    ASSERT_EQ(cargoPanel.GetRows().size(), 1u);
    // Two, not four: the same pallets named by both stages count once. The text is a bare number
    // without the "in store / needed" form, as the store plays no part here.
    EXPECT_EQ(cargoPanel.GetRows()[0]->secondText->GetText(), "2");
    EXPECT_EQ(cargoPanel.GetRows()[0]->thirdText->GetText(), "Brought by the job");
    EXPECT_EQ(cargoPanel.GetTotal(), 0);

    int withCargo = 0;
    // Walks the content folder instead of a list of names, so a job added later is checked as
    // well.
    for (const auto& entry : std::filesystem::directory_iterator(engine::build_info::ContentDirectory() / "missions")) {
        const std::string file = entry.path().filename().string();
        if (!file.ends_with(".prefab.yaml")) {
            continue;
        }
        // The mission's name is the file's name without its whole double ending:
        // "north_plot_blocks.prefab.yaml" gives "north_plot_blocks".
        const std::string name = file.substr(0, file.size() - std::string(".prefab.yaml").size());
        const std::shared_ptr<MissionData> mission = MissionManager::LoadMissionInfo(name);
        // A file that yields no mission, or one without cargo, has no rows to check and is passed
        // over.
        if (!mission || mission->GetAllCargoUsed().IsEmpty()) {
            continue;
        }
        SCOPED_TRACE(name);
        ++withCargo;
        briefing->SetMission(mission);
        EXPECT_EQ(cargoPanel.GetTotal(), 0);
        for (const Ref<CargoListRow>& row : cargoPanel.GetRows()) {
            EXPECT_EQ(row->thirdText->GetText(), "Brought by the job") << row->secondText->GetText();
        }
    }
    // A floor under the number of missions checked: if loading failed for all of them, the loop
    // would skip each one and the test would pass without having looked at any.
    EXPECT_GT(withCargo, 20);
}

TEST_F(MissionWindowsTest, ARunningStageThatEndedPartlyShowsWhatItEarnedWithoutItsButtons) {
    Brief(MakeMission("stages", 1, {}));
    MissionStageRow& row = *briefing->GetRows()[0];
    GameObject& holder = GameObject::Create("Stage");
    MissionStage& stage = holder.AddComponent<MissionStage>();
    // The stage is copied out of a mission that lives only for this line; the copy keeps its tasks
    // alive through their shared pointers.
    stage.data = std::make_shared<MissionStageData>(MakeMission("stages", 1, {})->stages[0]);
    // The state is set before the row shows the stage, because the row takes its icon and buttons
    // from the state it finds then.
    stage.SetState(MissionStageState::PartlyCompleted);
    row.SetVisible(false);
    row.ShowStage(stage, 0);
    EXPECT_EQ(row.payment->GetText(), "$0") << "what the stage earned: its tasks did nothing";
    EXPECT_TRUE(row.statusIcon->GetTransform().Parent()->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(row.actionA->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(row.actionB->GetGameObject().IsActiveSelf());

    // The stage's buttons need a running mission; the task's button asks without one.
    row.OnStageActionA();
    row.OnStageActionB();
    RunFrames(2);
    EXPECT_FALSE(PopupManager::IsDialogOpen());
}

TEST_F(MissionWindowsTest, AnOfferCarriesItsBadgeOnlyTheFirstTimeItIsListedAndATapBriefsIt) {
    // A manager that names no missions starts without offers, so the tile found below can only be
    // the one this test adds.
    const Ref<MissionManager> manager = Spawn("MissionManager: {missionNames: []}").GetComponent<MissionManager>();
    RunFrames(2);
    manager->GetOffers().push_back(MakeMission("fresh", 2, {}));
    UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(CareerWindowId::MissionList), 0);
    RunFrames(2);
    const auto list = panel->GetPage(ToWindowId(CareerWindowId::MissionList)).As<MissionOffersWindow>();
    ASSERT_EQ(list->carousel->ActiveCells().size(), 1u);
    const Ref<MissionTile> tile = list->carousel->ActiveCells().front().As<MissionTile>();
    ASSERT_TRUE(tile->IsStartable());
    EXPECT_TRUE(tile->unseenBadge->GetGameObject().IsActiveSelf());
    // The first listing has marked the mission as met; reloading lists it a second time.
    list->Reload(true);
    RunFrames(2);
    // The cell is asked for again, since a reload is free to show the offer on another tile.
    const Ref<MissionTile> again = list->carousel->ActiveCells().front().As<MissionTile>();
    EXPECT_FALSE(again->unseenBadge->GetGameObject().IsActiveSelf()) << "met once, no longer new";

    panel->OpenMissionDetails(*manager->GetOffers().front());
    panel->ShowPage(ToWindowId(CareerWindowId::MissionDetails));
    // Shared pointers compare by address, so an equal copy would fail here. The details were
    // opened through a plain reference, and the briefing must still end up holding the offer in
    // the manager's list.
    EXPECT_EQ(briefing->GetMission(), manager->GetOffers().front()) << "the offer itself, not a copy";
    EXPECT_EQ(briefing->GetRows().size(), 2u);
    EXPECT_EQ(briefing->titleLabel->GetText(), briefing->GetMission()->GetTitle());
}

// A caption on the row of a rating bar, to its left: the bar alone told a player nothing.
void ExpectCaptionedAsDifficulty(const Slider& rating) {
    const auto bar = RectTransform::Of(rating).WorldCorners();
    bool captioned = false;
    // The search covers every text under the bar's parent, that is, the row it stands in. A
    // caption counts if it reads "Difficulty", ends at or before the bar's left edge, and has its
    // middle within the bar's height; one such text is enough.
    for (const Ref<Text>& text : rating.GetTransform().Parent()->GetGameObject().GetComponentsInChildren<Text>()) {
        const auto at = RectTransform::Of(*text).WorldCorners();
        const float middle = (at[0].y + at[2].y) / 2;
        captioned |= text->GetText() == "Difficulty" && at[2].x <= bar[0].x && middle >= bar[0].y && middle <= bar[2].y;
    }
    EXPECT_TRUE(captioned);
}

// A training held back by a kind of machine that the fleet lacks has no owned machines short of a number: its tap
// told "You need 0 more". It counts the kinds it lacks; a number of machines short is told as it stands.
TEST_F(MissionWindowsTest, ATapOnALockedTrainingTellsHowManyMachinesItStillNeeds) {
    const Ref<MissionManager> manager = Spawn("MissionManager: {missionNames: []}").GetComponent<MissionManager>();
    RunFrames(2);
    struct Case {
        std::vector<std::int32_t> machineTypes;
        std::int32_t requiredMachineCount;
        const char* told;
    };
    // In the first case two kinds are lacking and no number is asked for, so two are told. In the
    // last, one kind is lacking but three machines are required, and three is what the player must
    // hear.
    for (const Case& c : {Case{{6, 22}, 0, "You need 2 more of"}, Case{{6}, 0, "You need 1 more of"},
                          Case{{6}, 3, "You need 3 more of"}}) {
        const std::shared_ptr<MissionData> training = MakeMission("training", 1, {}, 0);
        // The kinds of machine are asked for by a task, the number of machines by the mission as a
        // whole; the message has to bring the two together.
        training->stages.front().objectives.front()->machineTypes = c.machineTypes;
        training->requiredMachineCount = c.requiredMachineCount;
        const Ref<MissionTile> tile = ShowOnlyOffer(*manager, training, MissionOffersWindow::kTraining);
        ASSERT_TRUE(tile);
        // Only a locked tile answers a tap with the count, so a tile that could start would make
        // the next checks meaningless.
        ASSERT_FALSE(tile->IsStartable());
        const std::string told = MessageAfter([&] { tile->OnClick(); });
        // Only the beginning is compared, as the names of the machines follow it.
        EXPECT_TRUE(told.starts_with(c.told)) << told;
    }
}

// The map's mark of a locked project and the career menu's tile of it tell the same count: the map counted only the
// kinds of machine that the fleet lacks, and told "You need 0 more" for a project short of a number of machines or
// held back by equipment alone.
TEST_F(MissionWindowsTest, TheMapAndTheTileOfALockedProjectTellTheSameMachinesStillNeeded) {
    const Ref<MissionManager> manager = Spawn("MissionManager: {missionNames: []}").GetComponent<MissionManager>();
    RunFrames(2);
    struct Case {
        std::vector<std::int32_t> machineTypes;
        std::vector<MachineRequirement> features;
        std::int32_t requiredMachineCount;
        const char* told;
    };
    // The three cases hold the project back in turn by a number of machines alone, by one piece of
    // equipment alone, and by two lacking kinds of machine. The equipment's message is matched
    // only up to "more", as it does not go on with "machines".
    for (const Case& c : {Case{{}, {}, 3, "You need 3 more machines"}, Case{{}, {{4, 1, 0.0f}}, 0, "You need 1 more"},
                          Case{{6, 22}, {}, 0, "You need 2 more machines"}}) {
        const std::shared_ptr<MissionData> project = MakeMission("project", 1, {}, 2);
        project->needsUnlock = true;
        project->stages.front().objectives.front()->machineTypes = c.machineTypes;
        project->stages.front().objectives.front()->requiredFeatures = c.features;
        project->requiredMachineCount = c.requiredMachineCount;
        const Ref<MissionTile> tile = ShowOnlyOffer(*manager, project, MissionOffersWindow::kProjects);
        ASSERT_TRUE(tile);
        const std::string fromTile = MessageAfter([&] { tile->OnClick(); });
        EXPECT_TRUE(fromTile.starts_with(c.told)) << fromTile;
        // The whole text is compared, not just its beginning. MessageAfter has closed the tile's
        // dialog by now, so this text can only come from the map.
        EXPECT_EQ(MessageAfter([&] { MapPanel::OpenMissionBriefing(project); }), fromTile);
    }
}

TEST_F(MissionWindowsTest, AnOffersAndABriefingsRatingBarIsCaptionedAsTheJobsDifficulty) {
    const Ref<MissionManager> manager = Spawn("MissionManager: {missionNames: []}").GetComponent<MissionManager>();
    RunFrames(2);
    manager->GetOffers().push_back(MakeMission("rated", 2, {}));
    UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(CareerWindowId::MissionList), 0);
    RunFrames(2);
    const auto list = panel->GetPage(ToWindowId(CareerWindowId::MissionList)).As<MissionOffersWindow>();
    ASSERT_EQ(list->carousel->ActiveCells().size(), 1u);
    // The caption is looked for on the offer's tile first, then on the briefing of that same
    // offer, since each has a rating bar of its own.
    ExpectCaptionedAsDifficulty(*list->carousel->ActiveCells().front().As<MissionTile>()->ratingSlider);

    Brief(manager->GetOffers().front());
    const auto panels = briefing->GetGameObject().GetComponentsInChildren<MissionInfoPanel>();
    ASSERT_FALSE(panels.empty());
    ExpectCaptionedAsDifficulty(*panels.front()->ratingSlider);
}

TEST_F(MissionWindowsTest, TheJobsCountDownOnceInThirtyOneFramesAndOnlyWhileOpen) {
    Spawn("MissionManager: {missionNames: []}");
    CountingOffers& offers = GameObject::Create("Offers").AddComponent<CountingOffers>();
    // The generator is registered for the whole program and not for this scene, which is why the
    // test takes it out again at its end.
    MissionManager::SetOfferGenerator(Ref<IMissionOffers>(&offers));
    RunFrames(2);
    const auto list = panel->GetPage(ToWindowId(CareerWindowId::MissionList)).As<MissionOffersWindow>();
    // The category is chosen before the page opens, as only the jobs show a countdown.
    list->SetCategoryFilter(MissionOffersWindow::kJobs);
    UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(CareerWindowId::MissionList), 0);
    // Opening reads the countdown at once, without a frame, so the player does not meet an empty
    // line.
    EXPECT_EQ(offers.reads, 1);
    EXPECT_EQ(panel->subtitleText->GetText(), "New offers in 0:01");
    RunFrames(31);
    EXPECT_EQ(offers.reads, 2);
    // Thirty frames after the second read nothing happens; the one frame that follows makes
    // thirty-one and brings the third. Splitting the wait this way pins the interval from both
    // sides.
    RunFrames(30);
    EXPECT_EQ(offers.reads, 2);
    RunFrames(1);
    EXPECT_EQ(offers.reads, 3);

    panel->Close(true);
    EXPECT_EQ(panel->subtitleText->GetText(), "");
    // Forty frames are more than the interval of thirty-one, so a list still counting would be
    // caught here.
    RunFrames(40);
    EXPECT_EQ(offers.reads, 3) << "a closed list counts nothing";

    list->SetCategoryFilter(MissionOffersWindow::kTraining);
    UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(CareerWindowId::MissionList), 0);
    RunFrames(40);
    EXPECT_EQ(offers.reads, 3) << "the training offers do not change with time";
    EXPECT_EQ(panel->titleText->GetText(), "Machine training");
    // Clears the program-wide generator, which would otherwise still refer to this test's object
    // when another test runs.
    MissionManager::SetOfferGenerator({});
}

/// The stage's number stands in a column of its own: a title too long for one line starts its second line where its
/// first begins, right of the number, not under the number.
TEST_F(MissionWindowsTest, AStageTitleThatWrapsStartsBothItsLinesRightOfItsNumber) {
    std::shared_ptr<MissionData> mission = MakeMission("excavator_training", 2, {});
    for (MissionStageData& stage : mission->stages) {
        // A stage finds its title by its mission's name, so each stage is given the name of a
        // training that has texts.
        stage.missionName = mission->name;
    }
    Brief(mission);
    const MissionStageRow& row = *briefing->GetRows()[0];
    ASSERT_TRUE(row.number);
    EXPECT_EQ(row.number->GetText(), "1.");
    EXPECT_EQ(briefing->GetRows()[1]->number->GetText(), "2.");
    const Text& title = *row.title;
    // The exact title is a precondition: a shorter one would fit on one line and leave nothing to
    // compare.
    ASSERT_EQ(title.GetText(), "Bring an excavator onto its stand and put it to work");
    const Vector2 first = title.CaretPosition(0);
    std::optional<Vector2> second;
    // Steps through the characters until the caret stands more than one unit below the first line;
    // that is the first character of the second line. If the title never wraps, the value stays
    // empty and the assertion below reports it.
    for (std::size_t i = 1; i < title.GetText().size() && !second; ++i) {
        if (const Vector2 at = title.CaretPosition(i); at.y < first.y - 1.0f) {
            second = at;
        }
    }
    ASSERT_TRUE(second) << "the title wraps at the briefing's width";
    EXPECT_NEAR(second->x, first.x, 0.5f) << "both lines begin at one edge";
    const auto numberCorners = RectTransform::Of(*row.number).WorldCorners();
    const auto titleCorners = RectTransform::Of(title).WorldCorners();
    EXPECT_LE(numberCorners[2].x, titleCorners[0].x) << "the number stands left of the title";
}

/// An offered job's stage shows no state, so its number stands in the state's column: its first figure begins where
/// the icons of its tasks begin, not a column further in.
TEST_F(MissionWindowsTest, ABriefingsStageNumberLinesUpWithItsTasksIcons) {
    Brief(MakeMission("first", 2, {}));
    MissionStageRow& row = *briefing->GetRows()[0];
    // The tasks stand in the part of the row that opens and closes, so it is opened before their
    // icons are measured.
    row.Expand();
    RunFrames(2);
    const Text& number = *row.number;
    // The caret's place is in the text's own space, while the icon's corners are in the world's;
    // the point is carried over so that the two can be compared. Measuring the figure and not its
    // box leaves out any space in front of it.
    const Vector3 figure = number.GetTransform().TransformPoint(Vector3(number.CaretPosition(0).x, 0, 0));
    const Image& taskIcon = *row.GetObjectiveRows()[0]->stateIcon;
    const float iconLeft = RectTransform::Of(taskIcon).WorldCorners()[0].x;
    EXPECT_NEAR(figure.x, iconLeft, 6.0f);
    EXPECT_LE(RectTransform::Of(number).WorldCorners()[2].x, RectTransform::Of(*row.title).WorldCorners()[0].x)
        << "the title still stands right of the number";
}

/// A tap anywhere on a stage's head opens its tasks, on its title as on the chevron, and a second tap closes them; in
/// the running job's window the stage's own buttons still take their taps.
TEST_F(MissionWindowsTest, ATapOnAStagesTitleOpensAndClosesItsTasks) {
    Brief(MakeMission("first", 2, {}));
    MissionStageRow& row = *briefing->GetRows()[0];
    // The row must start closed, or the first tap would close it and every check after would be
    // turned round.
    ASSERT_FALSE(row.details->IsActiveSelf());
    Tap(row.title->GetGameObject());
    EXPECT_TRUE(row.details->IsActiveSelf()) << "the title's tap opens the tasks";
    EXPECT_FALSE(briefing->GetRows()[1]->details->IsActiveSelf()) << "only that stage's";
    Tap(row.title->GetGameObject());
    EXPECT_FALSE(row.details->IsActiveSelf()) << "a second tap closes them";
    Tap(row.payment->GetGameObject());
    EXPECT_TRUE(row.details->IsActiveSelf()) << "the payment is part of the head";

    UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(CareerWindowId::RunningMission), 0);
    RunFrames(2);
    // No mission is running, so the window has no stage to list; its row is taken by its path and
    // given a stage by hand.
    const Ref<MissionStageRow> running =
        Find(panel->GetPage(ToWindowId(CareerWindowId::RunningMission))->GetGameObject(),
             "Main/Stages/Viewport/Content/Stage")
            .GetComponent<MissionStageRow>();
    MissionStage& stage = GameObject::Create("Stage").AddComponent<MissionStage>();
    stage.data = std::make_shared<MissionStageData>(MakeMission("first", 1, {})->stages[0]);
    stage.SetState(MissionStageState::Running);
    // The row is switched on before it is tapped, since a hidden one takes no taps.
    running->SetVisible(true);
    running->ShowStage(stage, 0);
    RunFrames(2);
    int restarts = 0;
    // A listener of the test's own counts the clicks, so the tap is seen to arrive without a
    // mission to restart.
    running->actionA->GetClickEvent().Add([&restarts] { ++restarts; });
    Tap(running->actionA->GetGameObject());
    EXPECT_EQ(restarts, 1) << "the restart button lies over the head";
    // The button lies on the head, which opens the tasks when tapped; one tap must not do both.
    EXPECT_FALSE(running->details->IsActiveSelf()) << "and its tap opens nothing";
}

/// A stage's title that fills its line ends short of the payment beside it, in the briefing and in the window of the
/// running job, where the payment stands left of the stage's two buttons.
TEST_F(MissionWindowsTest, AStagesTitleEndsShortOfItsPayment) {
    Brief(MakeMission("first", 1, {}));
    // True when the title's right edge lies left of the payment's left edge. The boxes are
    // compared, not the words, so the result holds for a title of any length that stays within its
    // box.
    const auto clear = [](const Component& title, const Component& payment) {
        return RectTransform::Of(title).WorldCorners()[2].x < RectTransform::Of(payment).WorldCorners()[0].x;
    };
    const MissionStageRow& row = *briefing->GetRows()[0];
    EXPECT_TRUE(clear(*row.title, *row.payment)) << "the briefing";

    UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(CareerWindowId::RunningMission), 0);
    RunFrames(2);
    // The running job's row is measured as its page lays it out, with no stage given to it.
    GameObject& running = panel->GetPage(ToWindowId(CareerWindowId::RunningMission))->GetGameObject();
    GameObject& head = Find(running, "Main/Stages/Viewport/Content/Stage/Head");
    EXPECT_TRUE(clear(Find(head, "Title").GetTransform(), Find(head, "Payment").GetTransform()))
        << "the running job's window";
}

TEST_F(MissionWindowsTest, ABriefingNamesThreeMachinesWhole) {
    Brief(MakeMission("first", 2, {}));
    Text& machines = *briefing->headerPanel->machineTypeText;
    // The text is put in after the briefing has filled its own, so the check does not depend on
    // the mission or on the fleet. Three long names are needed to reach the last line.
    machines.SetText("Machines: EX20 Delver excavator, TT14 Dunnock tipper truck, FT3 Carrow flatbed truck");
    RunFrames(2);
    // The height that the text asks for at its width must not exceed the height of its box, or the
    // last line is lost.
    EXPECT_LE(machines.PreferredSize(RectAxis::Vertical), RectTransform::Of(machines).GetRect().height)
        << "the third machine is not cut off";
}

TEST_F(MissionWindowsTest, AnOffersTileNamesTwoMachinesWhole) {
    const Ref<MissionManager> manager = Spawn("MissionManager: {missionNames: []}").GetComponent<MissionManager>();
    RunFrames(2);
    const Ref<MissionTile> tile = ShowOnlyOffer(*manager, MakeMission("pit", 2, {}), MissionOffersWindow::kJobs);
    ASSERT_TRUE(tile);
    // The foundation pit's pair, the longest of the first jobs, as a new company meets them.
    Text& machines = *tile->machineText;
    machines.SetText("Machines: EX20 Delver excavator, TT14 Dunnock tipper truck");
    RunFrames(2);
    EXPECT_LE(machines.PreferredSize(RectAxis::Vertical), RectTransform::Of(machines).GetRect().height)
        << "the second machine is not cut off";
    // The tile's parent is the area in which the list shows it, so a tile taller than that would
    // be cut.
    const RectTransform& list = *RectTransform::Of(tile->GetGameObject()).ParentRect();
    EXPECT_LE(RectTransform::Of(tile->GetGameObject()).GetRect().height, list.GetRect().height)
        << "the tile stands whole in its list";
}

TEST_F(MissionWindowsTest, AFewOffersStayInTheMiddleOfThePageAsTheWindowChangesItsShape) {
    const Ref<MissionManager> manager = Spawn("MissionManager: {missionNames: []}").GetComponent<MissionManager>();
    RunFrames(2);
    const Ref<MissionTile> tile = ShowOnlyOffer(*manager, MakeMission("pit", 2, {}), MissionOffersWindow::kJobs);
    ASSERT_TRUE(tile);
    const auto middle = [](const GameObject& object) {
        const std::array<Vector3, 4> corners = RectTransform::Of(object).WorldCorners();
        return (corners[0].x + corners[2].x) / 2;
    };
    const auto list = panel->GetPage(ToWindowId(CareerWindowId::MissionList)).As<MissionOffersWindow>();
    const GameObject& page = list->GetGameObject();
    for (const auto& [width, height] : {std::pair{3440, 1440}, std::pair{1080, 1920}, std::pair{1136, 640}}) {
        // The size changes while the page stays open, so the list has to move the tile it already
        // shows; the frames let the layout follow.
        Screen::SetResolution(width, height);
        RunFrames(3);
        ASSERT_EQ(list->carousel->ActiveCells().size(), 1u);
        const GameObject& shown = list->carousel->ActiveCells().front()->GetGameObject();
        // The tile is measured against its page and not against the screen, so the check holds
        // whatever stands beside the page.
        EXPECT_NEAR(middle(shown), middle(page), 1.0f) << width << "x" << height << ": the tile is off the middle";
    }
}

TEST_F(MissionWindowsTest, AnOffersTileNamesTheLongestJobWhole) {
    const Ref<MissionManager> manager = Spawn("MissionManager: {missionNames: []}").GetComponent<MissionManager>();
    RunFrames(2);
    const Ref<MissionTile> tile = ShowOnlyOffer(*manager, MakeMission("fuel", 2, {}), MissionOffersWindow::kJobs);
    ASSERT_TRUE(tile);
    // The roller's fuelling, the longest name of the jobs, and the low-loader's training, longest of the trainings.
    for (const std::string_view name :
         {"Fuel the roller from a tank on the crane's hook", "Learn to haul a machine on the low-loader"}) {
        Text& title = *tile->titleText;
        title.SetText(name);
        RunFrames();
        const TextStyle& style = title.Style();
        EXPECT_EQ(style.overflow, TextOverflow::Shrink) << "a long name gets smaller letters, not an ellipsis";
        // Without a smallest size of its own, a style is taken to shrink to two thirds: letters of
        // size 30 go down to 20.
        const float smallest = style.minSize > 0 ? style.minSize : style.size * 2 / 3;
        // The height asked for at full size is scaled down to the smallest letters. A title 90
        // high at size 30 counts as 60 at size 20, and that has to fit the box, with half a unit
        // for rounding.
        EXPECT_LE(title.PreferredHeight() * smallest / style.size, RectTransform::Of(title).Size().y + 0.5f)
            << "'" << name << "' fits its two lines, smaller if it must";
    }
}

TEST(MissionStageRowRules, NumbersBelowTenArePaddedToLineUp) {
    // Indices start at zero and titles at one. The padding is a figure space, which is as wide as
    // a digit, so the full stops of "9." and "10." stand in one column.
    EXPECT_EQ(MissionStageRow::BuildTitle(0, "Dig"), "\u20071. Dig");
    EXPECT_EQ(MissionStageRow::BuildTitle(8, "Dig"), "\u20079. Dig");
    EXPECT_EQ(MissionStageRow::BuildTitle(9, "Dig"), "10. Dig");
}

TEST(MissionListRules, EachModeListsItsKindWithoutTheMissionsKeptOut) {
    std::vector<std::shared_ptr<MissionData>> offers;
    // The "hidden" mission is a job like the first but carries the flag that keeps it out, so the
    // list of jobs must hold one name and not two.
    for (const auto& [name, kind, kept] : {std::tuple{"job", 1, false}, std::tuple{"training", 0, false},
                                           std::tuple{"project", 2, false}, std::tuple{"hidden", 1, true}}) {
        auto offer = std::make_shared<MissionData>();
        offer->name = name;
        offer->missionKind = kind;
        offer->extraFlag1 = kept;
        offers.push_back(offer);
    }
    const auto names = [&](std::int32_t mode) {
        std::vector<std::string> listed;
        for (const auto& offer : MissionOffersWindow::SelectOffers(offers, mode)) {
            listed.push_back(offer->name);
        }
        return listed;
    };
    EXPECT_EQ(names(MissionOffersWindow::kJobs), std::vector<std::string>{"job"});
    EXPECT_EQ(names(MissionOffersWindow::kTraining), std::vector<std::string>{"training"});
    EXPECT_EQ(names(MissionOffersWindow::kProjects), std::vector<std::string>{"project"});
}

TEST_F(MissionWindowsTest, ACategoryCountsItsOffersAndMarksOnesNotMetYet) {
    std::vector<std::shared_ptr<MissionData>> offers{MakeMission("a", 1, {}), MakeMission("b", 1, {}),
                                                     MakeMission("c", 1, {}, 2)};
    // Two of the offers are of kind 1 and one is of kind 2, which leaves kind 0 without any.
    EXPECT_FALSE(MissionCategoryTile::CountOffers(offers, 0).anyOffer) << "no training offered";
    EXPECT_TRUE(MissionCategoryTile::CountOffers(offers, 1).newOffer);
    PlayerStatistics& statistics = SaveSlotManager::GetCurrentGameState().GetStatistics();
    // A mission counts as met once its name is among the player's flags. Both jobs are added, as a
    // single one not met yet would keep the mark.
    statistics.AddFlagName("a");
    statistics.AddFlagName("b");
    const MissionCategoryTile::Availability jobs = MissionCategoryTile::CountOffers(offers, 1);
    EXPECT_TRUE(jobs.anyOffer);
    EXPECT_FALSE(jobs.newOffer) << "all met already";
    // The list holds shared pointers, so the change reaches the very offer that is counted next.
    // It was the only project, and without it the category is empty.
    offers[2]->extraFlag1 = true;
    EXPECT_FALSE(MissionCategoryTile::CountOffers(offers, 2).anyOffer) << "a mission kept out is not counted";
}

TEST_F(MissionWindowsTest, EveryCategorysTitleStandsClearOfItsBadge) {
    UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(CareerWindowId::JobCategories), 0);
    RunFrames(3);
    const auto tiles = panel->GetCurrentPage()->GetGameObject().GetComponentsInChildren<MissionCategoryTile>(false);
    ASSERT_EQ(tiles.size(), 3u) << "jobs, training and projects";
    for (const Ref<MissionCategoryTile>& tile : tiles) {
        const Text& title = *tile->titleText;
        const RectTransform& box = RectTransform::Of(title.GetGameObject());
        const auto corners = box.WorldCorners();
        // Text widths are in the box's own units and corners in the world's. A box 200 wide that
        // spans 400 in the world gives a scale of 2, which the width of the words and the margin
        // of 16 are multiplied by.
        const float scale = (corners[2].x - corners[0].x) / box.Size().x;
        // The title is centred and shrinks to its box: its words end half their width right of the middle.
        const float wordsEnd =
            (corners[0].x + corners[2].x) / 2 + std::min(title.PreferredWidth(), box.Size().x) * scale / 2;
        // The badge's left edge is read whether or not the badge is switched on, so the title
        // keeps clear of it in either case.
        const float badgeStart = RectTransform::Of(*tile->unseenBadge).WorldCorners()[0].x;
        EXPECT_GE(badgeStart - wordsEnd, 16 * scale) << title.GetText() << " keeps clear of the badge";
    }
}

TEST_F(MissionWindowsTest, ARunningJobsTileShowsItsNameAndItsStageWhole) {
    // The flatbed's training as its category's tile shows it while it runs: a long name beside the picture, and a
    // stage title that asks for two lines.
    UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(CareerWindowId::JobCategories), 0);
    RunFrames(3);
    const auto tiles = panel->GetCurrentPage()->GetGameObject().GetComponentsInChildren<MissionCategoryTile>(false);
    ASSERT_FALSE(tiles.empty());
    const MissionCategoryTile& tile = *tiles.front();
    // The texts are set by hand, since no mission runs here to fill the tile.
    tile.missionTitleText->SetText("Learn to load the flatbed");
    tile.stageTitleText->SetText("Load the sacks in the yard and take them to the west plot");
    RunFrames();

    const Text& name = *tile.missionTitleText;
    const TextStyle& nameStyle = name.Style();
    EXPECT_EQ(nameStyle.overflow, TextOverflow::Shrink) << "a long name gets smaller letters, not an ellipsis";
    const float smallest = nameStyle.minSize > 0 ? nameStyle.minSize : nameStyle.size * 2 / 3;
    // The name has one line, so its width is what counts, scaled to the smallest letters the style
    // allows. The stage's title wraps instead, and is checked by its height at full size.
    EXPECT_LE(name.PreferredWidth() * smallest / nameStyle.size, RectTransform::Of(name).Size().x)
        << "the name fits on its line, smaller if it must be";
    const Text& stage = *tile.stageTitleText;
    EXPECT_TRUE(stage.Style().wrap);
    EXPECT_LE(stage.PreferredHeight(), RectTransform::Of(stage).Size().y + 0.5f) << "no line of the stage is cut off";
    const float stageBottom = RectTransform::Of(stage).WorldCorners()[0].y;
    // Corner 0 gives the title's bottom and corner 2 the description's top; with y growing
    // upwards, the bottom must be the higher of the two, give or take half a unit.
    EXPECT_GE(stageBottom, RectTransform::Of(*tile.stageDescriptionText).WorldCorners()[2].y - 0.5f)
        << "the stage's own words start under its title";
}

} // namespace
} // namespace sitework
