/*
 * Checks the depot's showroom on three levels: MachineShowroom, which puts a still copy of a
 * machine on a stage and steps through the depot's list; ShowroomScreen, which shows that
 * machine's figures and sells its repair; and the machine prefabs the copies are made from. Tests
 * pick a machine with Record, set its condition, open the stage or the screen, and compare what is
 * shown with the record, the profile's money and the ledger. The showroom must be closed before it
 * opens on another record; stepping is the way to change machines while it is open. Game flags are
 * static and outlive a scene.
 */
#include "career/finance/economy_manager.h"
#include "career/finance/finance_ledger.h"
#include "career/finance/ledger_entry.h"
#include "career/finance/money_rounding.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/localization/value_text_formatter.h"
#include "engine/system/build_info.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/rendering/texture.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/screen.h"
#include "foundation/io/file_store.h"
#include "hud/interface/ui_manager.h"
#include "machines/core/machine.h"
#include "machines/coupling/tool_coupler.h"
#include "machines/fleet/fleet_list.h"
#include "machines/fleet/fleet_manager.h"
#include "machines/parts/material_fill_visual.h"
#include "screens/fleet/machine_menu_panel.h"
#include "screens/fleet/machine_window_id.h"
#include "screens/showroom/machine_list_entry.h"
#include "screens/showroom/machine_showroom.h"
#include "screens/showroom/showroom_screen.h"
#include "support/engine_test.h"
#include "support/temporary_directory.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/dialog_view.h"
#include "ui/popups/popup_manager.h"
#include "ui/ui_test_support.h"
#include "ui/windows/ui_window.h"
#include "world/environment/environment_controller.h"
#include "world/shading/shader_ids.h"

#include <fmt/format.h>

#include <filesystem>
#include <string>

namespace sitework {
namespace {

/// The depot's showroom over a fleet of three machines waiting at the depot (a truck, an excavator and a loader),
/// with the game's stage and screen, on a company of the first slot.
class ShowroomTest : public test::UITest {
protected:
    // The order matters: the file store gets its folders before a save slot is selected, and the
    // popups exist before their dialog is looked up. The machines join the depot last, once the
    // fleet and the screen have run two frames.
    ShowroomTest() {
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        SaveSlotManager::SelectSlot(1);
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        GameObject& world = Spawn(R"(name: Fleet
FleetManager:
  machineIdNames: [{id: 1, name: flatbed_truck}, {id: 2, name: tracked_excavator}, {id: 3, name: wheel_loader}]
  records:
    - {id: 1, machineType: 1, modelName: Flatbed, price: 120000}
    - {id: 2, machineType: 2, modelName: Excavator, price: 180000}
    - {id: 3, machineType: 3, modelName: Loader, price: 150000}
)");
        fleet = world.GetComponent<FleetManager>();
        // The camera path is a half circle of radius 10 at height 4, and the look path climbs from
        // height 1 to 2 at the centre, so the two ends of the camera path are clearly different
        // points.
        GameObject& rig = Spawn(R"(name: Showroom
MachineShowroom: {cameraPath: Camera Path, targetPath: Look Path, anchorA: A, anchorB: B, anchorC: C, anchorD: D,
                  stagePath: world/showroom_stage}
children:
  - {name: Camera Path, CatmullRomSpline: {points: [[10, 4, 0], [0, 4, 10], [-10, 4, 0]]}}
  - {name: Look Path, CatmullRomSpline: {points: [[0, 1, 0], [0, 1.5, 0], [0, 2, 0]]}}
  - {name: A, position: [4, 2, 5]}
  - {name: B, position: [-4, 2, -5]}
  - {name: C, position: [0, 1, 2]}
  - {name: D, position: [0, 1, -2]}
)");
        showroom = rig.GetComponent<MachineShowroom>();
        GameObject& canvas = SpawnCanvas("[{name: Screen, prefab: ui/screens/showroom/showroom_screen}]");
        screen = Find(canvas, "Screen").GetComponent<ShowroomScreen>();
        popups = &Find(*GameObject::Find("Popups"), "Dialog View");
        RunFrames(2);
        for (MachineRecord& record : fleet->records) {
            record.state = MachineRecord::kAtDepot;
            // Added in the order of the records, 1, 2, 3, which is the order that the stepping
            // tests count on.
            fleet->GetFleetList().AddToDepot(record);
        }
    }

    // Hands out the fleet's own record, not a copy, so a condition set through it reaches the
    // showroom, and tests can compare addresses to see which machine is shown. An unknown id
    // throws, which GoogleTest reports as a failure of the test.
    MachineRecord& Record(int id) {
        for (MachineRecord& record : fleet->records) {
            if (record.id == id) {
                return record;
            }
        }
        throw std::runtime_error("no such machine");
    }
    GameState& Profile() { return SaveSlotManager::GetCurrentGameState(); }
    std::string Dialog(std::string_view part) { return Find(*popups, part).GetComponent<Text>()->GetText(); }
    bool DialogShown() { return popups->IsActiveInHierarchy(); }
    // Sums the machine upkeep entries and counts other categories as nothing. Amounts carry their
    // sign: a repair for 500 would add -500.
    std::int32_t LedgerUpkeep() {
        std::int32_t booked = 0;
        for (const LedgerEntry& entry : Profile().GetData().GetLedger().GetEntries()) {
            booked += entry.GetCategory() == LedgerCategory::MachineUpkeep ? entry.GetAmount() : 0;
        }
        return booked;
    }

    test::TemporaryDirectory folder;
    Ref<FleetManager> fleet;
    Ref<MachineShowroom> showroom;
    Ref<ShowroomScreen> screen;
    GameObject* popups = nullptr;
};

TEST_F(ShowroomTest, TheStageShowsAStillModelAndStepsThroughTheDepotBothWaysRound) {
    ASSERT_TRUE(showroom->Open(Record(2)));
    // A refused Open leaves the first machine in place, as the preview record checked next shows.
    EXPECT_FALSE(showroom->Open(Record(3))) << "open already";
    EXPECT_EQ(MachineShowroom::GetPreviewRecord().Get(), &Record(2));
    const Ref<GameObject> model = showroom->GetPreview();
    ASSERT_TRUE(model);
    // The copy keeps the renderers but neither the rigid body nor the Machine component, so it can
    // be looked at without being part of the fleet or the physics.
    EXPECT_FALSE(model->GetComponentsInChildren<MeshRenderer>().empty()) << "the machine is drawn";
    EXPECT_FALSE(model->GetComponentInChildren<Rigidbody>()) << "and nothing of it moves or drives";
    EXPECT_FALSE(model->GetComponentInChildren<Machine>());

    // From 2 on to 3, past the end to 1, then back over the start to 3.
    EXPECT_EQ(showroom->ShowNext().Get(), &Record(3));
    EXPECT_EQ(showroom->ShowNext().Get(), &Record(1)) << "past the last comes the first";
    EXPECT_EQ(showroom->ShowPrevious().Get(), &Record(3)) << "before the first comes the last";
    EXPECT_EQ(showroom->GetPreview()->Name(), "Wheel Loader");

    showroom->Close();
    // A frame passes before the stage is expected to be gone.
    RunFrames(1);
    EXPECT_FALSE(MachineShowroom::GetPreviewRecord());
    EXPECT_FALSE(showroom->GetStage());
    showroom->Close();
    EXPECT_FALSE(showroom->IsOpen()) << "closing a closed showroom changes nothing";
}

// A machine at the depot is empty: the excavator's and the loader's buckets stood on the stage with a full heap of
// load in them, the prefab's own size of the heap that the bucket's fill scales down in play.
TEST_F(ShowroomTest, ABucketStandsOnTheStageEmpty) {
    for (const int id : {2, 3}) {
        const Ref<GameObject> prefab = fleet->LoadPrefab(id);
        ASSERT_TRUE(prefab);
        // Makes sure the prefab has a load to show in the first place; without one, a count of
        // zero heaps would prove nothing.
        ASSERT_FALSE(prefab->GetComponentsInChildren<MaterialFillVisual>().empty()) << id << " shows its load";
        ASSERT_TRUE(showroom->Open(Record(id)));
        int heaps = 0;
        // With true the search takes in inactive objects too, so a heap that is merely hidden
        // would also be counted: it must be left out of the copy.
        for (const Ref<MeshRenderer>& drawn : showroom->GetPreview()->GetComponentsInChildren<MeshRenderer>(true)) {
            heaps += drawn->GetGameObject().Name() == "Load" ? 1 : 0;
        }
        EXPECT_EQ(heaps, 0) << id;
        // Closed within the loop because an open showroom refuses the next machine.
        showroom->Close();
        RunFrames(1);
    }
}

// The stage's adapter readies its own material for the studio as the stage is built: it mirrors the showroom's fixed
// cube, and the lit material of the town keeps mirroring the live one.
TEST_F(ShowroomTest, TheStageMirrorsTheStudioAndLeavesTheTownsMaterialsAlone) {
    constexpr std::string_view kEnvironment = R"(name: Environment
EnvironmentController:
  sunLight: Sun
  skyMaterial: materials/sky
  fixedCubemapPath: world/showroom_reflection
  timeOfDayKeyframes: [{key: 0, lightColor: "#FFFFFF", ambientColor: "#808080", fogColor: "#808080"}]
children: [{name: Sun, Light: {}}]
)";
    const Ref<EnvironmentController> environment = Spawn(kEnvironment).GetComponent<EnvironmentController>();
    const std::shared_ptr<Texture> studio = environment->Reflections().GetCubemap(1);
    // Without this check a missing cubemap could match a missing texture, and the comparisons
    // below would pass on two nulls.
    ASSERT_NE(studio, nullptr);
    ASSERT_TRUE(showroom->Open(Record(2)));
    for (const std::string_view part : {"Floor", "Walls", "Turntable/Plate"}) {
        const Ref<Transform> piece = showroom->GetStage()->GetTransform().Find(part);
        ASSERT_TRUE(piece) << part;
        // Compares the texture pointer itself: each piece must hold the very cube that the
        // environment serves, not one that looks alike.
        EXPECT_EQ(piece->GetGameObject().GetComponent<MeshRenderer>()->SharedMaterial()->GetTexture(
                      ShaderIds::reflectionCubeId),
                  studio)
            << part;
    }
    // The prefab material shared with the town must stay without the property, which means the
    // stage writes the studio's cube to a material of its own.
    EXPECT_FALSE(Resources::Load<Material>("materials/lit")->HasProperty(ShaderIds::reflectionCubeId))
        << "the town's lit material would mirror the studio once the showroom is closed";
    showroom->Close();
}

TEST_F(ShowroomTest, APathPointBeyondEitherEndIsThatEnd) {
    EXPECT_EQ(showroom->GetCameraPoint(-0.5f), showroom->GetCameraPoint(0));
    EXPECT_EQ(showroom->GetCameraPoint(1.5f), showroom->GetCameraPoint(1));
    // Guards the two lines above: a path that gave one point for any value would pass them as
    // well.
    EXPECT_NE(showroom->GetCameraPoint(0), showroom->GetCameraPoint(1));
}

TEST_F(ShowroomTest, TheScreenPausesTheGameAndOffersOnlyWhatTheMachineShownNeeds) {
    Record(2).SetCondition(1.0f);
    screen->Show(Record(2));
    ASSERT_TRUE(screen->IsShown());
    EXPECT_TRUE(GameFlags::IsShowroomActive());
    // The flag and the host's pause go on together here and must go off together in Hide.
    EXPECT_TRUE(host->paused);
    EXPECT_TRUE(screen->nextButton->IsEnabled()) << "three machines wait at the depot";
    EXPECT_FALSE(screen->repairButton->IsEnabled()) << "nothing to repair";
    EXPECT_EQ(screen->machineEntry->nameText->GetText(), "EX20 Delver excavator");
    EXPECT_EQ(screen->machineEntry->conditionText->GetText(), "100%");

    // The condition bar follows the machine shown.
    Record(3).SetCondition(0.25f);
    // The step goes from the excavator to the loader at 0.25, so bar and repair button have to be
    // refreshed by the step itself, not just by Show.
    screen->ShowNext();
    EXPECT_FLOAT_EQ(screen->conditionBar->FillAmount(), 0.25f);
    EXPECT_TRUE(screen->repairButton->IsEnabled());

    screen->Hide();
    EXPECT_FALSE(GameFlags::IsShowroomActive());
    EXPECT_FALSE(host->paused);
    EXPECT_FALSE(MachineShowroom::GetPreviewRecord());

    // With one machine at the depot there is nowhere to step.
    std::erase(fleet->GetFleetList().atDepot, Ref<MachineRecord>(Record(1)));
    // With the truck and the loader gone, the excavator is the only entry left, and a step round
    // the list would lead back to it.
    std::erase(fleet->GetFleetList().atDepot, Ref<MachineRecord>(Record(3)));
    screen->Show(Record(2));
    EXPECT_FALSE(screen->nextButton->IsEnabled());
    EXPECT_FALSE(screen->previousButton->IsEnabled());
}

TEST_F(ShowroomTest, TheMachinesCardStandsAroundItsFiguresOnAScreenOfAnyShape) {
    // The machine's three statistics; the card ran down the whole height of a tall window, over the machine.
    Profile().GetStatistics().machineTypes[2].distance = 1500.0f;
    screen->Show(Record(2));
    GameObject& card = screen->machineEntry->GetGameObject();
    const Transform& statistics = Find(card, "Statistics").GetTransform();
    // A wide, a 4:3 and an upright screen, tried in turn on the same open card, so the layout has
    // to follow a change of size as well.
    for (const auto& [width, height] : {std::pair{1136, 640}, std::pair{1024, 768}, std::pair{1080, 1920}}) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        const std::string where = fmt::format("{}x{}", width, height);
        // Rows are laid out downwards, so the last child's lower edge is the one to hold against
        // the card's.
        const GameObject& last = statistics.Child(statistics.ChildCount() - 1).GetGameObject();
        // A hidden row could still have corners, and the checks below would then measure something
        // the player does not see.
        ASSERT_TRUE(last.IsActiveSelf()) << where << ": the statistics are shown";
        const auto box = RectTransform::Of(card).WorldCorners();
        const auto row = RectTransform::Of(last).WorldCorners();
        // Together with the next check this keeps the gap between the last row and the card's
        // lower edge from 0 to 20: less and the row sticks out, more and the card is longer than
        // its content.
        EXPECT_GE(row[0].y, box[0].y) << where << ": the last statistic runs out of the card";
        EXPECT_LE(row[0].y - box[0].y, 20.0f) << where << ": the card runs on below its figures";
        const auto button = RectTransform::Of(screen->repairButton->GetGameObject()).WorldCorners();
        // Corner 2 of the button is its top, corner 0 of the card its bottom; the card must lie
        // strictly above.
        EXPECT_GT(box[0].y, button[2].y) << where << ": the card stands over the buttons at the foot";
    }
}

// The fleet is a page of the machines' own menu, where the dealer buys and sells: the fleet button leaves for it, and
// so does the back key, which before opened the career menu over the stage and left the screen standing on it.
TEST_F(ShowroomTest, TheFleetButtonOrTheBackKeyClosesTheScreenAndOpensTheFleetOfTheMachineMenu) {
    GameObject& menu = SpawnCanvas("[{name: Menu, prefab: ui/screens/fleet/machine_menu}]");
    const Ref<MachineMenuPanel> panel = Find(menu, "Menu").GetComponent<MachineMenuPanel>();
    UIManager& manager = *Spawn("UIManager: {}").GetComponent<UIManager>();
    // Puts the game in play, the state in which the showroom is left for the machine menu.
    GameFlags::SetInGame(true);
    RunFrames(2);
    // Both ways out must end in the same state, so one body checks them, with the trace naming the
    // way that failed.
    for (const bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "the back key" : "the fleet button");
        screen->Show(Record(2));
        ASSERT_TRUE(screen->IsShown());
        ASSERT_FALSE(panel->IsOpen());
        if (backKey) {
            manager.HandleBackKey();
        } else {
            screen->pageButton->GetClickEvent().Raise();
        }
        RunFrames(3);
        EXPECT_FALSE(screen->IsShown());
        EXPECT_FALSE(GameFlags::IsShowroomActive());
        ASSERT_TRUE(panel->IsOpen());
        ASSERT_TRUE(panel->GetCurrentPage());
        EXPECT_EQ(panel->GetCurrentPage()->windowId, kFleetWindowId);
        // The second round asserts that the menu is closed before it starts, so the first has to
        // close it again.
        panel->Close(true);
        RunFrames(3);
    }
    // Clears the flags set above; being static, they would otherwise still say "in game" to a
    // later test in the same process.
    GameFlags::Set(0);
}

TEST_F(ShowroomTest, ARepairIsAskedForWithItsPriceAndWearThenBookedAndTheBarFollows) {
    MachineRecord& loader = Record(3);
    loader.SetCondition(0.555f);
    Profile().AddMoney(400000 - Profile().GetMoney());
    screen->Show(loader);
    // Taken before the repair, while the condition is 0.555; it is the sum that dialog, balance
    // and ledger must all show.
    const std::int32_t price = RoundMoney(EconomyManager::Get().GetRepairCost(3).value);
    ASSERT_GT(price, 0);
    // Condition is cut to 55 %, so the wear of 44.5 % reads 45: the two figures on the screen add
    // up to 100.
    EXPECT_EQ(ShowroomScreen::WearPercent(0.555f), 45);

    // This only asks. Money, condition and ledger change once the dialog is confirmed.
    screen->ConfirmRepair();
    RunFrames(2);
    ASSERT_TRUE(DialogShown());
    const std::string body = Dialog("Panel/Frame/Body");
    EXPECT_NE(body.find(ValueTextFormatter::FormatNumber(price, MoneyColor::None, true, true)), std::string::npos);
    EXPECT_NE(body.find("45%"), std::string::npos);
    PopupManager::Instance()->dialogView->OnConfirmClicked();
    RunSeconds(0.5);
    EXPECT_EQ(loader.GetCondition(), 1.0f);
    EXPECT_EQ(Profile().GetMoney(), 400000 - price);
    // Booked as an expense, hence negative, and exactly once: a second booking would double the
    // sum.
    EXPECT_EQ(LedgerUpkeep(), -price);
    EXPECT_FALSE(screen->repairButton->IsEnabled());
    EXPECT_FLOAT_EQ(screen->conditionBar->FillAmount(), 1.0f) << "the bar shows the repair";
    EXPECT_EQ(screen->machineEntry->conditionText->GetText(), "100%");
}

TEST_F(ShowroomTest, APlayerShortOfTheMoneyIsToldAndFromLevelFiveOfferedTheLoans) {
    MachineRecord& loader = Record(3);
    loader.SetCondition(0.0f);
    const std::int32_t price = RoundMoney(EconomyManager::Get().GetRepairCost(3).value);
    // Leaves the company one unit short of the price, the tightest case that must still be
    // refused.
    Profile().AddMoney(price - 1 - Profile().GetMoney());
    screen->Show(loader);
    screen->ConfirmRepair();
    RunFrames(2);
    ASSERT_TRUE(DialogShown());
    EXPECT_EQ(Dialog("Panel/Frame/Body").find("loans"), std::string::npos) << "below level 5 only the message";
    // Confirming the message closes it and must not repair: the condition stays at 0 and nothing
    // is booked.
    PopupManager::Instance()->dialogView->OnConfirmClicked();
    RunSeconds(0.5);
    EXPECT_EQ(loader.GetCondition(), 0.0f);
    EXPECT_EQ(LedgerUpkeep(), 0);

    // Raises the level step by step until it is 5, from whatever level a new company has.
    while (Profile().GetLevel() < 5) {
        Profile().GetData().LevelUp();
    }
    // The same screen is asked again with the same balance, so the level alone accounts for the
    // offer of loans.
    screen->ConfirmRepair();
    RunFrames(2);
    ASSERT_TRUE(DialogShown());
    EXPECT_NE(Dialog("Panel/Frame/Body").find("loans"), std::string::npos);
}

// Needs the engine and the content but no fleet, stage or screen, so it stays apart from
// ShowroomTest and its costly scene.
class ShowroomContentTest : public test::EngineTest {};

// The stage copies what a machine's prefab shows. A tool coupler's marker stands over the plate only while a tool is
// in reach and free, which the coupler shows in play: a prefab that kept it shown had it float over the tool loader's
// coupled bucket on the stage.
TEST_F(ShowroomContentTest, NoMachineShowsOnTheStageTheMarkerThatItsCouplerShowsOnlyForAToolInReach) {
    int markers = 0;
    // Walks the content folder instead of a list of names, so a machine added later is checked
    // too. Subfolders are not entered.
    for (const auto& entry : std::filesystem::directory_iterator(engine::build_info::ContentDirectory() / "machines")) {
        const std::string file = entry.path().filename().string();
        if (!file.ends_with(".prefab.yaml")) {
            continue;
        }
        // Cuts the suffix to get the resource path: "flatbed_truck.prefab.yaml" becomes
        // "machines/flatbed_truck".
        const Ref<GameObject> prefab =
            Resources::LoadPrefab("machines/" + file.substr(0, file.size() - std::string(".prefab.yaml").size()));
        // Inactive couplers are searched as well, since one may sit on a part that the prefab
        // hides.
        for (const Ref<ToolCoupler>& coupler : prefab->GetComponentsInChildren<ToolCoupler>(true)) {
            if (coupler->indicator) {
                ++markers;
                EXPECT_FALSE(coupler->indicator->IsActiveSelf()) << file;
            }
        }
    }
    // At least one marker must have been found, or the loop would pass without having checked
    // anything.
    EXPECT_GT(markers, 0);
}

// The figure is cut, not rounded: 0.999 is 99.9 % and reads "99%", so "100%" is not shown for a
// machine that still has some wear, and 0.555 reads "55%".
TEST(MachineListEntryText, TheConditionIsCutToWholePerCent) {
    for (const auto& [condition, shown] :
         {std::pair{0.999f, "99%"}, std::pair{1.0f, "100%"}, std::pair{0.0f, "0%"}, std::pair{0.555f, "55%"}}) {
        EXPECT_EQ(MachineListEntry::ConditionText(condition), shown) << condition;
    }
}

} // namespace
} // namespace sitework
