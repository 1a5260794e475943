/*
 * Checks the machine menu from its lists to its dialogs: what the dealer and the fleet windows
 * list under a filter, what a tile shows and allows, and what buying, selling, renting, repairing
 * and refuelling say and change. The records of a FleetManager are the shared state; tests change
 * them, open a page and read the tiles. A filter or a newly owned site set from outside takes
 * effect when the page is opened, so tests close and open it again. Choices that cost or earn
 * money go through the popups' dialog, which needs about half a second to come and go.
 */
#include "career/finance/economy_manager.h"
#include "career/finance/finance_ledger.h"
#include "career/finance/ledger_entry.h"
#include "career/finance/money_rounding.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_options.h"
#include "data/localization/value_text_formatter.h"
#include "data/save/save_document.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "foundation/io/file_store.h"
#include "hud/interface/ui_manager.h"
#include "machines/actions/supply_offer.h"
#include "machines/core/machine.h"
#include "machines/fleet/fleet_list.h"
#include "machines/fleet/fleet_manager.h"
#include "machines/parts/fill_container.h"
#include "machines/save/machine_save_state.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_document.h"
#include "missions/data/mission_manager.h"
#include "missions/runtime/mission.h"
#include "screens/fleet/fleet_summary_widget.h"
#include "screens/fleet/fleet_window.h"
#include "screens/fleet/machine_dealer_window.h"
#include "screens/fleet/machine_filter_window.h"
#include "screens/fleet/machine_menu_panel.h"
#include "screens/fleet/machine_tile.h"
#include "screens/fleet/machine_window_id.h"
#include "support/temporary_directory.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/controls/animated_button.h"
#include "ui/controls/animated_toggle.h"
#include "ui/controls/status_badge.h"
#include "ui/controls/toggle_row.h"
#include "ui/controls/ui_text.h"
#include "ui/popups/dialog_view.h"
#include "ui/popups/popup_manager.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/icon_toggle.h"
#include "ui/widgets/scroll_list_view.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <optional>

namespace sitework {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The game's machine menu over a fleet of four catalogue machines, none spawned: a truck the company rents, an
/// excavator it owns, a loader at its depot and a dozer it does not hold, on a company of the first slot.
class MachineMenuTest : public test::UITest {
protected:
    MachineMenuTest() {
        // The file store gets the temporary folder before the slot is selected, so that the
        // company of slot 1 starts new and leaves nothing behind for the next test.
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        SaveSlotManager::SelectSlot(1);
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        GameObject& world = Spawn(R"(name: Fleet
FleetManager:
  records:
    - {id: 1, machineType: 1, modelName: Flatbed, price: 120000, features: [{id: 2, level: 1}]}
    - {id: 2, machineType: 2, modelName: Excavator, price: 180000, features: [{id: 2, level: 1}, {id: 4, level: 1}]}
    - {id: 3, machineType: 3, modelName: Loader, price: 150000, features: [{id: 2, level: 1}, {id: 32, level: 1}]}
    - {id: 5, machineType: 5, modelName: Dozer, price: 210000, features: [{id: 2, level: 1}, {id: 4096, level: 1}]}
)");
        fleet = world.GetComponent<FleetManager>();
        // The dozer, record 5, gets no state here and so stays at the default, which is not owned.
        // With that, the four records cover the four states a machine can have in these tests.
        Record(1).state = MachineRecord::kRented;
        Record(2).state = MachineRecord::kInUse;
        Record(3).state = MachineRecord::kAtDepot;
        GameObject& canvas = SpawnCanvas("[{name: Menu, prefab: ui/screens/fleet/machine_menu}]");
        panel = Find(canvas, "Menu").GetComponent<MachineMenuPanel>();
        dealer = Find(canvas, "Menu/Panel/Dealer").GetComponent<MachineDealerWindow>();
        fleetWindow = Find(canvas, "Menu/Panel/Fleet").GetComponent<FleetWindow>();
        dealerFilter = Find(canvas, "Menu/Panel/Dealer Filter").GetComponent<MachineFilterWindow>();
        fleetFilter = Find(canvas, "Menu/Panel/Fleet Filter").GetComponent<MachineFilterWindow>();
        // This finds the dialog inside the popups made above, so the prefab has to be instantiated
        // first. The pointer is what Dialog and DialogShown read.
        popups = &Find(*GameObject::Find("Popups"), "Dialog View");
    }

    // Looks a record up by its id, as the ids skip 4 and cannot serve as indexes. The reference
    // points into the manager's own list, so a change made through it is what the windows see. An
    // id that is not there throws and ends the test.
    MachineRecord& Record(int id) {
        for (MachineRecord& record : fleet->records) {
            if (record.id == id) {
                return record;
            }
        }
        throw std::runtime_error("no such machine");
    }
    MachineEntry Entry(int id) { return MachineEntry(Ref<MachineRecord>(Record(id))); }
    GameState& Profile() { return SaveSlotManager::GetCurrentGameState(); }
    // Raises the company one level at a time and never lowers it: a level at or below the present
    // one does nothing. Tests that walk through several levels must therefore go upwards.
    void ReachLevel(int level) {
        while (Profile().GetLevel() < level) {
            Profile().GetData().LevelUp();
        }
    }

    // A failed assertion in here returns from this helper alone, and the test goes on. The three
    // frames give the list time to fill before a test looks for tiles.
    void Open(std::int32_t page) {
        ASSERT_TRUE(MachineMenuPanel::OpenPage(page));
        RunFrames(3);
    }

    /// The tile that shows the machine, among those in sight.
    template <class Window>
    MachineTile& Tile(Window& window, std::string_view model) {
        // The search covers the cells now in use for the scroll position, not the whole list. A
        // machine that is listed but scrolled away has no tile and throws, so tests narrow the
        // filter or scroll first. The word template is needed because the type of cell depends on
        // Window.
        for (const Ref<CarouselCell>& cell : window.carousel->ActiveCells()) {
            const Ref<MachineTile> tile = cell.template As<MachineTile>();
            if (tile && tile->GetItem().record->modelName == model) {
                return *tile;
            }
        }
        throw std::runtime_error("no tile of that machine in sight");
    }

    template <class Window>
    std::vector<std::string> Listed(Window& window) {
        std::vector<std::string> models;
        // Reads the window's items after the filter, in their order, whatever the scroll position;
        // that makes it the check for what is listed, where Tile is the check for what is drawn.
        for (const MachineEntry& entry : window.items) {
            models.push_back(entry.record->modelName);
        }
        return models;
    }

    /// Writes the job's prefab with the definition that the baker makes of it, and starts it as the game does.
    void StartJob(std::string_view prefabYaml) {
        // The prefab is first written under the working name "job", because the mission's own name
        // is known only once the prefab has been loaded.
        WriteContent("missions/job.prefab.yaml", prefabYaml);
        const Ref<Mission> source = Instantiate(Resources::LoadPrefab("missions/job"))->GetComponent<Mission>();
        source->PrepareData();
        source->data->version = MissionDocument::kVersion.Number();
        // The name is copied while the source still exists; it is used for the file names below,
        // after the object has been destroyed.
        const std::string name = source->data->name;
        MissionDocument document;
        document.mission.Add(*source->data);
        // The source was needed for its data alone. It goes before the manager loads the mission,
        // so that the job does not stand in the scene twice.
        Destroy(&source->GetGameObject());
        const Bytes bytes = document.ToBytes();
        WriteContent(fmt::format("missions/{}.mission", name),
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        // The same prefab is written once more under the mission's name, beside its definition,
        // since the manager is given that name and no other.
        WriteContent(fmt::format("missions/{}.prefab.yaml", name), prefabYaml);
        missions = Spawn(fmt::format("MissionManager: {{missionNames: [{}]}}", name)).GetComponent<MissionManager>();
        RunFrames(2);
        // Loading is a coroutine, so the job is not running when this call returns; the frames
        // after it carry the routine on.
        missions->StartCoroutine(missions->CreateLoadRoutine(name, std::nullopt, std::nullopt));
        RunFrames(3);
    }

    std::string Dialog(std::string_view part) { return Find(*popups, part).GetComponent<Text>()->GetText(); }
    // The title is drawn as two texts, the first word and the rest. Joining them with a space
    // gives back the whole, as in "No machines".
    std::string DialogTitle() { return Dialog("Panel/Frame/Title/First") + " " + Dialog("Panel/Frame/Title/Rest"); }
    bool DialogShown() { return popups->IsActiveInHierarchy(); }

    test::TemporaryDirectory folder;
    Ref<FleetManager> fleet;
    Ref<MachineMenuPanel> panel;
    Ref<MachineDealerWindow> dealer;
    Ref<FleetWindow> fleetWindow;
    Ref<MachineFilterWindow> dealerFilter;
    Ref<MachineFilterWindow> fleetFilter;
    GameObject* popups = nullptr;
    Ref<MissionManager> missions;
};

TEST_F(MachineMenuTest, FleetListsTheHeldMachinesAndItsFilterStateTwoTakesTheRentedToo) {
    Open(kFleetWindowId);
    EXPECT_EQ(Listed(*fleetWindow), (std::vector<std::string>{"Flatbed", "Excavator", "Loader"}));
    // With no filter set the toggle is off, which shows that the window starts unfiltered and
    // still leaves the dozer out, as the company does not hold it.
    EXPECT_FALSE(fleetWindow->filterToggle->IsOn());
    // Out of the most that may be out, at the depot, rented.
    EXPECT_EQ(fleetWindow->summary->inWorldText->GetText(), "2 / 10");
    // The flatbed and the excavator make up the 2 that are out, the loader is the 1 at the depot,
    // and the flatbed counts again as the 1 rented.
    EXPECT_EQ(fleetWindow->summary->depotText->GetText(), "1");
    EXPECT_EQ(fleetWindow->summary->pendingText->GetText(), "1");
    panel->Close(true);
    // The arguments are type, feature and state, where type 0 and feature 1 set no limit. In the
    // fleet window the state in use takes in the rented flatbed; in the dealer's window state 2
    // gives the excavator and the loader instead.
    fleetWindow->SetFilter(0, 1, MachineRecord::kInUse);
    EXPECT_TRUE(fleetWindow->IsFilterActive());
    Open(kFleetWindowId);
    EXPECT_EQ(Listed(*fleetWindow), (std::vector<std::string>{"Flatbed", "Excavator"}));
    EXPECT_TRUE(fleetWindow->filterToggle->IsOn());
}

TEST_F(MachineMenuTest, DealerFilterAnyStateIsFiveAndStateTwoAlsoShowsTheDepot) {
    // Type 0, feature 1 and any state together are the filter that lets everything through, so the
    // window must not report itself as filtered.
    dealer->SetFilter(0, 1, MachineDealerWindow::kAnyState);
    EXPECT_FALSE(dealer->IsFilterActive());
    struct Case {
        std::int32_t type, feature, state;
        std::vector<std::string> listed;
    };
    const std::vector<Case> cases{
        {0, 1, 5, {"Flatbed", "Excavator", "Loader", "Dozer"}},
        {0, 1, 2, {"Excavator", "Loader"}},
        {0, 1, 0, {"Dozer"}},
        {0, 4096, 5, {"Dozer"}},
        {2, 1, 5, {"Excavator"}},
        {3, 4, 5, {}},
    };
    for (const Case& c : cases) {
        // The filter is set while the window is closed and applied as it opens. For example, {0,
        // 1, 0} leaves the dozer, the one machine not held, and {3, 4, 5} leaves nothing, as the
        // loader has no feature 4.
        dealer->SetFilter(c.type, c.feature, c.state);
        Open(kDealerWindowId);
        EXPECT_EQ(Listed(*dealer), c.listed) << c.type << " " << c.feature << " " << c.state;
        panel->Close(true);
    }
}

TEST_F(MachineMenuTest, AnEmptyListSaysSo) {
    // Type 5 is the dozer, which the company does not hold, so this filter leaves the fleet window
    // with nothing. State 0 sets no limit here, while in the dealer's window it stands for
    // machines not held.
    fleetWindow->SetFilter(5, 1, 0);
    Open(kFleetWindowId);
    EXPECT_TRUE(Listed(*fleetWindow).empty());
    RunSeconds(0.5);
    ASSERT_TRUE(DialogShown());
    EXPECT_EQ(DialogTitle(), "No machines");
}

TEST_F(MachineMenuTest, ALockedMachineIsDimmedUnderItsLock) {
    dealer->SetFilter(5, 1, MachineDealerWindow::kAnyState);
    Open(kDealerWindowId);
    ASSERT_EQ(Profile().GetLevel(), 0);
    MachineTile& dozer = Tile(*dealer, "Dozer");
    // The dimming is on the content alone. The lock's own button stays enabled, as the player has
    // to be able to ask what is missing.
    EXPECT_FLOAT_EQ(dozer.contentGroup->Alpha(), MachineTile::kLockedAlpha);
    EXPECT_TRUE(dozer.lockObject->IsActiveSelf());
    EXPECT_TRUE(dozer.lockOverlay->IsActiveSelf());
    EXPECT_FALSE(dozer.tabToggle->IsInteractable());
    EXPECT_TRUE(dozer.lockInfoButton->IsEnabled());
    dozer.LockInfoClicked();
    RunSeconds(0.5);
    // The space at the end belongs to the text: the requirement is followed by room for another
    // one.
    EXPECT_EQ(Dialog("Panel/Frame/Body"), "Needs level 1. ");
}

// The introduction's level 0 is below the level 1 that opens the starting fleet's machines for sale: the dealer showed
// the company's own machines locked, dimmed and asking for that level.
TEST_F(MachineMenuTest, AMachineTheCompanyHasIsNeverShownLocked) {
    Open(kDealerWindowId);
    ASSERT_EQ(Profile().GetLevel(), 0);
    // The three stand for the three ways of holding a machine: rented, in use and at the depot.
    // Any of them must lift the lock, whatever level the machine asks for.
    for (const std::string_view model : {"Flatbed", "Excavator", "Loader"}) {
        SCOPED_TRACE(model);
        MachineTile& tile = Tile(*dealer, model);
        EXPECT_FLOAT_EQ(tile.contentGroup->Alpha(), 1.0f);
        EXPECT_FALSE(tile.lockObject->IsActiveSelf());
        EXPECT_FALSE(tile.lockOverlay->IsActiveSelf());
        EXPECT_FALSE(tile.lockInfoButton->IsEnabled());
        EXPECT_TRUE(tile.tabToggle->IsInteractable());
    }
}

// A locked card's lock says what opens the machine, of what the company still lacks; it once said only "Locked".
TEST_F(MachineMenuTest, ALockedCardSaysTheStageOrTheLevelThatOpensIt) {
    struct Case {
        std::int32_t level;
        std::int32_t stage;
        std::string_view caption;
    };
    // The record asks for stage 3 and level 20. Both are set before the page opens, so that the
    // tile is built with its lock on.
    Record(5).requiredStage = 3;
    Record(5).requiredLevel = 20;
    dealer->SetFilter(5, 1, MachineDealerWindow::kAnyState);
    Open(kDealerWindowId);
    MachineTile& dozer = Tile(*dealer, "Dozer");
    for (const Case& c : {Case{2, 1, "Opens with the South plot at level 20"}, Case{2, 3, "Opens at level 20"},
                          Case{20, 2, "Opens with the South plot"}}) {
        // The levels of the cases go up, 2, 2 and 20, because ReachLevel cannot go back; the stage
        // is simply set and may move either way. At level 2 and stage 1 both are lacking, at stage
        // 3 the level alone, and at level 20 with stage 2 the stage alone.
        ReachLevel(c.level);
        Profile().SetEvoStage(c.stage);
        // The profile changes while the page stays open, so the tile has to be told to read it
        // again before its caption is checked.
        dozer.RefreshDetails();
        EXPECT_EQ(dozer.lockInfoButton->label->GetText(), c.caption) << c.level << ", " << c.stage;
    }
    // Its requirements, when the lock is tapped, name the stage by its plot as well.
    Profile().SetEvoStage(2);
    EXPECT_NE(Record(5).GetRequirementText().find("Needs the company on the South plot."), std::string::npos)
        << Record(5).GetRequirementText();
    Profile().SetEvoStage(3);
    dozer.RefreshDetails();
    EXPECT_FALSE(dozer.lockObject->IsActiveSelf()) << "open at the stage and the level";
}

// A machine filed under another kind's type names its own kind: the grader's card said "Dozers".
TEST_F(MachineMenuTest, AMachineFiledUnderAnotherKindNamesItsOwn) {
    // The type stays 5, the dozers', and just the model name changes. The kind on the card must
    // therefore come from the model and not from the type it is filed under.
    Record(5).modelName = "Grader";
    dealer->SetFilter(5, 1, MachineDealerWindow::kAnyState);
    Open(kDealerWindowId);
    MachineTile& grader = Tile(*dealer, "Grader");
    EXPECT_EQ(grader.classText->GetText(), "Motor graders") << "the dozer's card names the dozers, as below";
}

// The record's own name is the key of its name's text: the mobile crane's card showed "MobileCrane" under its name.
TEST_F(MachineMenuTest, ACardNamesItsMachineAndItsKindButNotTheKeyOfItsName) {
    dealer->SetFilter(5, 1, MachineDealerWindow::kAnyState);
    Open(kDealerWindowId);
    MachineTile& dozer = Tile(*dealer, "Dozer");
    std::vector<std::string> shown;
    for (const Ref<Text>& text : dozer.GetComponentsInChildren<Text>()) {
        if (!text->GetText().empty()) {
            shown.push_back(text->GetText());
        }
    }
    // Contains compares whole texts, so "Dozers" and "CD8 Holmer dozer" do not count as "Dozer".
    // The last check fails only when a text on the card is exactly the key.
    EXPECT_THAT(shown, testing::Contains("CD8 Holmer dozer"));
    EXPECT_THAT(shown, testing::Contains("Dozers"));
    EXPECT_THAT(shown, testing::Not(testing::Contains("Dozer")));
}

TEST_F(MachineMenuTest, AnUnpaidPurchaseLooksDisabledYetTellsWhatItCosts) {
    ReachLevel(1);
    // Takes away all the company has and adds 1,000, so the balance is exactly 1,000 whatever a
    // new company starts with, far below the price of 210,000.
    Profile().AddMoney(-Profile().GetMoney() + 1000);
    dealer->SetFilter(5, 1, MachineDealerWindow::kAnyState);
    Open(kDealerWindowId);
    MachineTile& dozer = Tile(*dealer, "Dozer");
    EXPECT_FLOAT_EQ(dozer.contentGroup->Alpha(), 1.0f);
    // The look and the working of the button are separate: its animator shows it as disabled while
    // the button still takes the tap, and the tap is what brings up the explanation below.
    EXPECT_FALSE(dozer.buttonC->animator->IsInteractable()) << "too little money: it looks disabled";
    EXPECT_TRUE(dozer.buttonC->IsEnabled()) << "and still takes the tap";
    EXPECT_EQ(dozer.newMarker->Alpha(), 1.0f) << "never selected";
    // Choosing the card is what counts as having seen it: the marker goes, and the type is noted
    // in the company's statistics.
    dozer.tabToggle->SetIsOn(true);
    EXPECT_EQ(dozer.newMarker->Alpha(), 0.0f);
    EXPECT_TRUE(Profile().GetStatistics().HasSeenMachineType(5));
    dozer.BuyClicked();
    RunSeconds(0.5);
    EXPECT_EQ(DialogTitle(), "Not enough money");
    EXPECT_EQ(Dialog("Panel/Frame/Body"), "You need $210,000 for this.");
    EXPECT_FALSE(Find(*popups, "Panel/Frame/Buttons/Cancel").IsActiveSelf()) << "one button below level 5";
    // The dialog only informs. Nothing may be bought or charged on the way to it.
    EXPECT_EQ(Record(5).state, MachineRecord::kNotOwned);
}

TEST_F(MachineMenuTest, ATapOnACardsButtonActsAtOnceAndChoosesThatCardAlone) {
    ReachLevel(1);
    Open(kDealerWindowId);
    MachineTile& excavator = Tile(*dealer, "Excavator");
    MachineTile& flatbed = Tile(*dealer, "Flatbed");
    MachineTile& loader = Tile(*dealer, "Loader");
    // The two toggles are set one after the other without a frame between, so the first has to let
    // go as the second is set.
    excavator.tabToggle->SetIsOn(true);
    flatbed.tabToggle->SetIsOn(true);
    EXPECT_FALSE(excavator.tabToggle->IsOn()) << "one card highlighted at a time";
    EXPECT_TRUE(flatbed.tabToggle->IsOn());

    // The first tap on a button of a card not chosen does what the button says.
    ASSERT_FALSE(loader.tabToggle->IsOn());
    // The tap lands on the button while another card is chosen. It has to do both in one go: open
    // the question and move the choice to this card.
    Tap(loader.buttonC->GetGameObject());
    RunSeconds(0.5);
    ASSERT_TRUE(DialogShown());
    EXPECT_EQ(Dialog("Panel/Frame/Body"),
              "Sell the WL5 Brackon wheel loader for $112,500? It leaves your fleet for good.");
    EXPECT_FALSE(flatbed.tabToggle->IsOn()) << "the card chosen before lets go";
    // Cancel has to leave the record as it was; the state is checked after the dialog has had time
    // to close.
    Tap(Find(*popups, "Panel/Frame/Buttons/Cancel"));
    RunSeconds(0.5);
    EXPECT_EQ(Record(3).state, MachineRecord::kAtDepot);
    panel->Close(true);

    // A locked machine's buttons take no tap.
    Record(5).requiredLevel = 50;
    dealer->SetFilter(5, 1, MachineDealerWindow::kAnyState);
    Open(kDealerWindowId);
    EXPECT_FALSE(Tile(*dealer, "Dozer").canvasGroup->IsInteractable());
}

/// The list reuses its cards as it scrolls: a card chosen and scrolled out of sight comes back for another machine
/// unchosen, so that no machine looks chosen that was not, and two cards are never chosen at once.
TEST_F(MachineMenuTest, AChosenCardScrolledAwayLeavesNoOtherMachineChosen) {
    ReachLevel(1);
    Open(kDealerWindowId);
    SnapCarousel& list = *dealer->carousel;
    // Without room to scroll, no card would be reused and the rest of the test would prove
    // nothing, so it stops here.
    ASSERT_GT(list.ScrollLength(), 0.0f) << "more cards than the window shows";
    // Goes over the cells in use and lists the machine of each one that is chosen. The answer
    // names machines and not cards, because a card may stand for another machine after a scroll.
    const auto chosen = [&] {
        std::vector<std::string> models;
        for (const Ref<CarouselCell>& cell : list.ActiveCells()) {
            const Ref<MachineTile> tile = cell.As<MachineTile>();
            if (tile && tile->tabToggle->IsOn()) {
                models.push_back(tile->GetItem().record->modelName);
            }
        }
        return models;
    };
    const auto inSight = [&](const std::string& model) {
        return std::any_of(list.ActiveCells().begin(), list.ActiveCells().end(), [&](const Ref<CarouselCell>& cell) {
            const Ref<MachineTile> tile = cell.As<MachineTile>();
            return tile && tile->GetItem().record->modelName == model;
        });
    };
    const Ref<MachineTile> first = list.ActiveCells().front().As<MachineTile>();
    // The name is copied now. The same card shows another machine after the scroll, and asking it
    // then would give the wrong name.
    const std::string firstModel = first->GetItem().record->modelName;
    Tap(first->GetGameObject());
    RunFrames(2);
    ASSERT_THAT(chosen(), ElementsAre(firstModel));

    list.SetScrollPosition(list.ScrollLength());
    RunFrames(3);
    // Makes sure that the first card has really left the view; otherwise an empty choice would say
    // nothing about reuse.
    ASSERT_FALSE(inSight(firstModel)) << "scrolled out of sight";
    EXPECT_THAT(chosen(), IsEmpty()) << "its card came back for another machine";
    const Ref<MachineTile> last = list.ActiveCells().back().As<MachineTile>();
    const std::string lastModel = last->GetItem().record->modelName;
    Tap(last->GetGameObject());
    RunFrames(2);
    ASSERT_THAT(chosen(), ElementsAre(lastModel));

    // The same check in the other direction: the card chosen at the end of the list is reused for
    // one of the first machines.
    list.SetScrollPosition(0.0f);
    RunFrames(3);
    ASSERT_FALSE(inSight(lastModel));
    EXPECT_THAT(chosen(), IsEmpty()) << "back at the first cards, none of them chosen";
}

TEST_F(MachineMenuTest, AWornMachineSellsForWhatItsCardSaysAndTheCardThenNamesTheValueOfOneBoughtNew) {
    ReachLevel(1);
    // The condition is set before the page opens, so that the tile is built with the worn
    // machine's value.
    Record(3).SetCondition(0.9f);
    Open(kDealerWindowId);
    MachineTile& loader = Tile(*dealer, "Loader");
    // The worn price is read from the card and then expected in the button, the question and the
    // payment. The test thus holds the four to one another without fixing how wear is priced.
    const std::string worn = loader.valueText->GetText();
    EXPECT_NE(worn, "$112,500") << "wear lowers the resale";
    EXPECT_EQ(loader.valueLabel->GetText(), "Resale");
    EXPECT_EQ(loader.buttonC->label->GetText(),
              "Sell: " + ValueTextFormatter::Colorize(worn, ValueTextFormatter::Green));
    // The balance is taken before the sale, so the payment can be worked out as a difference,
    // whatever the company had.
    const std::int32_t before = Profile().GetMoney();
    Tap(loader.buttonC->GetGameObject());
    RunSeconds(0.5);
    EXPECT_EQ(Dialog("Panel/Frame/Body"),
              "Sell the WL5 Brackon wheel loader for " + worn + "? It leaves your fleet for good.");
    Tap(Find(*popups, "Panel/Frame/Buttons/Confirm"));
    RunSeconds(0.5);
    ASSERT_EQ(Record(3).state, MachineRecord::kNotOwned);
    EXPECT_EQ(ValueTextFormatter::FormatNumber(Profile().GetMoney() - before, MoneyColor::None, false, true), worn);
    // The tile is looked up again, as the sale refreshes the list. A machine no longer held names
    // the resale of a new one: three quarters of 150,000 is 112,500.
    MachineTile& sold = Tile(*dealer, "Loader");
    EXPECT_EQ(sold.valueText->GetText(), "$112,500");
    EXPECT_EQ(sold.valueLabel->GetText(), "Resale when new");
}

TEST_F(MachineMenuTest, AMachineThatTheRunningJobNeedsCountsAsOnTheJobAndCannotBeSold) {
    ReachLevel(1);
    // The job digs (feature 4), which only the excavator of the fleet does.
    StartJob(R"(Mission:
  data: {name: dig_a_pit, needsArea: false, evoStages: [1]}
  stages: [Stage]
children:
  - name: Stage
    MissionStage: {data: {name: stage0}, topObjectives: [Dig]}
    children: [{name: Dig, PlaceholderObjective: {data: {name: dig, featuresLocked: true, requiredFeatures: [{id: 4, level: 1}]}}}]
)");
    ASSERT_TRUE(MissionManager::IsMissionRunning());
    Open(kDealerWindowId);
    MachineTile& excavator = Tile(*dealer, "Excavator");
    // The objective needs feature 4 at level 1. Of the machines held, the excavator alone has it,
    // so the job claims it although the machine is not spawned.
    EXPECT_FALSE(excavator.buttonC->IsEnabled());
    const auto badgeCount = [](MachineTile& tile) {
        return std::ranges::count_if(tile.GetBadges(),
                                     [](const Ref<StatusBadge>& badge) { return badge->IsVisible(); });
    };
    EXPECT_EQ(badgeCount(excavator), 2) << "owned, and on the job";
    Tap(excavator.buttonC->GetGameObject());
    RunSeconds(0.5);
    // The dialog may never have opened, and its body may then hold any text. The check is
    // therefore that no offer to sell stands there, not that the body has a certain content.
    EXPECT_EQ(Dialog("Panel/Frame/Body").find("Sell the"), std::string::npos) << "no offer to sell it";
    EXPECT_EQ(Record(2).state, MachineRecord::kInUse);
    // The loader at the depot does not dig: it sells as before.
    MachineTile& loader = Tile(*dealer, "Loader");
    EXPECT_TRUE(loader.buttonC->IsEnabled());
    EXPECT_EQ(badgeCount(loader), 1) << "owned alone";
}

TEST_F(MachineMenuTest, TheDealersListStaysWhereItWasScrolledAfterASale) {
    ReachLevel(1);
    Open(kDealerWindowId);
    SnapCarousel& list = *dealer->carousel;
    ASSERT_GT(list.ScrollLength(), 0.0f) << "more cards than the window shows";
    // Six tenths of the way is neither end of the list, so a jump back to the start and a jump to
    // the end would both show.
    list.SetScrollPosition(list.ScrollLength() * 0.6f);
    RunFrames(3);
    // The position is read back after the frames and not taken from the request, because the list
    // may have settled somewhere else by then.
    const float scrolled = list.ScrollPosition();
    ASSERT_GT(scrolled, 0.0f);
    // OfferPurchase on a machine that the company owns asks about selling it; on one it does not
    // hold, it asks about buying.
    dealer->OfferPurchase(Entry(3));
    RunSeconds(0.5);
    Tap(Find(*popups, "Panel/Frame/Buttons/Confirm"));
    RunSeconds(0.5);
    ASSERT_EQ(Record(3).state, MachineRecord::kNotOwned);
    EXPECT_NEAR(list.ScrollPosition(), scrolled, 1.0f) << "not back at the first card";
}

TEST_F(MachineMenuTest, FromLevelFiveTheShortfallPointsToTheLoans) {
    ReachLevel(5);
    // With nothing in the bank, the sum named is the full price of 210,000. The level is what adds
    // the offer of a loan and turns the confirm button into the way there.
    Profile().AddMoney(-Profile().GetMoney());
    Open(kDealerWindowId);
    dealer->OfferPurchase(Entry(5));
    RunSeconds(0.5);
    EXPECT_EQ(Dialog("Panel/Frame/Body"), "You need $210,000 for this.\n\nA loan from the bank can pay for it now.\n\n"
                                          "Do you want to look at the loans?");
    EXPECT_EQ(Dialog("Panel/Frame/Buttons/Confirm/Label"), "Loans");
}

TEST_F(MachineMenuTest, TheOffersNameTheirAmounts) {
    ReachLevel(1);
    Open(kDealerWindowId);
    // The rent of a period is a tenth of the price; a minute of the 60 minute period costs its sixtieth.
    EXPECT_EQ(MachineTile::RatePerMinute(5), 350);
    EXPECT_EQ(Tile(*dealer, "Excavator").rateText->GetText(), "$300");
    dealer->OfferRent(Entry(5));
    RunSeconds(0.5);
    EXPECT_EQ(Dialog("Panel/Frame/Body"),
              "Rent the CD8 Holmer dozer? The rent is $21,000 a period, charged for the time you keep it.");
    Tap(Find(*popups, "Panel/Frame/Buttons/Cancel"));
    RunSeconds(0.5);
    // The owned excavator sells for three quarters of its price when new.
    EXPECT_EQ(Tile(*dealer, "Excavator").buttonC->label->GetText(),
              "Sell: " + ValueTextFormatter::Colorize("$135,000", ValueTextFormatter::Green));
    dealer->OfferPurchase(Entry(2));
    RunSeconds(0.5);
    // The price is 180,000 * 0.75 = 135,000, the same figure as on the button checked just before;
    // a new machine loses nothing for wear.
    EXPECT_EQ(Dialog("Panel/Frame/Body"),
              "Sell the EX20 Delver excavator for $135,000? It leaves your fleet for good.");
}

TEST_F(MachineMenuTest, FleetTilesShowTheDepotAndTheWear) {
    // The two conditions stand on either side of the limit: exactly one half already earns the
    // badge for wear, and 0.51 does not yet.
    Record(2).SetCondition(0.5f);
    Record(1).SetCondition(0.51f);
    Open(kFleetWindowId);
    const auto badgeCount = [](MachineTile& tile) {
        int shown = 0;
        for (const Ref<StatusBadge>& badge : tile.GetBadges()) {
            shown += badge->IsVisible() ? 1 : 0;
        }
        return shown;
    };
    // The fleet page gives no badge for owning a machine, unlike the dealer's, so the one badge
    // here is the wear.
    EXPECT_EQ(badgeCount(Tile(*fleetWindow, "Excavator")), 1) << "worn down to one half";
    EXPECT_EQ(badgeCount(Tile(*fleetWindow, "Flatbed")), 1) << "only the rented badge";
    MachineTile& loader = Tile(*fleetWindow, "Loader");
    EXPECT_EQ(Color32(loader.iconImage->GetColor()), ValueTextFormatter::PaletteColor(4));
    EXPECT_FALSE(loader.buttonA->IsEnabled());
    EXPECT_EQ(loader.buttonB->label->GetText(), "Bring here");
    EXPECT_TRUE(loader.buttonB->IsEnabled());
    EXPECT_FALSE(loader.buttonC->GetGameObject().IsActiveSelf()) << "nothing shows a showroom here";
    EXPECT_TRUE(Tile(*fleetWindow, "Flatbed").buttonB->label->GetText().starts_with("Send back: "));
    EXPECT_TRUE(Tile(*fleetWindow, "Flatbed").buttonC->GetGameObject().IsActiveSelf());

    // With a showroom to answer, the depot's machine offers it.
    const Subscription showroom = fleetWindow->ShowroomRequested().Subscribe([](Ref<MachineRecord>) {});
    // The page is opened again so that the tiles are filled anew, now with a subscriber present.
    // The handler does nothing, as being subscribed is enough for the button to appear, and its
    // subscription is held in a local to last until the test ends.
    panel->Close(true);
    Open(kFleetWindowId);
    MachineTile& shown = Tile(*fleetWindow, "Loader");
    EXPECT_EQ(shown.buttonC->label->GetText(), "Showroom");
    EXPECT_TRUE(shown.buttonC->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(shown.buttonC->IsEnabled());
}

TEST_F(MachineMenuTest, AMachineSentToTheDepotLeavesAListOfTheMachinesInUseAndTheCountersFollow) {
    // The dozer is out too, for the player to go on with.
    MachineRecord& excavator = Record(2);
    Record(5).state = MachineRecord::kInUse;
    // No machine is spawned here, so the list of those out is filled by hand to agree with the
    // states of the records.
    fleet->GetFleetList().inWorld = {Ref<MachineRecord>(excavator), Ref<MachineRecord>(Record(5))};
    fleetWindow->SetFilter(0, 1, MachineRecord::kInUse);
    Open(kFleetWindowId);
    // The flatbed is rented and comes along under the state in use; the machines keep the order of
    // the records.
    ASSERT_EQ(Listed(*fleetWindow), (std::vector<std::string>{"Flatbed", "Excavator", "Dozer"}));
    // The question of the machine's own menu, asked with the same answers.
    const auto asksYesOrNo = [&](std::string_view machine) {
        Tap(Tile(*fleetWindow, machine).buttonB->GetGameObject());
        RunSeconds(0.5);
        ASSERT_TRUE(DialogShown());
        EXPECT_EQ(Dialog("Panel/Frame/Buttons/Confirm/Label"), "Yes");
        EXPECT_EQ(Dialog("Panel/Frame/Buttons/Cancel/Label"), "No");
    };
    // An assertion inside the lambda leaves only the lambda. This wrapper ends the test as well,
    // so Confirm is not tapped on a dialog that never came.
    ASSERT_NO_FATAL_FAILURE(asksYesOrNo("Excavator"));
    Tap(Find(*popups, "Panel/Frame/Buttons/Confirm"));
    RunSeconds(0.5);
    ASSERT_EQ(excavator.state, MachineRecord::kAtDepot);
    EXPECT_EQ(Listed(*fleetWindow), (std::vector<std::string>{"Flatbed", "Dozer"}));
    // The loader and now the excavator are at the depot, and the flatbed and the dozer are still
    // out. Both counters have to follow without the page being opened again.
    EXPECT_EQ(fleetWindow->summary->depotText->GetText(), "2");
    EXPECT_EQ(fleetWindow->summary->inWorldText->GetText(), "2 / 10");

    // Bringing one back from the depot is asked the same way.
    fleetWindow->SetFilter(0, 1, 0);
    // The filter was just widened to every state, which takes effect on opening; without that the
    // loader at the depot would have no tile to tap.
    panel->Close(true);
    Open(kFleetWindowId);
    asksYesOrNo("Loader");
}

TEST_F(MachineMenuTest, AnOwnedWorkshopRepairsAMachineOutForItsPriceBookedAsARepairAndTheRepairIsSaved) {
    MachineRecord& excavator = Record(2);
    excavator.SetCondition(0.4f);
    // A repair is offered for a machine that is out, so the excavator is put in the list of those
    // in the world. The loader, which is not, serves as the counterexample below.
    fleet->GetFleetList().inWorld.push_back(Ref<MachineRecord>(excavator));
    // Adds the difference to 400,000, so the balance is exactly that and the price can be checked
    // to the unit afterwards.
    Profile().AddMoney(400000 - Profile().GetMoney());
    Open(kFleetWindowId);
    EXPECT_FALSE(Tile(*fleetWindow, "Excavator").serviceRow->IsActiveSelf()) << "no site of the company's own yet";
    EXPECT_TRUE(Tile(*fleetWindow, "Excavator").detailScroll->GetGameObject().IsActiveSelf());

    Profile().GetData().SetWorkshopOwned(1, true);
    panel->Close(true);
    Open(kFleetWindowId);
    MachineTile& tile = Tile(*fleetWindow, "Excavator");
    // The expected price comes from the economy manager for record 2, rounded as money is, so the
    // test follows a change of prices. The check that it is above zero keeps the later sums from
    // holding for nothing.
    const std::int32_t price = RoundMoney(EconomyManager::Get().GetRepairCost(2).value);
    ASSERT_GT(price, 0);
    const std::string money = ValueTextFormatter::FormatNumber(price, MoneyColor::None, true, true);
    EXPECT_TRUE(tile.serviceRow->IsActiveSelf());
    EXPECT_FALSE(tile.detailScroll->GetGameObject().IsActiveSelf()) << "the services stand in its place";
    EXPECT_EQ(tile.repairButton->label->GetText(), "Repair: " + money);
    EXPECT_TRUE(tile.repairButton->IsEnabled());
    EXPECT_FALSE(tile.refuelButton->GetGameObject().IsActiveSelf()) << "no gas station owned";
    EXPECT_FALSE(Tile(*fleetWindow, "Loader").repairButton->IsEnabled()) << "a machine at the depot is not out";

    // Short of the price: told so, and nothing moves.
    Profile().AddMoney(price - 1 - Profile().GetMoney());
    tile.RepairClicked();
    RunFrames(2);
    ASSERT_TRUE(DialogShown());
    EXPECT_NE(Dialog("Panel/Frame/Body").find(money), std::string::npos);
    // Confirms the message about the missing money. The condition must still be 0.4 afterwards, so
    // this button closes the dialog and starts no repair.
    PopupManager::Instance()->dialogView->OnConfirmClicked();
    RunSeconds(0.5);
    EXPECT_EQ(excavator.GetCondition(), 0.4f);

    Profile().AddMoney(400000 - Profile().GetMoney());
    // The same tile is used again after the balance has changed, so the handler has to judge the
    // money at the click and not when the tile was filled.
    tile.RepairClicked();
    RunFrames(2);
    ASSERT_TRUE(DialogShown());
    EXPECT_NE(Dialog("Panel/Frame/Body").find(money), std::string::npos) << "the question names the price";
    PopupManager::Instance()->dialogView->OnConfirmClicked();
    RunSeconds(0.5);
    EXPECT_EQ(excavator.GetCondition(), 1.0f);
    EXPECT_EQ(Profile().GetMoney(), 400000 - price);
    std::int32_t booked = 0;
    for (const LedgerEntry& entry : Profile().GetData().GetLedger().GetEntries()) {
        // Sums every entry of this category, so that a repair booked twice would show as well as
        // one not booked. A cost is booked as a negative amount.
        booked += entry.GetCategory() == LedgerCategory::MachineUpkeep ? entry.GetAmount() : 0;
    }
    EXPECT_EQ(booked, -price);
    EXPECT_FALSE(Tile(*fleetWindow, "Excavator").repairButton->IsEnabled()) << "nothing left to repair";

    // What the save writes of the machine and of the company comes back as it was after the repair.
    excavator.CreateSaveRecord();
    BinaryWriter writer;
    // The machine is written first and the company second. The stream does not name its parts, so
    // the reading below has to keep the same order.
    excavator.saveRecord.Write(writer);
    writer.WriteObject(Profile());
    const Bytes bytes = writer.TakeBytes();
    BinaryReader reader(bytes, SaveDocument::kVersion);
    MachineSaveState machine;
    machine.Read(reader);
    // Both sides of the repair have to survive the save: the condition of the machine, and the
    // money paid for it together with the workshop.
    EXPECT_EQ(machine.condition, 1.0f);
    const GameState company = reader.ReadObject<GameState>();
    EXPECT_EQ(company.GetMoney(), 400000 - price);
    EXPECT_TRUE(company.GetData().IsWorkshopOwned(1));
}

TEST_F(MachineMenuTest, AnOwnedGasStationFillsTheTankOfAMachineOutForWhatTheFuelCostsAndTheTankIsSaved) {
    constexpr std::string_view kTruck = R"(name: Truck
prefab: machines/flatbed_truck
overrides:
  Body/Fuel Tank: {FillContainer: {baseCapacity: 100, fillLevel: 0.5}}
)";
    // The record alone has no tank, so this test spawns a real truck, with its tank overridden to
    // half full.
    Machine& truck = *Spawn(kTruck).GetComponent<Machine>();
    truck.Setup(nullptr);
    MachineRecord& flatbed = Record(1);
    // Ties the record to the spawned truck. Through this link the tile reaches the tank; the list
    // of those in the world marks the machine as out.
    flatbed.machine = Ref<Machine>(truck);
    fleet->GetFleetList().inWorld.push_back(Ref<MachineRecord>(flatbed));
    FillContainer& tank = *truck.GetTransform().Find("Body/Fuel Tank")->GetGameObject().GetComponent<FillContainer>();
    Profile().AddMoney(400000 - Profile().GetMoney());
    Open(kFleetWindowId);
    EXPECT_FALSE(Tile(*fleetWindow, "Flatbed").serviceRow->IsActiveSelf()) << "no gas station owned";

    Profile().GetData().SetGasStationOwned(1, true);
    panel->Close(true);
    Open(kFleetWindowId);
    MachineTile& tile = Tile(*fleetWindow, "Flatbed");
    // The quote is taken from the same tank before the purchase, so its amount and price are what
    // the label, the question and the ledger are held to.
    const std::optional<SupplyQuote> quote = SupplyOffer::QuoteRefuel(tank);
    ASSERT_TRUE(quote);
    // The capacity is asked of the tank and not taken as the 100 of the override, which is only
    // the base it is worked out from.
    EXPECT_FLOAT_EQ(quote->amount, 0.5f * tank.GetCapacity()) << "half the tank";
    const std::int32_t price =
        RoundMoney(EconomyManager::GetMaterialValue(FillContainer::kTankMaterial, quote->amount));
    ASSERT_GT(price, 0);
    EXPECT_EQ(quote->price, price);
    const std::string money = ValueTextFormatter::FormatNumber(price, MoneyColor::None, true, true);
    EXPECT_TRUE(tile.serviceRow->IsActiveSelf());
    EXPECT_FALSE(tile.repairButton->GetGameObject().IsActiveSelf()) << "no workshop owned";
    EXPECT_EQ(tile.refuelButton->label->GetText(), "Refuel: " + money);
    EXPECT_TRUE(tile.refuelButton->IsEnabled());

    const std::int32_t units = GameOptions::GetUnitSystem();
    // The question below is compared word for word, so the unit system is fixed to litres for it
    // and put back afterwards. The option is global and would otherwise reach other tests.
    GameOptions::SetUnitSystem(0);
    tile.RefuelClicked();
    RunFrames(2);
    ASSERT_TRUE(DialogShown());
    // Amounts are in cubic metres, so the factor of 1,000 turns them into litres.
    EXPECT_EQ(Dialog("Panel/Frame/Body"), fmt::format("Buy {:.0f} L of fuel for {}?", quote->amount * 1000.0f, money))
        << "the question names the fuel in litres and the price";
    GameOptions::SetUnitSystem(units);
    PopupManager::Instance()->dialogView->OnConfirmClicked();
    RunSeconds(0.5);
    EXPECT_EQ(tank.GetFillLevel(), 1.0f);
    EXPECT_EQ(Profile().GetMoney(), 400000 - price);
    std::int32_t booked = 0;
    for (const LedgerEntry& entry : Profile().GetData().GetLedger().GetEntries()) {
        // Fuel is booked under supplies, where the repair went under machine upkeep. As there, the
        // sum over the category shows one booking of exactly the price.
        booked += entry.GetCategory() == LedgerCategory::Supplies ? entry.GetAmount() : 0;
    }
    EXPECT_EQ(booked, -price);
    EXPECT_FALSE(Tile(*fleetWindow, "Flatbed").refuelButton->IsEnabled()) << "a full tank needs nothing";

    // The machine's save brings the full tank back on a truck made from it.
    flatbed.CreateSaveRecord();
    // The second truck comes from the same text and would start half full, so a level of 1.0 can
    // only have come from the saved state passed to Setup.
    MachineSaveState saved = flatbed.saveRecord;
    Machine& again = *Spawn(kTruck).GetComponent<Machine>();
    again.Setup(&saved);
    EXPECT_EQ(
        again.GetTransform().Find("Body/Fuel Tank")->GetGameObject().GetComponent<FillContainer>()->GetFillLevel(),
        1.0f);
}

TEST_F(MachineMenuTest, TheQuestionsNameAnAmountInTheUnitsOfTheOptions) {
    // Contents are in cubic metres: fuel reads in whole litres or gallons, loads in cubic metres or yards to a tenth.
    struct Case {
        std::int32_t units;
        float cubicMetres;
        std::int32_t material;
        std::string_view text;
    };
    const Case cases[] = {
        {0, 0.2f, FillContainer::kTankMaterial, "200 L"},
        {1, 0.2f, FillContainer::kTankMaterial, "53 gal"},
        {0, 0.0002f, FillContainer::kTankMaterial, "1 L"},
        {0, 10.0f, 4, "10 m³"},
        {1, 10.0f, 4, "13.1 yd³"},
        {0, 0.36f, SupplyOffer::kRefillMaterial, "0.4 m³"},
        {0, 0.03f, SupplyOffer::kRefillMaterial, "0.03 m³"},
    };
    const std::int32_t before = GameOptions::GetUnitSystem();
    // Some of the sums: 0.2 m³ is 200 L or 52.8 gallons, shown as 53; 0.0002 m³ is 0.2 L and is
    // raised to 1 L rather than shown as none; 10 m³ is 13.08 cubic yards, shown as 13.1. A load
    // of 0.03 m³ would round to 0.0 at a tenth and so gets a second decimal.
    for (const Case& each : cases) {
        GameOptions::SetUnitSystem(each.units);
        EXPECT_EQ(SupplyOffer::AmountText(each.cubicMetres, each.material), each.text)
            << each.cubicMetres << " of material " << each.material << " in unit system " << each.units;
    }
    GameOptions::SetUnitSystem(before);
}

TEST_F(MachineMenuTest, FilterPageRowsAndTheirGroups) {
    Open(kDealerWindowId);
    // The filter is a page of the same panel, so the panel has to be open on a list before it can
    // turn to it.
    ASSERT_TRUE(panel->ShowPage(kFilterWindowId));
    RunFrames(2);
    std::vector<std::int32_t> categories;
    for (const Ref<ToggleRow>& row : dealerFilter->GetCategoryRows()) {
        categories.push_back(row->GetId());
    }
    EXPECT_EQ(categories, (std::vector<std::int32_t>{1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 21, 22, 25, 4}))
        << "no row for none, trailers last";
    // Each feature is a single bit, and the bits from 2 to 65536, the first to the sixteenth power
    // of two, make 16 rows. Feature 1, which stands for no limit, has no row.
    ASSERT_EQ(dealerFilter->GetFeatureRows().size(), 16u) << "from 2 to 65536";
    EXPECT_EQ(dealerFilter->GetFeatureRows().front()->GetId(), 2);
    EXPECT_EQ(dealerFilter->GetFeatureRows().back()->GetId(), 0x10000);
    ASSERT_EQ(dealerFilter->GetOptionRows().size(), 3u);
    EXPECT_EQ(dealerFilter->GetSelectedOption(), MachineDealerWindow::kAnyState);
    EXPECT_EQ(fleetFilter->GetOptionRows().size(), 2u);
}

TEST_F(MachineMenuTest, TheKindsIconsAreLoadedWhileTheFilterPageShowsAndGivenBackWhenItCloses) {
    Open(kDealerWindowId);
    ASSERT_TRUE(panel->ShowPage(kFilterWindowId));
    RunFrames(3);
    // Gives one entry per row, in the order of the rows, and names the path only when the toggle
    // reports its icon as loaded and a sprite is really in place. A row without an icon toggle is
    // reported as a failure and left out, so the count below falls short too.
    const auto icons = [this] {
        std::vector<std::string> loaded;
        for (const Ref<ToggleRow>& row : dealerFilter->GetCategoryRows()) {
            const Ref<IconToggle> toggle = Ref<AnimatedToggle>(row->toggle).As<IconToggle>();
            if (!toggle) {
                ADD_FAILURE() << "the row of kind " << row->GetId() << " loads no icon by its path";
                continue;
            }
            loaded.push_back(toggle->IsIconLoaded() && toggle->icon->GetSprite() ? toggle->GetIconPath() : "");
        }
        return loaded;
    };
    const std::vector<std::string> shown = icons();
    ASSERT_EQ(shown.size(), 15u);
    // The entries follow the order of the category rows: index 1 is kind 2 and index 13 is kind
    // 25.
    EXPECT_EQ(shown[1], "ui/icons/excavator");
    EXPECT_EQ(shown[13], "ui/icons/tower_crane");
    EXPECT_THAT(shown, testing::Not(testing::Contains(""))) << "every kind's icon is in";

    // Going back to the list closes the filter page while the menu stays open, so the icons must
    // be released with the page and not with the panel.
    ASSERT_TRUE(panel->ShowPage(kDealerWindowId));
    RunFrames(2);
    EXPECT_THAT(icons(), testing::Each(testing::Eq(""))) << "the closed page holds no icon";
}

TEST_F(MachineMenuTest, ChoosingACategoryNarrowsTheFeaturesAndTheMasterClearsAll) {
    ReachLevel(1);
    Open(kDealerWindowId);
    ASSERT_TRUE(panel->ShowPage(kFilterWindowId));
    RunFrames(2);
    // Finds a row by its id, since the position in the list says nothing about the id. The id has
    // to be among the rows, as the result is dereferenced without a check.
    const auto row = [](const std::vector<Ref<ToggleRow>>& rows, std::int32_t id) {
        return *std::find_if(rows.begin(), rows.end(), [id](const Ref<ToggleRow>& r) { return r->GetId() == id; });
    };
    row(dealerFilter->GetCategoryRows(), 2)->toggle->SetIsOn(true);
    EXPECT_EQ(dealerFilter->GetSelectedCategory(), 2);
    // The excavator has feature 4 and not feature 32, and for the loader it is the other way
    // round, so each choice of category turns a different row off.
    EXPECT_TRUE(row(dealerFilter->GetFeatureRows(), 4)->toggle->IsEnabled());
    EXPECT_FALSE(row(dealerFilter->GetFeatureRows(), 32)->toggle->IsEnabled()) << "no excavator loads";
    // Another category: the old toggle's off keeps the selection, the new one's on replaces it.
    row(dealerFilter->GetCategoryRows(), 3)->toggle->SetIsOn(true);
    EXPECT_EQ(dealerFilter->GetSelectedCategory(), 3);
    EXPECT_TRUE(row(dealerFilter->GetFeatureRows(), 32)->toggle->IsEnabled());
    row(dealerFilter->GetFeatureRows(), 32)->toggle->SetIsOn(true);
    row(dealerFilter->GetOptionRows(), 1)->toggle->SetIsOn(true);
    // The master toggle follows the choices: it comes on by itself once a category, a feature or
    // an option is set.
    EXPECT_TRUE(dealerFilter->masterToggle->IsOn());
    // Switching the master off puts all three choices back to no limit: category 0, feature 1 and
    // any state. It then cannot be switched on by hand, as there would be no filter to turn on.
    dealerFilter->masterToggle->SetIsOn(false);
    EXPECT_EQ(dealerFilter->GetSelectedCategory(), 0);
    EXPECT_EQ(dealerFilter->GetSelectedFeature(), 1);
    EXPECT_EQ(dealerFilter->GetSelectedOption(), MachineDealerWindow::kAnyState);
    EXPECT_FALSE(dealerFilter->masterToggle->IsInteractable());
    EXPECT_TRUE(row(dealerFilter->GetFeatureRows(), 4)->toggle->IsEnabled()) << "every feature again";
}

TEST_F(MachineMenuTest, TheDealersFeaturesAreThoseOfEveryMachineItListsThoseNotYetForSaleToo) {
    // A new company's level is 0: no machine of the dealer is for sale yet, and each still shows what it does.
    ASSERT_EQ(Profile().GetLevel(), 0);
    Record(2).hidden = true; // the excavator is off the dealer's list
    // The loader is given up so that it is neither held nor open at level 0, yet still on the
    // dealer's list. Its features must stay on offer all the same.
    Record(3).state = MachineRecord::kNotOwned;
    Open(kDealerWindowId);
    ASSERT_TRUE(panel->ShowPage(kFilterWindowId));
    RunFrames(2);
    // Sets each category row on or off so that just the one asked for is chosen, then tells
    // whether the feature's row can be used. The order matters: the category is what decides which
    // features are enabled.
    const auto enabled = [this](std::int32_t category, std::int32_t feature) {
        for (const Ref<ToggleRow>& row : dealerFilter->GetCategoryRows()) {
            row->toggle->SetIsOn(row->GetId() == category);
        }
        for (const Ref<ToggleRow>& row : dealerFilter->GetFeatureRows()) {
            if (row->GetId() == feature) {
                return row->toggle->IsEnabled();
            }
        }
        throw std::runtime_error("no such feature row");
    };
    EXPECT_TRUE(enabled(3, 32)) << "the loader the dealer lists";
    EXPECT_TRUE(enabled(5, 4096)) << "the dozer not held";
    // The excavator is hidden and is the only record of type 2, so nothing the dealer lists backs
    // feature 4 for that category.
    EXPECT_FALSE(enabled(2, 4)) << "the excavator it does not list";
}

TEST_F(MachineMenuTest, TheFilterReachesItsListWhenThePageCloses) {
    Open(kFleetWindowId);
    ASSERT_TRUE(panel->ShowPage(36));
    RunFrames(2);
    // The dozer is not held: its category is off on the fleet's page.
    const Ref<ToggleRow> dozers = fleetFilter->GetCategoryRows()[3];
    // Guards the fixed index used above: the categories run 1, 2, 3, 5, so the fourth row is the
    // dozers'. If the order changes, the test stops here and does not check another kind.
    ASSERT_EQ(dozers->GetId(), 5);
    EXPECT_FALSE(dozers->toggle->IsEnabled());
    fleetFilter->GetOptionRows()[1]->toggle->SetIsOn(true); // at the depot
    // Changing the page hands the choice over to the list. Nothing here calls SetFilter on the
    // fleet window, so the loader standing alone shows that the filter arrived.
    ASSERT_TRUE(panel->ShowPage(kFleetWindowId));
    RunFrames(2);
    EXPECT_EQ(Listed(*fleetWindow), std::vector<std::string>{"Loader"});
    EXPECT_TRUE(fleetWindow->filterToggle->IsOn());
}

TEST_F(MachineMenuTest, TheHeadersBackButtonLeadsFromAFilterPageToItsListWhichTakesTheFilter) {
    ReachLevel(1);
    Open(kDealerWindowId);
    GameObject& back = Find(panel->GetGameObject(), "Panel/Header/Back");
    const Ref<RectTransform> title = panel->title->GetComponent<RectTransform>();
    // The left edge is noted while the back button is hidden. On the filter page the title makes
    // room for the button, and at the end it has to return to exactly this place.
    const float titleLeft = title->OffsetMin().x;
    EXPECT_FALSE(back.IsActiveInHierarchy()) << "a list has nothing to go back to";
    Tap(Find(panel->GetGameObject(), "Panel/Header/Filter"));
    ASSERT_EQ(panel->GetCurrentPage()->windowId, kFilterWindowId);
    ASSERT_TRUE(back.IsActiveInHierarchy());
    EXPECT_GE(title->OffsetMin().x, RectTransform::Of(back).OffsetMax().x) << "the title stands beside it";
    // The second row is category 2. Its toggle is set directly, while going to the page and back
    // is done by taps, as those are what the test is about.
    dealerFilter->GetCategoryRows()[1]->toggle->SetIsOn(true); // the excavators
    Tap(back);
    // Back on a filter page turns to the list and leaves the panel open; a close here would lose
    // the page that takes the filter.
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_EQ(panel->GetCurrentPage()->windowId, kDealerWindowId);
    EXPECT_EQ(Listed(*dealer), std::vector<std::string>{"Excavator"});
    EXPECT_FALSE(back.IsActiveInHierarchy());
    EXPECT_EQ(title->OffsetMin().x, titleLeft);
}

TEST_F(MachineMenuTest, TheFleetGoalHoldsOnlyWhileTheFleetIsShown) {
    const Ref<UIManager> manager = Spawn("{name: Interface, UIManager: {}}").GetComponent<UIManager>();
    constexpr std::int32_t kFleetShown = 10;
    // Checked once before the menu has been opened, so that the state is known to be false to
    // begin with and the later true comes from the page.
    EXPECT_FALSE(manager->CheckInterfaceState(kFleetShown, true));
    Open(kFleetWindowId);
    EXPECT_TRUE(manager->CheckInterfaceState(kFleetShown, true));
    panel->ShowPage(kDealerWindowId);
    EXPECT_FALSE(manager->CheckInterfaceState(kFleetShown, true)) << "the dealer is not the fleet";
    panel->ShowPage(kFleetWindowId);
    // The panel is closed while the fleet is its page, so it is not enough for the state to ask
    // which page is current: the panel has to be open as well.
    panel->Close(true);
    EXPECT_FALSE(manager->CheckInterfaceState(kFleetShown, true));
}

TEST_F(MachineMenuTest, ADescriptionLongerThanTheCardHoldsIsSetSmallerToShowItWhole) {
    Open(kDealerWindowId);
    MachineTile& tile = Tile(*dealer, "Excavator");
    const std::string text = "A description of many more words than three lines of the card can hold at the size of "
                             "its type, so that its last line would be cut in half at the edge of the details.";
    tile.descriptionText->SetText(text);
    // The text is put straight on the tile, in place of the machine's own, and the frames give the
    // layout time to fit it before its box is measured.
    RunFrames(2);
    const Rect details = Find(tile.GetGameObject(), "Content/Details").GetComponent<RectTransform>()->GetRect();
    const Rect shown = tile.descriptionText->GetComponent<RectTransform>()->GetRect();
    EXPECT_LE(shown.height, details.height);
    // The preferred height is that of the text at its full size. As it is greater than the box,
    // the text had to be set smaller to fit, and the checks around this one are not met by a text
    // that was short anyway.
    EXPECT_GT(tile.descriptionText->PreferredHeight(), shown.height) << "too long for its full size";
    const Vector2 end = tile.descriptionText->CaretPosition(text.size());
    // The caret behind the last character gives the height of the last line. Half a line below it
    // is that line's lower edge, which may lie no more than half a unit under the bottom of the
    // box.
    EXPECT_GE(end.y - tile.descriptionText->LineHeight() / 2, shown.y - 0.5f) << "the last line lies inside";
}

} // namespace
} // namespace sitework
