/// The window of a used slot that a long press on it opens: the slot's backup copies, one of which can be restored
/// over the slot, a reset of the slot, the sending of its save under a transfer code, and the company's set-up.
/// Restoring and resetting ask first.
#pragma once

#include "ui/windows/ui_window.h"

#include <filesystem>
#include <vector>

namespace sitework {

class AnimatedButton;
struct BackupEntry;
class CanvasGroup;
class ListRow;
class MainMenuPanel;
class Text;
class Transform;
class UIStateAnimator;

class SlotManageWindow final : public UIWindow {
public:
    /// After the company's name in a backup's row.
    static constexpr std::string_view kBackupSuffix = "_backup";
    static constexpr const char* kDateFormat = "%Y-%m-%d %H:%M";
    /// Palette colours of the backup rows, the first shown and the next.
    static constexpr int kFirstRowColour = 8;
    static constexpr int kSecondRowColour = 2;

    Ref<MainMenuPanel> menuPanel;
    Ref<AnimatedButton> backButton;
    Ref<AnimatedButton> editButton;
    Ref<AnimatedButton> resetButton;
    Ref<AnimatedButton> backupsButton;
    Ref<AnimatedButton> closeBackupsButton;
    /// Acts on a long press.
    Ref<AnimatedButton> exportButton;
    std::array<Ref<Text>, 4> labels;
    Ref<UIStateAnimator> actionsAnimator;
    Ref<CanvasGroup> actionsGroup;
    Ref<UIStateAnimator> backupsAnimator;
    Ref<CanvasGroup> backupsGroup;
    Ref<ListRow> rowPrefab;
    Ref<Transform> rowParent;

    void SetBackupListShown(bool show, bool instant);
    void ConfirmRestore(const BackupEntry& entry);
    void RestoreBackup(int slot, const std::filesystem::path& path);
    /// Replaces the slot's save with the backup, only once the backup has been read as a save; false leaves the
    /// slot's save as it was.
    static bool CopyBackupToSlot(int slot, const std::filesystem::path& path);
    void ConfirmReset();
    void ResetCurrentSlot();
    /// Deletes the slot's company and its copies. A folder that will not let them go tells the player why, and the
    /// slots are read again as they stand; false then.
    static bool ResetSlotFiles(int slot);
    void AskExportCode();
    void EditCompany();

    const std::vector<Ref<ListRow>>& Rows() const { return rows; }
    /// "Tom's_Digging_backup" for "Tom's Digging".
    static std::string BackupTitle(std::string_view companyName);

    static void DescribeFields(FieldTable<SlotManageWindow>& fields);

protected:
    void Initialize() override;
    void Populate() override;
    void ClearContent() override;

private:
    void FillBackupRows();

    std::vector<Ref<ListRow>> rows;
    bool hasBackups = false;
};

} // namespace sitework
