#include "camera_input/input/player_input.h"
#include "career/finance/economy_manager.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/config/game_options.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/resources.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/machine_events.h"
#include "foundation/io/file_store.h"
#include "game_interface.h"
#include "hud/controls/on_screen_control.h"
#include "hud/controls/virtual_input_button.h"
#include "hud/controls/virtual_joystick.h"
#include "hud/core/hud_button_control.h"
#include "hud/core/hud_controller.h"
#include "hud/core/hud_screenshot.h"
#include "hud/interface/ui_manager.h"
#include "hud/pick_lists/selection_list_row.h"
#include "hud/pick_lists/selection_list_window.h"
#include "hud/widgets/speed_display_widget.h"
#include "machines/controls/control_layout.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/drive/cruise_control.h"
#include "machines/fleet/fleet_manager.h"
#include "machines/parts/track_input_relay.h"
#include "reward_popups.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/popup_manager.h"
#include "ui/popups/toast_view.h"
#include "ui/ui_test_support.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

namespace sitework {
namespace {

/// The game's HUD and its list window on the game interface's canvas, over a player input, in game.
class HudControllerTest : public test::UITest {
protected:
    HudControllerTest() {
        SaveSlotManager::SelectSlot(1); // the money counter shows the slot's money
        GameObject::Create("Player Input").AddComponent<PlayerInput>();
        Spawn(test::GameInterface());
        RunFrames();
        hud = HudController::Instance();
        GameFlags::SetInGame(true);
        RunFrames();
    }

    ~HudControllerTest() override {
        GameOptions::ResetToDefaults();
        GameFlags::Set(0);
    }

    /// A flat yard and the company's fleet, for machines driven on it.
    Ref<FleetManager> SpawnYardAndFleet() {
        Spawn("name: Yard\nposition: [0, -0.5, 0]\nBoxCollider: {size: [200, 1, 200]}");
        return Spawn("name: World\nFleetManager: {}").GetComponent<FleetManager>();
    }

    /// A machine of the prefab, set up on the yard `x` metres along it and put in the player's hands.
    static Machine& TakeMachine(FleetManager& fleet, std::string_view prefab, float x) {
        Machine& machine = *Instantiate(Resources::LoadPrefab(prefab))->GetComponent<Machine>();
        machine.GetTransform().SetPosition({x, 0.3f, 0});
        machine.Setup(nullptr);
        fleet.SetCurrentMachine(machine);
        return machine;
    }

    /// The names of the machine controls on the screen.
    std::set<std::string> Shown() {
        std::set<std::string> names;
        for (const Ref<OnScreenControl>& control : hud->GetControls()) {
            if (control->GetGameObject().IsActiveSelf()) {
                names.insert(control->GetGameObject().Name());
            }
        }
        return names;
    }

    static ControlLayout Layout(MachineKind kind, std::int32_t states, std::int32_t drivingBits,
                                std::int32_t workingBits) {
        ControlLayout layout(kind, states);
        layout.AddBits(Machine::kDriving, drivingBits);
        layout.AddBits(Machine::kWorking, workingBits);
        return layout;
    }

    Ref<HudController> hud;
};

using Names = std::set<std::string>;

TEST_F(HudControllerTest, ATruckDrivesOnPedalsOrTheLeverAsThePlayerChose) {
    const ControlLayout truck = Layout(MachineKind::Road, Machine::kDriving, 2 | 4 | 8 | 16, 0);
    ASSERT_TRUE(HudController::IsShown());
    hud->SetupControls(Machine::kDriving, truck);
    EXPECT_EQ(Shown(), (Names{"Steering", "Brake", "Throttle"}));
    EXPECT_TRUE(hud->speedPanel->GetGameObject().IsActiveSelf());

    GameOptions::SetControlVariant(1);
    hud->SetupControls(Machine::kDriving, truck);
    EXPECT_EQ(Shown(), (Names{"Steering", "Pedal Lever"})) << "the second option drives on the lever";

    hud->SetupControls(Machine::kIdle, truck);
    EXPECT_TRUE(Shown().empty()) << "an idle machine shows no controls";
}

/// Driven, the wheeled machines hold a speed through the cruise-control button; the dozer and the excavators, steered
/// by their two tracks, have no cruise control, and a button there would do nothing.
TEST_F(HudControllerTest, TheCruiseButtonShowsOnlyForAMachineWithACruiseControl) {
    const Ref<FleetManager> fleet = SpawnYardAndFleet();
    const auto drive = [&](std::string_view prefab, float x) {
        const Machine& machine = TakeMachine(*fleet, prefab, x);
        RunFrames(2);
        EXPECT_EQ(machine.GetState(), Machine::kDriving) << prefab;
        EXPECT_TRUE(hud->speedPanel->GetGameObject().IsActiveSelf()) << prefab << ": the speed shows while driving";
        return hud->speedPanel->cruiseButton->GetGameObject().IsActiveSelf();
    };
    ASSERT_TRUE(hud->speedPanel->cruiseButton);
    EXPECT_TRUE(drive("machines/flatbed_truck", -40));
    EXPECT_FALSE(drive("machines/crawler_dozer", -20));
    EXPECT_FALSE(drive("machines/tracked_excavator", 0));
    EXPECT_TRUE(drive("machines/road_roller", 20)) << "a machine with a cruise control brings the button back";
}

/// The cruise-control option, switched during play, decides whether the button may be pressed; switched off, it lets
/// the cruise control of the truck in the player's hands go at once. Only a switch acts: a game that starts, or a
/// profile read in the course of play, sets the option again and leaves the button as it is.
TEST_F(HudControllerTest, TheCruiseOptionSwitchedDuringPlayDecidesWhetherTheButtonWorks) {
    const Ref<FleetManager> fleet = SpawnYardAndFleet();
    RunFrames(); // the fleet starts with no machine in the player's hands
    Machine& truck = TakeMachine(*fleet, "machines/flatbed_truck", 0);
    RunFrames(2);
    const Ref<CruiseControl> cruise = truck.GetGameObject().GetComponentInChildren<CruiseControl>(true);
    ASSERT_TRUE(cruise);
    SpeedDisplayWidget& panel = *hud->speedPanel;
    ASSERT_FALSE(GameOptions::GetCruiseControlButton()) << "off in a new profile";
    EXPECT_TRUE(panel.IsCruiseInteractable()) << "the stored option alone takes nothing from the player";

    ASSERT_EQ(FleetManager::GetCurrentMachine().Get(), &truck);
    cruise->Engage(40);
    RunFrames(HudController::kRefreshFrames + 1);
    EXPECT_TRUE(panel.IsCruiseLit());
    GameOptions::SetCruiseControlButton(false); // as a profile read during play
    EXPECT_TRUE(cruise->IsEngaged());
    EXPECT_TRUE(panel.IsCruiseInteractable());

    GameOptions::SetCruiseControlButton(true);
    EXPECT_TRUE(panel.IsCruiseInteractable());
    EXPECT_TRUE(cruise->IsEngaged()) << "switched on, it changes nothing of the drive";
    GameOptions::SetCruiseControlButton(false);
    EXPECT_FALSE(cruise->IsEngaged()) << "switching the option off lets the speed go";
    EXPECT_FALSE(panel.IsCruiseInteractable());
    EXPECT_FALSE(panel.IsCruiseLit());
    Tap(panel.cruiseButton->GetGameObject());
    EXPECT_FALSE(cruise->IsEngaged());
    GameOptions::SetCruiseControlButton(true);
    EXPECT_TRUE(panel.IsCruiseInteractable());

    GameFlags::SetInGame(false);
    RunFrames();
    GameOptions::SetCruiseControlButton(false);
    EXPECT_TRUE(panel.IsCruiseInteractable()) << "outside play the option is only stored";
}

TEST_F(HudControllerTest, AWorkingDiggerShowsItsTwoArmSticksAndTheSwitchBack) {
    const ControlLayout digger = Layout(MachineKind::Tracked, Machine::kDriving | Machine::kWorking, 32 | 64 | 32768,
                                        256 | 512 | ControlLayout::kStateToggleBit);
    hud->SetupControls(Machine::kWorking, digger);
    EXPECT_EQ(Shown(), (Names{"Left Stick", "Right Stick", "Work Mode"}));
    EXPECT_FALSE(hud->speedPanel->GetGameObject().IsActiveSelf()) << "no speed while working";
    EXPECT_EQ(hud->GetControlMask(), 256 | 512 | ControlLayout::kStateToggleBit);

    hud->SetupControls(Machine::kDriving, digger);
    EXPECT_EQ(Shown(), (Names{"Track Steering", "Track Brake", "Track Throttle", "Work Mode"}));
    // On the axes that the tracks mix, not the wheels' pedal and steering, which a tracked drive never reads.
    for (const Ref<OnScreenControl>& control : hud->GetControls()) {
        const std::string& name = control->GetGameObject().Name();
        if (const auto* button = dynamic_cast<const VirtualInputButton*>(control.Get());
            button && name.starts_with("Track")) {
            EXPECT_EQ(button->axisName, TrackInputRelay::kPedalAxis) << name;
        }
        if (const auto* stick = dynamic_cast<const VirtualJoystick*>(control.Get());
            stick && name == "Track Steering") {
            EXPECT_EQ(stick->xAxisName, TrackInputRelay::kSteerAxis);
        }
    }
}

TEST_F(HudControllerTest, ACoupledMachinesControlsComeAndGoOnTopOfTheBaseOnes) {
    hud->SetupControls(Machine::kDriving, Layout(MachineKind::Road, Machine::kDriving, 2 | 4 | 16, 0));
    ControlGroup tool;
    tool.mask = 256;
    hud->ShowControlsFor(tool);
    EXPECT_TRUE(Shown().contains("Left Stick"));
    EXPECT_EQ(hud->GetControlMask(), 2 | 4 | 16) << "the base mask stays";
    hud->HideControlsFor(tool);
    EXPECT_EQ(Shown(), (Names{"Steering", "Brake", "Throttle"}));

    tool.mask = 16; // shares the steering: hiding it hides the base's too, with a warning
    hud->HideControlsFor(tool);
    EXPECT_FALSE(Shown().contains("Steering"));
    EXPECT_EQ(TakeWarnings().size(), 1u);
}

TEST_F(HudControllerTest, AMenuHighlightOutlastsHidingAndShowing) {
    hud->SetMenuHighlight(true, true);
    hud->SetVisible(false, true);
    hud->SetVisible(true, true);
    EXPECT_EQ(hud->GetStateFlags() & HudController::kMenuHighlight, HudController::kMenuHighlight);
    EXPECT_FALSE(hud->hudGroup->IsInteractable()) << "input stays off under the highlight";
    hud->SetMenuHighlight(false, true);
    EXPECT_TRUE(hud->hudGroup->IsInteractable());
    EXPECT_EQ(hud->GetStateFlags(), HudController::kShown);
}

TEST_F(HudControllerTest, TheLevelBarShowsTheLevelAndPastTheLastOneAStar) {
    hud->SetLevelBar(3, 0.4f);
    EXPECT_EQ(hud->levelButton->label->GetText(), "3");
    EXPECT_FLOAT_EQ(hud->levelFill->FillAmount(), 0.4f);
    EXPECT_EQ(hud->levelFill->GetColor(), ValueTextFormatter::PaletteColor(HudController::kLevelColour).ToColor());
    hud->SetLevelBarFinal(0.25f);
    EXPECT_EQ(hud->levelButton->label->GetText(), HudController::kFinalLevelMark);
    EXPECT_FLOAT_EQ(hud->levelFill->FillAmount(), 0.25f);
    EXPECT_EQ(hud->levelFill->GetColor(), ValueTextFormatter::PaletteColor(HudController::kFinalLevelColour).ToColor());
}

TEST_F(HudControllerTest, ThePeriodBarUnderTheMoneyFollowsTheFinanceClock) {
    ASSERT_TRUE(hud->periodBar);
    EXPECT_FLOAT_EQ(hud->periodBar->FillAmount(), 0.0f);
    EconomyManager::Get().Start(1, 600.0f, 0.0f, 150.0f);
    EXPECT_FLOAT_EQ(hud->periodBar->FillAmount(), 0.25f) << "a quarter of the period gone";
    EconomyManager::Get().Stop();
}

TEST_F(HudControllerTest, TheListWindowReusesItsRowsAndHidesTheHudWhileOpen) {
    SelectionListWindow& window = *hud->listWindow;
    int taps = 0;
    auto entries = [&taps](int count) {
        std::vector<SelectionListEntry> list;
        for (int i = 0; i < count; ++i) {
            SelectionListEntry entry;
            entry.tapAction = [&taps] { ++taps; };
            entry.caption = "View " + std::to_string(i);
            entry.highlighted = i == 0;
            entry.enabled = i != 0;
            list.push_back(entry);
        }
        return list;
    };
    window.Show(entries(3), SelectionListWindow::kCameraViews);
    RunFrames();
    EXPECT_TRUE(window.IsOpen());
    EXPECT_EQ(window.Mode(), SelectionListWindow::kCameraViews);
    EXPECT_EQ(hud->GetStateFlags() & HudController::kHidden, HudController::kHidden);
    window.Show(entries(2), SelectionListWindow::kCameraViews);
    EXPECT_EQ(window.ActiveRowCount(), 2u);
    EXPECT_EQ(window.PooledRowCount(), 1u) << "the old rows went back to the pool first";
    window.Show(entries(3), SelectionListWindow::kCameraViews);
    EXPECT_EQ(window.PooledRowCount(), 0u);
    std::set<const SelectionListRow*> distinct;
    for (const Ref<SelectionListRow>& row : window.GetActiveRows()) {
        distinct.insert(row.Get());
    }
    EXPECT_EQ(distinct.size(), 3u);
    RunFrames();

    // The current view's row is disabled; a tap on another runs its action and closes the list.
    const Ref<SelectionListRow> second = window.GetActiveRows()[1];
    second->button->GetClickEvent().Raise();
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(window.Mode(), SelectionListWindow::kClosed);
    EXPECT_EQ(hud->GetStateFlags(), HudController::kShown) << "the HUD is back";
}

TEST_F(HudControllerTest, AnOpenListKeepsTheHudHiddenThroughAQuestionAndTheBackKeyClosesIt) {
    SelectionListWindow& window = *hud->listWindow;
    SelectionListEntry entry;
    entry.caption = "Truck";
    window.Show({entry}, SelectionListWindow::kMachines);
    RunFrames();
    UIManager& manager = *Spawn("UIManager: {}").GetComponent<UIManager>();
    // A question over the list, such as Leave, answered no.
    manager.CoverForModal(true);
    manager.CoverForModal(false);
    RunFrames();
    EXPECT_TRUE(window.IsOpen());
    EXPECT_EQ(hud->GetStateFlags() & HudController::kHidden, HudController::kHidden) << "still behind the list";

    manager.HandleBackKey();
    EXPECT_FALSE(window.IsOpen()) << "closed as by its close button";
    EXPECT_EQ(hud->GetStateFlags(), HudController::kShown);
    EXPECT_FALSE(GameFlags::IsWindowSlotAOpen()) << "no career menu opened over the game";
}

TEST_F(HudControllerTest, AListOpenWhenTheGameIsLeftIsClosedWhenItIsPlayedAgain) {
    SelectionListWindow& window = *hud->listWindow;
    for (const std::int32_t mode : {SelectionListWindow::kMachines, SelectionListWindow::kCameraViews}) {
        SelectionListEntry entry;
        entry.caption = "Truck";
        window.Show({entry}, mode);
        RunFrames();
        ASSERT_TRUE(window.IsOpen());
        // Leave, then Play.
        GameFlags::SetInGame(false);
        RunFrames();
        GameFlags::SetInGame(true);
        RunFrames();
        EXPECT_FALSE(window.IsOpen()) << mode;
        EXPECT_EQ(window.Mode(), SelectionListWindow::kClosed);
        EXPECT_EQ(hud->GetStateFlags(), HudController::kShown) << "the HUD, and nothing half over it";
    }
}

TEST_F(HudControllerTest, APlaceRowHidesTheSecondLineThatAReusedRowKept) {
    SelectionListWindow& window = *hud->listWindow;
    SelectionListEntry machine;
    machine.caption = "Tracked excavator";
    machine.detail = "Working";
    window.Show({machine}, SelectionListWindow::kMachines);
    const Ref<SelectionListRow> row = window.GetActiveRows()[0];
    EXPECT_TRUE(row->subLabel->GetGameObject().IsActiveSelf());

    SelectionListEntry place;
    place.caption = "Depot";
    place.detail = "Town";
    window.Show({place}, SelectionListWindow::kPlaces);
    ASSERT_EQ(window.GetActiveRows()[0].Get(), row.Get()) << "the row came back from the pool";
    EXPECT_EQ(row->label->GetText(), "Depot");
    EXPECT_EQ(row->subLabel->GetText(), "Working") << "left as it was";
    EXPECT_FALSE(row->subLabel->GetGameObject().IsActiveSelf()) << "but not shown under the place";

    window.Show({machine}, SelectionListWindow::kMachines);
    EXPECT_TRUE(row->subLabel->GetGameObject().IsActiveSelf());
}

TEST_F(HudControllerTest, AMachineOnAMissionHasNoLongPressButStillTaps) {
    SelectionListWindow& window = *hud->listWindow;
    SelectionListEntry busy;
    busy.state = MachineRecord::kOnMission;
    busy.pressAction = [] { FAIL() << "a machine on a mission offers nothing on a long press"; };
    SelectionListEntry free;
    free.state = MachineRecord::kInUse;
    window.Show({busy, free}, SelectionListWindow::kMachines);
    // Rows are pushed in order; the first entry's row is the first shown.
    const std::vector<Ref<SelectionListRow>>& rows = window.GetActiveRows();
    EXPECT_FALSE(rows[0]->button->GetLongPressEvent().HasListeners());
    EXPECT_TRUE(rows[0]->button->GetClickEvent().HasListeners());
    EXPECT_TRUE(rows[1]->button->GetLongPressEvent().HasListeners());
    window.Close();
}

TEST_F(HudControllerTest, TheAttachButtonSaysReleaseWhileItsPartHoldsAPiece) {
    auto* attach = dynamic_cast<HudButtonControl*>(hud->attachButton.Get());
    ASSERT_TRUE(attach && attach->button && attach->button->label && attach->icon);
    const auto caption = [&] { return attach->button->label->GetText(); };
    ASSERT_TRUE(hud->attachReleaseIcon);

    hud->ShowAttachButton(true, true, 2);
    EXPECT_EQ(caption(), "Hook");
    EXPECT_NE(attach->icon->GetSprite(), hud->attachReleaseIcon);
    hud->SetAttachHolding(true);
    EXPECT_EQ(caption(), "Release");
    EXPECT_EQ(attach->icon->GetSprite(), hud->attachReleaseIcon);
    // Shown again by the same part, as a crane put back to work does, it keeps saying so.
    hud->ShowAttachButton(true, true, 2);
    EXPECT_EQ(caption(), "Release");
    hud->SetAttachHolding(false);
    EXPECT_EQ(caption(), "Hook");

    // Hidden, it forgets the hold: the next part to show it starts from taking hold.
    hud->SetAttachHolding(true);
    hud->ShowAttachButton(false, false, 2);
    hud->ShowAttachButton(true, true, HudController::kCargoAttachKind);
    EXPECT_EQ(caption(), "Hook");
}

/// The lever beside the hook's button turns the load: its ends show the way each turns it, as seen from above, where
/// the lever of the prefab it is made from shows up and down.
TEST_F(HudControllerTest, TheHookTurnLeverShowsTheTurnAtEachEnd) {
    ASSERT_TRUE(hud->releaseButton);
    const auto end = [&](std::string_view name) -> std::shared_ptr<Sprite> {
        const Ref<Transform> found = hud->releaseButton->GetTransform().Find(std::string("Track/") + std::string(name));
        const Ref<Image> image = found ? found->GetGameObject().GetComponent<Image>() : Ref<Image>();
        return image ? image->GetSprite() : nullptr;
    };
    const std::shared_ptr<Sprite> anticlockwise = Resources::Load<Sprite>("ui/icons/turn_anticlockwise");
    const std::shared_ptr<Sprite> clockwise = Resources::Load<Sprite>("ui/icons/turn_clockwise");
    ASSERT_TRUE(anticlockwise && clockwise);
    EXPECT_EQ(end("Up"), anticlockwise);
    EXPECT_EQ(end("Down"), clockwise);
}

TEST_F(HudControllerTest, ALoadOnTheHookKeepsItsReleaseAndTurnButtonsWhenTheControlsAreLaidOutAnew) {
    // A crane at work holding a piece, as its hook asked; the controls then laid out again, as the HUD does when it
    // comes back after a menu or a message.
    const ControlLayout crane = Layout(MachineKind::Road, Machine::kDriving | Machine::kWorking, 2 | 4 | 16,
                                       256 | 512 | ControlLayout::kStateToggleBit);
    hud->SetupControls(Machine::kWorking, crane);
    hud->ShowAttachButton(true, true, 2);
    hud->SetAttachHolding(true);
    hud->ShowReleaseButton(true, true);
    auto* attach = dynamic_cast<HudButtonControl*>(hud->attachButton.Get());
    ASSERT_TRUE(attach && attach->button && attach->button->label);

    hud->SetupControls(Machine::kWorking, crane);
    EXPECT_TRUE(Shown().contains("Attach")) << "the load still hangs: the button lets it go";
    EXPECT_TRUE(Shown().contains("Release"));
    EXPECT_EQ(attach->button->label->GetText(), "Release");

    // Let go, the hook takes its buttons away, and a new layout leaves them away.
    hud->ShowAttachButton(false, false, 2);
    hud->ShowReleaseButton(false, false);
    hud->SetupControls(Machine::kWorking, crane);
    EXPECT_FALSE(Shown().contains("Attach"));
    EXPECT_FALSE(Shown().contains("Release"));

    // Idle, nothing shows; another machine in hand starts without them until its own parts ask.
    hud->ShowAttachButton(true, true, 2);
    hud->SetupControls(Machine::kIdle, crane);
    EXPECT_TRUE(Shown().empty());
    EventChannelRegistry::CurrentMachineChanged.Raise(nullptr, CurrentMachineChangedArgs{});
    hud->SetupControls(Machine::kWorking, crane);
    EXPECT_FALSE(Shown().contains("Attach"));
}

TEST_F(HudControllerTest, ALongPressOnTheCameraButtonSavesAPictureAmongThePlayersFiles) {
    Spawn(test::kPopupsWithRewardView); // the overlay and the toast that says where the picture went
    RunFrames(2);
    const std::filesystem::path folder = FileStore::PersistentDataPath() / "pictures";
    // What stands over the game beside the HUD is told to keep out of the frame that is read, and then to come back.
    std::vector<bool> taking;
    const Subscription told = HudScreenshot::Taking().Subscribe([&taking](bool on) { taking.push_back(on); });
    hud->cameraButton->GetLongPressEvent().Raise();
    EXPECT_EQ(taking, std::vector<bool>{true});
    std::vector<std::filesystem::path> pictures;
    for (int frame = 0; frame < 300 && pictures.empty(); ++frame) {
        RunFrames();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            pictures.push_back(entry.path());
        }
    }
    ASSERT_EQ(pictures.size(), 1U);
    EXPECT_EQ(taking, (std::vector<bool>{true, false}));
    EXPECT_TRUE(pictures[0].filename().string().starts_with("picture-"));
    std::ifstream in(pictures[0], std::ios::binary);
    std::string magic(8, '\0');
    in.read(magic.data(), 8);
    EXPECT_EQ(magic, "\x89PNG\r\n\x1a\n");
    RunFrames();
    EXPECT_NE(PopupManager::Instance()->toastView->label->GetText().find(pictures[0].string()), std::string::npos);
}

} // namespace
} // namespace sitework
