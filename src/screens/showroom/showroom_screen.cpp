// The screen over the showroom's stage: the details of the machine shown, its condition, the steps to the next and the
// previous machine at the depot, its repair, the close-up switch, an information button, the way to the fleet and a
// close button.
#include "screens/showroom/showroom_screen.h"

#include "audio/core/audio_manager.h"
#include "camera_input/camera/game_camera_controller.h"
#include "career/finance/economy_manager.h"
#include "career/finance/money_rounding.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/image.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/interface_events.h"
#include "foundation/events/screen_event.h"
#include "hud/core/hud_controller.h"
#include "hud/interface/ui_manager.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_manager.h"
#include "screens/career/career_window_id.h"
#include "screens/fleet/fleet_window.h"
#include "screens/fleet/machine_menu_panel.h"
#include "screens/fleet/machine_window_id.h"
#include "screens/money_shortfall.h"
#include "screens/showroom/machine_list_entry.h"
#include "screens/showroom/machine_showroom.h"
#include "texts/common.h"
#include "texts/showroom.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/canvas/interface_root.h"
#include "ui/controls/animated_button.h"
#include "ui/controls/animated_toggle.h"
#include "ui/popups/popup_manager.h"
#include "ui/windows/menu_panel.h"
#include "world/environment/environment_controller.h"

#include <cmath>

namespace sitework {

namespace {

// Opens a stage for one machine record and turns the player's clicks into steps, repairs and page
// changes on it. Awake wires the buttons and the fleet window's request to Show, which changes
// nothing until MachineShowroom::Open has accepted the record. After that the shown machine is
// read back from the showroom's preview record, so the details, the repair and the steps all work
// on the same one. Show notes in pausedGame and hudHidden what it changed, and Hide undoes those
// two only when they are set. Hide must therefore run before another page opens.
EngineStatic<Ref<ShowroomScreen>> instance;

/// The sound of a repair booked.
constexpr std::int32_t kRepairSound = 26;
// Conditions run from 0 to 1; the repair button is on only below this value, and a repair restores
// the machine to it.
constexpr float kFullCondition = 1.0f;
constexpr float kPercent = 100.0f;

Ref<MachineShowroom> Showroom() {
    return MachineShowroom::Instance();
}

// Counts the machines that can be stepped through, and gives 0 without a fleet manager, which
// turns both step buttons off.
std::int32_t DepotCount() {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    return fleet ? static_cast<std::int32_t>(fleet->GetFleetList().atDepot.size()) : 0;
}

// The rounded price serves both the comparison with the player's money and the text of the
// question, so the player is asked about exactly the sum that was checked.
std::int32_t RepairPrice(const MachineRecord& record) {
    return RoundMoney(EconomyManager::Get().GetRepairCost(record.id).value);
}

} // namespace

// The required fields are used in this class without a null test. The animator, the canvas group
// and the fleet window may be absent, and their uses are guarded.
void ShowroomScreen::DescribeFields(FieldTable<ShowroomScreen>& fields) {
    fields.Inherit<ScaledCanvasBehaviour>();
    fields.Require("closeButton", &ShowroomScreen::closeButton);
    fields.Require("pageButton", &ShowroomScreen::pageButton);
    fields.Add("animator", &ShowroomScreen::animator);
    fields.Add("canvasGroup", &ShowroomScreen::canvasGroup);
    fields.Require("infoButton", &ShowroomScreen::infoButton);
    fields.Require("detailsToggle", &ShowroomScreen::detailsToggle);
    fields.Require("nextButton", &ShowroomScreen::nextButton);
    fields.Require("previousButton", &ShowroomScreen::previousButton);
    fields.Require("repairButton", &ShowroomScreen::repairButton);
    fields.Require("conditionBar", &ShowroomScreen::conditionBar);
    fields.Require("machineEntry", &ShowroomScreen::machineEntry);
    fields.Add("fleetWindow", &ShowroomScreen::fleetWindow);
}
SITEWORK_COMPONENT(ShowroomScreen);

Ref<ShowroomScreen> ShowroomScreen::Instance() {
    return *instance;
}

// The condition is cut before it is subtracted, so a fraction counts as wear: 0.625 gives 62.5,
// cut to 62, and a wear of 38. A condition of 0.996 still shows a wear of 1.
std::int32_t ShowroomScreen::WearPercent(float condition) {
    return static_cast<std::int32_t>(kPercent) - static_cast<std::int32_t>(std::trunc(condition * kPercent));
}

void ShowroomScreen::Awake() {
    ScaledCanvasBehaviour::Awake();
    *instance = this;
    closeButton->GetClickEvent().Add({this, &ShowroomScreen::Hide});
    pageButton->GetClickEvent().Add({this, &ShowroomScreen::HideAndOpenPage});
    infoButton->GetClickEvent().Add({this, &ShowroomScreen::ShowInfo});
    detailsToggle->GetValueChangedEvent().Add({this, &ShowroomScreen::OnDetailsToggled});
    nextButton->GetClickEvent().Add({this, &ShowroomScreen::ShowNext});
    previousButton->GetClickEvent().Add({this, &ShowroomScreen::ShowPrevious});
    repairButton->GetClickEvent().Add({this, &ShowroomScreen::ConfirmRepair});
    // Without a fleet window the screen still works, but only a direct call of Show opens it.
    if (fleetWindow) {
        showroomRequests =
            fleetWindow->ShowroomRequested().Subscribe([this](Ref<MachineRecord> record) { Show(std::move(record)); });
    }
    // Both parts are needed, since SetVisuals uses them together. With either missing, initialized
    // stays false and the screen is shown and hidden by its active state alone.
    if (animator && canvasGroup) {
        animator->Initialize();
        initialized = true;
    }
    // The screen wakes with its scene and waits, hidden, for a machine to show.
    GetGameObject().SetActive(false);
}

void ShowroomScreen::OnDestroy() {
    // Only the screen that is still registered clears the entry, so destroying an older one does
    // not drop a newer one that has taken its place.
    if (instance->Get() == this) {
        *instance = {};
    }
    ScaledCanvasBehaviour::OnDestroy();
}

// When hiding, input is cut off before the animator changes state, so a fading screen takes no
// more clicks.
void ShowroomScreen::SetVisuals(bool show, bool instant) {
    if (!initialized) {
        return;
    }
    if (show) {
        animator->SetState(UIState::Normal, instant);
        canvasGroup->SetInteractable(true);
        canvasGroup->SetBlocksRaycasts(true);
    } else {
        canvasGroup->SetInteractable(false);
        canvasGroup->SetBlocksRaycasts(false);
        animator->SetState(UIState::Hidden, instant);
    }
}

// Open is the last of the three tests because it has effects: it builds the stage and puts the
// current machine out of action. When it refuses, the method leaves before any flag, pause or HUD
// change that Hide would have to undo.
void ShowroomScreen::Show(Ref<MachineRecord> record) {
    const Ref<MachineShowroom> showroom = Showroom();
    if (!record || !showroom || !showroom->Open(record)) {
        return;
    }
    GameFlags::SetShowroomActive(true);
    // The stage has a studio's look: its own colour lookup, and its paint mirrors the studio.
    EnvironmentController::SetColorLookupVariant(true);
    GetGameObject().SetActive(true);
    SetVisuals(true, false);
    if (GameFlags::IsWindowSlotAOpen()) {
        if (const Ref<MenuPanel> panel = InterfaceRoot::ActiveMenuPanel()) {
            panel->Close(true);
        }
    }
    // A HUD that was hidden already is left alone and not noted, so Hide does not bring back one
    // that something else had hidden.
    if (HudController::IsShown()) {
        InterfaceRoot::SetHudVisible(false);
        hudHidden = true;
    }
    PopupManager::CloseOpenDialog();
    // The result is kept because Hide ends the pause only when it is true.
    pausedGame = InterfaceRoot::SetGamePaused(true);
    // The showroom's step returns the same machine when the depot holds one or none, so the
    // buttons are on only from two upward.
    const bool several = DepotCount() > 1;
    nextButton->SetEnabled(several, false);
    previousButton->SetEnabled(several, false);
    repairButton->SetEnabled(record->GetCondition() < kFullCondition, false);
    // The details are on at each opening, whatever the toggle was left at the last time.
    if (!detailsToggle->IsOn()) {
        detailsToggle->SetIsOn(true);
    }
    conditionBar->SetFillAmount(record->GetCondition());
    if (detailsToggle->IsOn()) {
        RefreshEntry();
    }
    shown = true;
    EventChannelRegistry::InterfaceEvent.Raise(this, InterfaceEventArgs(ScreenEvent::ShowroomOpened));
}

// The visuals switch instantly because the object is made inactive right after, which leaves no
// time for a fade. The showroom is closed before the pause and the HUD are restored; closing it
// hands the camera and the current machine back and raises the loading overlay.
void ShowroomScreen::Hide() {
    nextButton->SetEnabled(false, false);
    previousButton->SetEnabled(false, false);
    SetVisuals(false, true);
    GetGameObject().SetActive(false);
    if (const Ref<MachineShowroom> showroom = Showroom()) {
        showroom->Close();
    }
    if (pausedGame) {
        InterfaceRoot::SetGamePaused(false);
        pausedGame = false;
    }
    if (hudHidden) {
        InterfaceRoot::SetHudVisible(true);
        hudHidden = false;
    }
    // The close-up is switched off here as well, since the toggle may still be on when the screen
    // closes.
    GameCameraController::SetShowroomCloseUp(false);
    GameFlags::SetShowroomActive(false);
    EnvironmentController::SetColorLookupVariant(false);
    shown = false;
    EventChannelRegistry::InterfaceEvent.Raise(this, InterfaceEventArgs(ScreenEvent::ShowroomClosed));
}

// Reads the record from the showroom and not from a copy kept here, so it must run after a step or
// a repair to show the result. Without a record the entry and the bar stay as they are.
void ShowroomScreen::RefreshEntry() {
    const Ref<MachineRecord> record = MachineShowroom::GetPreviewRecord();
    if (!record) {
        return;
    }
    machineEntry->Show(record);
    // The bar follows the machine shown, also after a step or a repair.
    conditionBar->SetFillAmount(record->GetCondition());
}

// Each machine has its own condition, so the repair button is decided anew; it is off when the
// step returned no record.
void ShowroomScreen::AfterStep(const Ref<MachineRecord>& shownRecord) {
    RefreshEntry();
    repairButton->SetEnabled(shownRecord && shownRecord->GetCondition() < kFullCondition, false);
}

// The showroom picks the record and wraps round: with three machines, the step from index 2 goes
// to (2 + 1) % 3 = 0.
void ShowroomScreen::ShowNext() {
    if (const Ref<MachineShowroom> showroom = Showroom()) {
        AfterStep(showroom->ShowNext());
    }
}

// Wraps the other way: from index 0 of three machines it goes to index 2.
void ShowroomScreen::ShowPrevious() {
    if (const Ref<MachineShowroom> showroom = Showroom()) {
        AfterStep(showroom->ShowPrevious());
    }
}

void ShowroomScreen::ShowInfo() {
    PopupManager::ShowInfoById(text::kShowroomInfo);
}

// Hides first, so that the pause, the HUD and the camera are given back before the other page
// takes over.
void ShowroomScreen::HideAndOpenPage() {
    Hide();
    // The fleet is a page of the machines' own menu; the career menu has no page of that id to show.
    if (!MachineMenuPanel::OpenPage(kFleetWindowId)) {
        UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(CareerWindowId::Fleet), 0);
    }
}

// The entry is refreshed whichever way the toggle goes; its value decides only the camera's
// close-up.
void ShowroomScreen::OnDetailsToggled(bool on) {
    RefreshEntry();
    GameCameraController::SetShowroomCloseUp(on);
}

// Only asks; the repair itself waits for the player's consent in RepairAction. Money equal to the
// price is enough, and without a current game state the shortfall message is shown instead.
void ShowroomScreen::ConfirmRepair() {
    const Ref<MachineRecord> record = MachineShowroom::GetPreviewRecord();
    if (!record) {
        return;
    }
    const std::int32_t wear = WearPercent(record->GetCondition());
    const std::int32_t price = RepairPrice(*record);
    const GameState* profile = SaveSlotManager::TryGetCurrentGameState();
    if (profile && profile->GetMoney() >= price) {
        PopupManager::ShowConfirm(
            Localization::GetText(text::kShowroomRepairTitle),
            Localization::Format(text::kShowroomRepairText, ValueTextFormatter::FormatMoney(price), wear),
            {this, &ShowroomScreen::RepairAction}, {}, Localization::GetText(text::kOk),
            Localization::GetText(text::kCancel));
        return;
    }
    // The callback holds a reference that it tests before hiding the screen; the loans page opens
    // in either case.
    const Ref<ShowroomScreen> self = this;
    MoneyShortfall::Show(price, [self] {
        if (self) {
            self->Hide();
        }
        UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(CareerWindowId::Loans), 0);
    });
}

// Reads the record again instead of taking it from the question. The repair comes before
// RefreshEntry, so that the bar and the entry show the restored condition.
void ShowroomScreen::RepairAction() {
    const Ref<MachineRecord> record = MachineShowroom::GetPreviewRecord();
    if (!record) {
        return;
    }
    if (const Ref<AudioManager> audio = AudioManager::Instance()) {
        audio->PlayUISound(kRepairSound);
    }
    if (const Ref<FleetManager> fleet = FleetManager::Instance()) {
        fleet->RepairMachine(record->id, kFullCondition);
    }
    repairButton->SetEnabled(false, false);
    RefreshEntry();
}

} // namespace sitework
