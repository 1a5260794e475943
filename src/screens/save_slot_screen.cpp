// The window of the main menu in which the player picks one of the three save slots: a used slot leads to its summary,
// an empty one to the set-up of a new company, and a long press on a used one to its management.
#include "screens/save_slot_screen.h"

#include "career/profile/game_state.h"
#include "career/save/cloud_slot_copies.h"
#include "career/save/save_file_store.h"
#include "career/save/save_file_transfer.h"
#include "career/save/save_slot_manager.h"
#include "data/config/app_config.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/graphic.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/application.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "engine_api/system/preferences.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/io/whole_file.h"
#include "screens/main_menu_panel.h"
#include "screens/menu_window_id.h"
#include "screens/slot_info_panel.h"
#include "services/cloud/cloud_document_store.h"
#include "services/web/transfer_code.h"
#include "texts/menus.h"
#include "texts/services.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/popup_manager.h"

#include <system_error>

namespace sitework {

namespace {

/// Whether this run of the game has looked into the cloud folder.
EngineStatic<bool> cloudChecked;

// Goes by the state that SaveSlotManager gives for the slot, which is why the imports below call
// LoadSlotStates once a save is in place.
bool IsNewSlot(int slot) {
    return SaveSlotManager::GetSlotGameState(slot).isNewGame;
}

/// Replaces the slot by a prepared save, only once the file reads as a save: a broken file leaves the slot alone.
bool ImportFile(int slot, const std::filesystem::path& source) {
    // With the error code passed in, a missing or unreadable source makes the check answer false
    // instead of throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(source, error)) {
        return false;
    }
    const Bytes bytes = ReadFile(source);
    // ReadDocumentBytes answers a default DateTime for bytes that are no save. The test has to
    // come before ResetSlot, because after the reset there is no old content left to keep.
    if (SaveFileStore::ReadDocumentBytes(bytes) == DateTime()) {
        Log::Warning("the prepared save {} is no save; slot {} stays as it was", source.string(), slot);
        return false;
    }
    // The order matters: the reset makes way for the new file, then the folder is ensured, and
    // only then is the file copied. This form of copy_file neither creates folders nor overwrites,
    // so it throws when the target folder is missing or the file is still there.
    SaveSlotManager::ResetSlot(slot);
    SaveSlotManager::EnsureSlotFolder(slot);
    std::filesystem::copy_file(source, SaveSlotManager::GetSlotSaveFilePath(slot));
    return true;
}

/// The notice for what reading a slot had to do; none when it read as it was.
std::optional<TextId> RecoveryNotice(SlotRecovery recovery) {
    switch (recovery) {
    case SlotRecovery::None: return std::nullopt;
    case SlotRecovery::RestoredFromBackup: return text::kSlotRestoredNotice;
    case SlotRecovery::Lost: return text::kSlotLostNotice;
    case SlotRecovery::Refused: return text::kSlotRefusedNotice;
    case SlotRecovery::Unreachable: return text::kSlotUnreachableNotice;
    }
    // Reached only by a value outside the enumerators; it counts as nothing to report.
    return std::nullopt;
}

/// Tells the player once about every slot that was restored, set aside or cannot be reached.
void ShowSlotNotices() {
    std::string notices;
    for (int slot = 1; slot <= SaveSlotManager::kSlotCount; ++slot) {
        if (const std::optional<TextId> notice = RecoveryNotice(SaveSlotManager::GetSlotRecovery(slot))) {
            // The line break goes in front of every notice but the first. With notices for slots 1
            // and 3 the popup shows two lines, with no blank one for slot 2.
            notices += (notices.empty() ? "" : "\n") + Localization::Format(*notice, slot);
            // Acknowledged as soon as the text is collected, so that the next Populate does not
            // tell the player the same thing again.
            SaveSlotManager::AcknowledgeSlotRecovery(slot);
        }
    }
    if (!notices.empty()) {
        PopupManager::ShowMessage(Localization::GetText(text::kSlotNoticeTitle), notices);
    }
}

} // namespace

std::string SaveSlotScreen::SlotName(int slot) {
    return "Slot" + std::to_string(slot);
}

// The folder name picks the set: "starter" gives saves/starter/career.sav below the streaming
// assets.
std::filesystem::path SaveSlotScreen::PreparedSavePath(std::string_view folderName) {
    return Application::StreamingAssetsPath() / kPreparedFolder / folderName / kSaveFileName;
}

// Unlike PreparedSavePath, this finds a save of the slot's own: slot 2 reads
// saves/slots/Slot2/career.sav.
std::filesystem::path SaveSlotScreen::PreparedSlotSavePath(int slot) {
    return Application::StreamingAssetsPath() / kPreparedSlotFolder / SlotName(slot) / kSaveFileName;
}

std::filesystem::path SaveSlotScreen::PreparedSlotFolderPath(int slot) {
    return Application::StreamingAssetsPath() / kPreparedSlotFolder / SlotName(slot);
}

// Wires the buttons, fills slots from prepared saves as the build asks, and subscribes to the
// cloud events. The imports run before the panels are initialised and before Populate reads the
// slots.
void SaveSlotScreen::Initialize() {
    if (!menuPanel) {
        menuPanel = GetComponentInParent<MainMenuPanel>(true);
    }
    for (int i = 0; i < SaveSlotManager::kSlotCount; ++i) {
        const Ref<AnimatedButton>& button = slotButtons[static_cast<std::size_t>(i)];
        // Arrays count from 0 and slots from 1. The click handler takes the slot, the long-press
        // handler the index, so the first button passes 1 to OnSlotClicked but 0 to
        // OnSlotLongPressed. Both are captured by value, since the loop variables are gone when a
        // press arrives.
        const int slot = i + 1;
        button->GetClickEvent().Add({this, [this, slot] { OnSlotClicked(slot); }});
        button->GetLongPressEvent().Add({this, [this, i] { OnSlotLongPressed(i); }});
    }

    // At most one of these branches runs, the first that applies: a test build that also has the
    // debug menu enabled gets the starter saves only. All but the kiosk branch ask IsNewSlot first
    // and so leave a used slot alone.
    if (AppConfig::IsTestBuild()) {
        for (int slot = 1; slot <= SaveSlotManager::kSlotCount; ++slot) {
            if (IsNewSlot(slot)) {
                ImportStarterSave(slot);
            }
        }
    } else if (AppConfig::IsKioskMode()) {
        // No IsNewSlot test here: each slot that has a prepared folder is reset and filled anew
        // whenever the window is initialised, whatever was played in it.
        for (int slot = 1; slot <= SaveSlotManager::kSlotCount; ++slot) {
            ImportSlotFolder(slot);
        }
    } else if (AppConfig::PrefillFirstSlot()) {
        if (IsNewSlot(1)) {
            ImportSaveFile(1, kFirstSlotFolder);
        }
    } else if (AppConfig::IsDebugMenuEnabled()) {
        for (int slot = 1; slot <= SaveSlotManager::kSlotCount; ++slot) {
            if (IsNewSlot(slot)) {
                ImportSlotSaveFile(slot);
            }
        }
    }

    for (const Ref<SlotInfoPanel>& panel : slotPanels) {
        panel->Init();
    }
    if (cloudButton) {
        cloudButton->GetClickEvent().Add({this, [this] {
                                              // The mode is asked at each click, not when the
                                              // handler is added. A kiosk build imports its
                                              // prepared folders and never starts a cloud check
                                              // from this button.
                                              if (AppConfig::IsKioskMode()) {
                                                  ImportAllSlotFolders();
                                              } else {
                                                  CheckCloud();
                                              }
                                          }});
    }
    CloudSlotCopies::Initialize();
    // The subscriptions are made once here and not per opening, so an answer can arrive while the
    // window is closed. That is why both handlers test IsOpen before they reload.
    EventChannelRegistry::CloudCheckResult.Add({this, &SaveSlotScreen::OnCloudCheckResult});
    EventChannelRegistry::CloudRestoreOffer.Add({this, &SaveSlotScreen::OnCloudRestoreOffer});
    signedIn = Preferences::GetInt(kSignedInKey, 0) == 1;
}

// Fills the panels from the slot states and sets the cloud controls from cloudCheckRunning. It can
// run in the middle of a check, so it must show the button disabled and the spinner active again
// rather than assume an idle window.
void SaveSlotScreen::Populate() {
    for (int slot = 1; slot <= SaveSlotManager::kSlotCount; ++slot) {
        SlotInfoPanel& panel = *slotPanels[static_cast<std::size_t>(slot - 1)];
        if (IsNewSlot(slot)) {
            panel.SetNewMarker(true);
        } else {
            panel.ShowSlot(slot, true, true);
        }
    }
    ShowSlotNotices();
    OnContentShown();
    // The cloud button brings back the copies that the cloud folder holds; a kiosk build's imports its prepared saves.
    if (cloudButton) {
        const bool offered = AppConfig::IsKioskMode() || CloudSlotCopies::AnyCloudSaveExists();
        cloudButton->SetVisible(offered);
        // The button needs both conditions: something to bring back, and no check under way.
        // StartCloudCheck disables it directly, and this line keeps it disabled if the window is
        // filled again before the answer.
        cloudButton->SetEnabled(offered && !cloudCheckRunning);
    }
    if (busySpinner) {
        busySpinner->SetActive(cloudCheckRunning);
    }
    if (signInIcon) {
        signInIcon->SetColor(ValueTextFormatter::PaletteTint(signedIn ? kSignedInColour : kSignedOutColour));
    }
}

void SaveSlotScreen::ClearContent() {
    for (const Ref<SlotInfoPanel>& panel : slotPanels) {
        panel->Clear();
        panel->SetNewMarker(false);
    }
    // Slot 0 stands for no selection; the slots themselves are numbered from 1.
    SaveSlotManager::SelectSlot(0);
}

void SaveSlotScreen::OnClosed() {
    // The slot chosen here stays selected for the window that opens next; only a reload deselects it.
    for (const Ref<SlotInfoPanel>& panel : slotPanels) {
        panel->Clear();
        panel->SetNewMarker(false);
    }
}

void SaveSlotScreen::OnOpened() {
    UIWindow::OnOpened();
    // The first visit to the slots of a run looks into the cloud folder, when the player keeps one; later, the
    // cloud button does.
    if (CloudDocumentStore::IsSet() && !AppConfig::IsKioskMode() && !*cloudChecked) {
        *cloudChecked = true;
        StartCloudCheck();
    }
}

void SaveSlotScreen::CheckCloud() {
    StartCloudCheck();
}

// The flag lets one check run at a time; a second call returns without touching anything. The
// check ends through EndCloudCheck, called from the two event handlers or, when checks are
// suppressed, right here.
void SaveSlotScreen::StartCloudCheck() {
    if (cloudCheckRunning) {
        return;
    }
    cloudCheckRunning = true;
    if (busySpinner) {
        busySpinner->SetActive(true);
    }
    if (cloudButton) {
        cloudButton->SetEnabled(false);
    }
    if (!AppConfig::IsCloudCheckSuppressed()) {
        CloudSlotCopies::CheckCloudRestore();
    } else {
        EndCloudCheck();
    }
}

// Callers that reload must call this first: Populate reads the flag, and with it still set the
// spinner would be shown again and the cloud button kept disabled.
void SaveSlotScreen::EndCloudCheck() {
    cloudCheckRunning = false;
    if (busySpinner) {
        busySpinner->SetActive(false);
    }
}

void SaveSlotScreen::OnCloudCheckResult(const CloudCheckResultArgs& result) {
    EndCloudCheck();
    // A restore that found only older, damaged or refused copies ends as done too, but brought nothing back.
    if (result.value == 1 && CloudSlotCopies::BroughtBackAny()) {
        PopupManager::ShowToast(Localization::GetText(text::kCloudRestoredNotice));
    }
    if (IsOpen()) {
        Reload(true);
    }
}

// Only an offer of 0 ends the check. With any other value the flag and the spinner stay as they
// are, and OnCloudCheckResult ends the check later.
void SaveSlotScreen::OnCloudRestoreOffer(const CloudRestoreOfferArgs& offer) {
    if (offer.value == 0) {
        EndCloudCheck();
        if (IsOpen()) {
            Reload(true);
        }
    }
}

void SaveSlotScreen::OnContentShown() {
    if (slotAreaGroup) {
        slotAreaGroup->SetInteractable(true);
    }
}

void SaveSlotScreen::OnSlotClicked(int slot) {
    if (slot == 0) {
        return;
    }
    // The selection has to precede ShowPage, as the page is chosen from the current game state and
    // the window that opens works on the selected slot. GetCurrentSlot is asked afterwards, so
    // nothing opens unless a slot is really selected.
    SaveSlotManager::SelectSlot(slot);
    if (SaveSlotManager::GetCurrentSlot() > 0 && menuPanel) {
        menuPanel->ShowPage(SaveSlotManager::GetCurrentGameState().isNewGame ? MenuWindowId::Setup
                                                                             : MenuWindowId::Summary);
    }
}

void SaveSlotScreen::OnSlotLongPressed(int index) {
    const int slot = index + 1;
    if (IsNewSlot(slot)) {
        // An empty slot's long press fetches a company sent under a code, where a transfer service is set up.
        if (AppConfig::IsTestBuild() || !SaveFileTransfer::IsAvailable()) {
            return;
        }
        PopupManager::ShowTextInput(Localization::GetText(text::kTransferCodeTitle),
                                    Localization::GetText(text::kTransferCodeText),
                                    {this, [this, slot] { DownloadSlot(*this, slot, PopupManager::GetInputText()); }});
        return;
    }
    // A used slot's long press opens its management: backups, reset, sending under a code.
    if (menuPanel && menuPanel->GetPage(ToPageId(MenuWindowId::Manage))) {
        SaveSlotManager::SelectSlot(slot);
        menuPanel->ShowPage(MenuWindowId::Manage);
    }
}

// The code is checked before any request is made. The callback refreshes the slot states first and
// then reloads the window, which would otherwise be filled from the states before the download.
bool SaveSlotScreen::DownloadSlot(SaveSlotScreen& screen, int slot, std::string_view code) {
    if (!TransferCode::IsValid(code)) {
        Log::Warning("a transfer code of other than six letters and digits was refused");
        return false;
    }
    return SaveFileTransfer::Download(code, slot, {&screen, [&screen] {
                                                       SaveSlotManager::LoadSlotStates();
                                                       screen.Reload(false);
                                                   }});
}

void SaveSlotScreen::ImportStarterSave(int slot) {
    ImportSaveFile(slot, kStarterFolder);
}

// A refused or missing file leaves both the slot and the loaded states untouched; the states are
// read again only after a successful import.
void SaveSlotScreen::ImportSaveFile(int slot, std::string_view folderName) {
    const std::filesystem::path source = PreparedSavePath(folderName);
    Log::Info("slot {}: importing the prepared save {}", slot, source.string());
    if (ImportFile(slot, source)) {
        Log::Info("slot {}: prepared save imported", slot);
        SaveSlotManager::LoadSlotStates();
    }
}

void SaveSlotScreen::ImportSlotSaveFile(int slot) {
    const std::filesystem::path source = PreparedSlotSavePath(slot);
    if (ImportFile(slot, source)) {
        Log::Info("slot {}: its prepared save imported", slot);
        SaveSlotManager::LoadSlotStates();
    }
}

// Takes over a whole prepared folder, not just the save. A slot without such a folder returns
// before the reset and keeps its content.
void SaveSlotScreen::ImportSlotFolder(int slot) {
    const std::filesystem::path folder = PreparedSlotFolderPath(slot);
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return;
    }
    SaveSlotManager::ResetSlot(slot);
    SaveSlotManager::EnsureSlotFolder(slot);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The match is on the exact name: README is skipped, while README.txt would be copied.
        if (name == kIgnoredFile) {
            continue;
        }
        if (name == kSaveFileName) {
            Log::Info("slot {}: copying its prepared save", slot);
            std::filesystem::copy_file(entry.path(), SaveSlotManager::GetSlotSaveFilePath(slot));
            Log::Info("slot {}: prepared save copied", slot);
            SaveSlotManager::LoadSlotStates();
        } else {
            // Other entries keep their names inside the slot's folder. For a directory, copy
            // without options takes the files directly in it but does not descend into its
            // subdirectories.
            std::filesystem::copy(entry.path(), SaveSlotManager::GetSlotFolderPath(slot) / name);
        }
    }
}

void SaveSlotScreen::ImportAllSlotFolders() {
    for (int slot = 1; slot <= SaveSlotManager::kSlotCount; ++slot) {
        ImportSlotFolder(slot);
    }
    // One reload after the loop shows all the slots together, instead of one for each import.
    Reload(true);
}

void SaveSlotScreen::DescribeFields(FieldTable<SaveSlotScreen>& fields) {
    fields.Inherit<UIWindow>();
    fields.Add("menuPanel", &SaveSlotScreen::menuPanel);
    // The buttons and panels are required because the code uses them without a null test. The
    // fields added with Add may stay unset: each use of them is guarded, and Initialize looks for
    // a missing menuPanel among the parents.
    fields.Require("slotButtons", &SaveSlotScreen::slotButtons);
    fields.Require("slotPanels", &SaveSlotScreen::slotPanels);
    fields.Add("slotAreaGroup", &SaveSlotScreen::slotAreaGroup);
    fields.Add("signInIcon", &SaveSlotScreen::signInIcon);
    fields.Add("cloudButton", &SaveSlotScreen::cloudButton);
    fields.Add("busySpinner", &SaveSlotScreen::busySpinner);
}

SITEWORK_COMPONENT(SaveSlotScreen);

} // namespace sitework
