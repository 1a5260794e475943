// The window of a used slot that a long press on it opens: the slot's backup copies, one of which can be restored over
// the slot, a reset of the slot, the sending of its save under a transfer code, and the company's set-up.
#include "screens/slot_manage_window.h"

#include "career/profile/game_state.h"
#include "career/save/cloud_slot_copies.h"
#include "career/save/save_file_store.h"
#include "career/save/save_slot_manager.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "data/save/file_failure_text.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/destroy_game_objects.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "screens/main_menu_panel.h"
#include "screens/menu_window_id.h"
#include "screens/slot_info_panel.h"
#include "services/web/save_slot_upload.h"
#include "texts/menus.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/popup_manager.h"
#include "ui/widgets/list_row.h"

#include <algorithm>
#include <array>
#include <ranges>

namespace sitework {

namespace {

// Drives two views that share one window: a set of actions and a list of backup rows, of which one
// takes input at a time. Populate shows the selected slot in the menu panel's preview, starts on
// the actions and builds the rows; ClearContent empties the preview and destroys the rows. The
// methods work on the slot that SaveSlotManager has selected, so it must be chosen before the
// window opens. A confirmed restore or reset changes the slot first, then goes to the back window
// and reloads it, so that the change shows there.
constexpr float kToastSeconds = 2.0f;

// Interaction and raycasts are switched together, so a group that is off neither reacts nor
// catches presses meant for the other one. A group that is not set is skipped.
void SetGroup(const Ref<CanvasGroup>& group, bool on) {
    if (group) {
        group->SetInteractable(on);
        group->SetBlocksRaycasts(on);
    }
}

} // namespace

// The suffix goes on before the spaces are replaced, so a space in either part becomes an
// underscore: "North Pit" gives "North_Pit_backup". An empty name gives just "_backup".
std::string SlotManageWindow::BackupTitle(std::string_view companyName) {
    std::string title = std::string(companyName) + std::string(kBackupSuffix);
    std::ranges::replace(title, ' ', '_');
    return title;
}

void SlotManageWindow::Initialize() {
    // A panel set in the fields wins; the search among the parents is the fallback. It can still
    // find none, which is why the later uses test menuPanel again.
    if (!menuPanel) {
        menuPanel = GetComponentInParent<MainMenuPanel>(true);
    }
    backButton->GetClickEvent().Add({this, [this] { OpenBackWindow(); }});
    if (editButton) {
        editButton->GetClickEvent().Add({this, &SlotManageWindow::EditCompany});
    }
    resetButton->GetClickEvent().Add({this, &SlotManageWindow::ConfirmReset});
    // The four labels work as two pairs: 0 and 1 carry the backups caption, 2 and 3 the export
    // caption.
    MainMenuPanel::SetSplitLabel(Localization::GetText(text::kManageBackupsLabel), labels[0].Get(), labels[1].Get());
    MainMenuPanel::SetSplitLabel(Localization::GetText(text::kManageExportLabel), labels[2].Get(), labels[3].Get());
    if (actionsAnimator) {
        actionsAnimator->Init();
    }
    if (backupsAnimator) {
        backupsAnimator->Init();
    }
    // Opening and closing by button pass false for instant, while Populate passes true to put the
    // window straight into its first state.
    backupsButton->GetClickEvent().Add({this, [this] { SetBackupListShown(true, false); }});
    if (closeBackupsButton) {
        closeBackupsButton->GetClickEvent().Add({this, [this] { SetBackupListShown(false, false); }});
    }
    rows.clear();
    if (exportButton) {
        exportButton->GetLongPressEvent().Add({this, &SlotManageWindow::AskExportCode});
    }
}

void SlotManageWindow::Populate() {
    const int slot = SaveSlotManager::GetCurrentSlot();
    // Slot 0 means that none is selected. Nothing is filled then, and the rows and the backups
    // button stay as they were.
    if (slot == 0) {
        return;
    }
    if (menuPanel && menuPanel->GetSlotPreview()) {
        SlotInfoPanel& preview = *menuPanel->GetSlotPreview();
        preview.ShowSlot(slot, true, true);
        preview.SetHighlighted(true);
        preview.SetNamesShown(true);
    }
    SetBackupListShown(false, true);
    // This has to run before the button is set below, because it is what works out hasBackups. A
    // slot without backups leaves the button disabled, so it offers no empty list.
    FillBackupRows();
    backupsButton->SetEnabled(hasBackups);
}

// The two animators use different states: the actions go between Normal and Active, the backups
// between Hidden and Normal. The groups follow in opposite directions, so with show true the list
// takes input and the actions do not.
void SlotManageWindow::SetBackupListShown(bool show, bool instant) {
    if (actionsAnimator) {
        actionsAnimator->SetState(show ? UIState::Active : UIState::Normal, instant);
    }
    if (backupsAnimator) {
        backupsAnimator->SetState(show ? UIState::Normal : UIState::Hidden, instant);
    }
    SetGroup(backupsGroup, show);
    SetGroup(actionsGroup, !show);
}

void SlotManageWindow::FillBackupRows() {
    const int slot = SaveSlotManager::GetCurrentSlot();
    const std::vector<BackupEntry> backups = SaveFileStore::ListBackups(slot);
    // Taken from the list itself and not from the rows, and set afresh on each fill.
    hasBackups = !backups.empty();
    // One title serves all the rows, since they belong to the same company; the time on each row
    // tells the backups apart.
    const std::string title = BackupTitle(SaveSlotManager::GetCurrentGameState().name);
    // Walks the list from its end, so the last backup listed gets the first row.
    for (const BackupEntry& entry : std::views::reverse(backups)) {
        const Ref<GameObject> made = Instantiate(Ref<GameObject>(&rowPrefab->GetGameObject()), rowParent);
        // The row is not yet in the list here, so the size plus one gives its number: the first is
        // "Backup 1".
        made->SetName("Backup " + std::to_string(rows.size() + 1));
        const Ref<ListRow> row = made->GetComponent<ListRow>();
        const std::array<std::string, 1> when{entry.time.ToString(kDateFormat)};
        row->SetTexts(title, when);
        // The size before the push is the row's index. Index 0 takes colour 8, index 1 colour 2,
        // index 2 colour 8 again.
        row->SetColor(ValueTextFormatter::PaletteTint(rows.size() % 2 == 0 ? kFirstRowColour : kSecondRowColour));
        // The entry is captured by copy, because the list it comes from is a local that is gone by
        // the time a row is clicked.
        row->AddClickListener({this, [this, entry] { ConfirmRestore(entry); }});
        made->SetActive(true);
        rows.push_back(row);
    }
}

void SlotManageWindow::ConfirmRestore(const BackupEntry& entry) {
    const int slot = SaveSlotManager::GetCurrentSlot();
    // Slot and path are copied into the callback, so the answer acts on the slot that was selected
    // when the question was asked, and does not depend on the entry reference living on.
    PopupManager::ShowConfirmById(text::kManageRestoreTitle, text::kManageRestoreText,
                                  {this, [this, slot, path = entry.path] { RestoreBackup(slot, path); }});
}

bool SlotManageWindow::CopyBackupToSlot(int slot, const std::filesystem::path& path) {
    return SaveFileStore::RestoreBackup(slot, path);
}

void SlotManageWindow::RestoreBackup(int slot, const std::filesystem::path& path) {
    // On failure the window stays open with its rows, so another backup can be picked straight
    // away.
    if (!CopyBackupToSlot(slot, path)) {
        PopupManager::ShowToastById(text::kManageRestoreFailed, 0, true, kToastSeconds, 0.0f);
        return;
    }
    // The states are read again before the back window reloads; the other way round it would draw
    // the slot as it was before the restore.
    SaveSlotManager::LoadSlotStates();
    OpenBackWindow();
    if (const Ref<UIWindow> back = GetBackWindow()) {
        back->Reload(false);
    }
    PopupManager::ShowToastById(text::kManageRestored, 0, true, kToastSeconds, 0.0f);
}

void SlotManageWindow::ConfirmReset() {
    PopupManager::ShowConfirmById(text::kManageResetTitle, text::kManageResetText,
                                  {this, &SlotManageWindow::ResetCurrentSlot});
}

void SlotManageWindow::ResetCurrentSlot() {
    const int slot = SaveSlotManager::GetCurrentSlot();
    if (slot == 0) {
        return;
    }
    // The company's cloud copy goes with it, so that no restore brings it back.
    if (SaveSlotManager::GetCurrentGameState().cloudSync) {
        CloudSlotCopies::DeleteSlotFromCloud(slot);
    }
    // The result is not needed here: a failure has already been told to the player, and the way
    // back is the same in both cases.
    ResetSlotFiles(slot);
    OpenBackWindow();
    if (const Ref<UIWindow> back = GetBackWindow()) {
        back->Reload(false);
    }
}

bool SlotManageWindow::ResetSlotFiles(int slot) {
    try {
        // Success leaves from inside the try, so what follows the catch runs after a failure only.
        SaveSlotManager::ResetSlot(slot);
        return true;
    } catch (const std::exception& error) {
        Log::Warning("slot {} could not be reset: {}", slot, error.what());
        PopupManager::ShowMessage(
            Localization::GetText(text::kSlotNoticeTitle),
            WithDataFolder(Localization::Format(text::kManageResetFailed, slot, FileFailureReason(error))));
    }
    // What is left of the company reads as a slot does after any damage.
    SaveSlotManager::LoadSlotStates();
    return false;
}

// The slot is fixed when the question is asked, while the code is read from the popup when the
// callback runs. The callback holds no pointer to this window.
void SlotManageWindow::AskExportCode() {
    const int slot = SaveSlotManager::GetCurrentSlot();
    PopupManager::ShowTextInput(Localization::GetText(text::kManageExportTitle),
                                Localization::GetText(text::kManageExportText),
                                [slot] { SaveSlotUpload::SendSlotWithCode(slot, PopupManager::GetInputText()); });
}

void SlotManageWindow::EditCompany() {
    if (menuPanel) {
        menuPanel->ShowPage(ToPageId(MenuWindowId::Setup));
    }
}

// The preview belongs to the menu panel and is shared with the slot summary, so the card and its
// highlight are given back here.
void SlotManageWindow::ClearContent() {
    if (menuPanel && menuPanel->GetSlotPreview()) {
        menuPanel->GetSlotPreview()->Clear();
        menuPanel->GetSlotPreview()->SetHighlighted(false);
    }
    DestroyGameObjects(rows);
}

// The required fields are the ones the methods use without a test. The buttons, animators and
// groups listed with Add are tested before use; moving a field from Require to Add calls for such
// a test.
void SlotManageWindow::DescribeFields(FieldTable<SlotManageWindow>& fields) {
    fields.Inherit<UIWindow>();
    fields.Add("menuPanel", &SlotManageWindow::menuPanel);
    fields.Require("backButton", &SlotManageWindow::backButton);
    fields.Add("editButton", &SlotManageWindow::editButton);
    fields.Require("resetButton", &SlotManageWindow::resetButton);
    fields.Require("backupsButton", &SlotManageWindow::backupsButton);
    fields.Add("closeBackupsButton", &SlotManageWindow::closeBackupsButton);
    fields.Add("exportButton", &SlotManageWindow::exportButton);
    fields.Add("labels", &SlotManageWindow::labels);
    fields.Add("actionsAnimator", &SlotManageWindow::actionsAnimator);
    fields.Add("actionsGroup", &SlotManageWindow::actionsGroup);
    fields.Add("backupsAnimator", &SlotManageWindow::backupsAnimator);
    fields.Add("backupsGroup", &SlotManageWindow::backupsGroup);
    fields.Require("rowPrefab", &SlotManageWindow::rowPrefab);
    fields.Require("rowParent", &SlotManageWindow::rowParent);
}

SITEWORK_COMPONENT(SlotManageWindow);

} // namespace sitework
