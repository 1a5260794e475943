/*
 * Checks how a slot's save is replaced from an offered backup file, how a reset that fails reaches
 * the player, and how backups are ordered and titled. The fixture saves a company in slot 1 under
 * a temporary directory and keeps that save's bytes, so a test can compare the file before and
 * after. Results are read either as raw file bytes or through LoadSlotStates followed by
 * GetSlotGameState, so that they come from the disk and not from the state still in memory. Saving
 * over an existing save leaves the former one as a backup, so the number of backups is one less
 * than the number of saves.
 */
#include "career/profile/game_state.h"
#include "career/save/save_file_store.h"
#include "career/save/save_slot_manager.h"
#include "data/localization/localization_manager.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/application.h"
#include "foundation/io/file_store.h"
#include "foundation/io/whole_file.h"
#include "screens/slot_manage_window.h"
#include "support/engine_test.h"
#include "support/temporary_directory.h"
#include "ui/popups/dialog_view.h"
#include "ui/popups/popup_manager.h"

#include <fstream>

namespace sitework {
namespace {

/// A slot with a saved company, and files offered as its backup.
class SlotManageWindowTest : public test::EngineTest {
protected:
    // The folders are set before the slot is selected and saved, so the save lands in the
    // temporary directory. The bytes are read last, once the file exists.
    SlotManageWindowTest() {
        LocalizationManager::LoadTexts(true);
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        SaveSlotManager::SelectSlot(1);
        SaveSlotManager::GetCurrentGameState().name = "Kept Company";
        SaveFileStore::SaveGame();
        saved = ReadFile(SaveSlotManager::GetSlotSaveFilePath(1));
    }

    // One file name serves all calls, so a later call replaces the earlier contents. The stream is
    // a temporary that closes at the end of its statement, so the file is complete when the path
    // is returned.
    std::filesystem::path WriteOffered(std::string_view contents) {
        const std::filesystem::path path = folder.Path() / "offered.sav";
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    test::TemporaryDirectory folder;
    Bytes saved;
};

TEST_F(SlotManageWindowTest, ABackupThatIsNoSaveLeavesTheSlotsSaveAsItWas) {
    // A file that does not exist, one with the wrong contents and one of zero bytes are all
    // refused. One comparison after the three is enough, since a change made by any of them would
    // still show.
    EXPECT_FALSE(SlotManageWindow::CopyBackupToSlot(1, folder.Path() / "missing.sav"));
    EXPECT_FALSE(SlotManageWindow::CopyBackupToSlot(1, WriteOffered("not a save at all")));
    EXPECT_FALSE(SlotManageWindow::CopyBackupToSlot(1, WriteOffered("")));
    EXPECT_EQ(ReadFile(SaveSlotManager::GetSlotSaveFilePath(1)), saved);
}

TEST_F(SlotManageWindowTest, ASavedCopyReplacesTheSlotsSaveAndBringsItsCompanyBack) {
    // The copy is taken before the renaming, so it holds "Kept Company" while the slot's own file
    // goes on to hold "Renamed".
    const std::filesystem::path copy = folder.Path() / "copy.sav";
    std::filesystem::copy_file(SaveSlotManager::GetSlotSaveFilePath(1), copy);
    SaveSlotManager::GetCurrentGameState().name = "Renamed";
    SaveFileStore::SaveGame();
    ASSERT_TRUE(SlotManageWindow::CopyBackupToSlot(1, copy));
    SaveSlotManager::LoadSlotStates();
    EXPECT_EQ(SaveSlotManager::GetSlotGameState(1).name, "Kept Company");
}

// A backup is a whole set: the company comes back with the ground that it knew, not with the ground dug since.
TEST_F(SlotManageWindowTest, ABackupRestoredBringsBackTheGroundThatWentWithItsSave) {
    const std::filesystem::path slotFolder = SaveSlotManager::GetSlotFolderPath(1);
    const auto writeGround = [&](std::string_view name, std::string_view contents) {
        std::ofstream(slotFolder / name, std::ios::binary) << contents;
    };
    // The tile is written before the save, so the fixture's save is followed by one that belongs
    // with this ground.
    writeGround("tile_1_2.tile", "dug then");
    SaveFileStore::SaveGame();
    // Read while the second save is still the slot's current one; the next SaveGame replaces it.
    const Bytes savedThen = ReadFile(SaveSlotManager::GetSlotSaveFilePath(1));
    SaveSlotManager::GetCurrentGameState().name = "Dug On";
    SaveFileStore::SaveGame();
    // One file changed and two added since: the restore has to put old contents back and also
    // remove files that the backup's set does not have.
    writeGround("tile_1_2.tile", "dug later");
    writeGround("tile_3_3.tile", "dug since");
    writeGround("7_Body.bed", "filled since");
    SaveFileStore::SaveGame();

    // Oldest first: the fixture's save, the save that knew the first dig, the save that knew it dug on.
    const std::vector<BackupEntry> backups = SaveFileStore::ListBackups(1);
    // Four saves have been made by now, the fixture's included, so three are backups. The
    // assertion stops the test before backups[1] is read from a shorter list.
    ASSERT_EQ(backups.size(), 3u);
    ASSERT_TRUE(SlotManageWindow::CopyBackupToSlot(1, backups[1].path));
    EXPECT_EQ(ReadFile(SaveSlotManager::GetSlotSaveFilePath(1)), savedThen);
    EXPECT_EQ(ReadFile(slotFolder / "tile_1_2.tile"), Bytes({'d', 'u', 'g', ' ', 't', 'h', 'e', 'n'}));
    EXPECT_FALSE(std::filesystem::exists(slotFolder / "tile_3_3.tile"));
    EXPECT_FALSE(std::filesystem::exists(slotFolder / "7_Body.bed"));
    SaveSlotManager::LoadSlotStates();
    EXPECT_EQ(SaveSlotManager::GetSlotGameState(1).name, "Kept Company");
}

TEST_F(SlotManageWindowTest, AResetThatTheFolderRefusesTellsThePlayerWhyAndKeepsTheCompany) {
    Instantiate(Resources::LoadPrefab("ui/popups/popups"));
    RunFrames(1);
    // The saves folder has become a file: nothing under it can be deleted or made again.
    const std::filesystem::path root = SaveSlotManager::GetSaveRootPath();
    // The suffix is added to the string, not as a path part, so the new name stands beside the
    // saves folder and not inside it.
    const std::filesystem::path aside = root.string() + ".aside";
    std::filesystem::rename(root, aside);
    WriteFileAtomically(root, AsBytes("in the way"));

    EXPECT_FALSE(SlotManageWindow::ResetSlotFiles(1));
    RunFrames(10);
    const Ref<DialogView> dialog = PopupManager::Instance()->dialogView;
    ASSERT_TRUE(dialog->IsOpen());
    EXPECT_EQ(dialog->bodyText->GetText(),
              "Slot 1 could not be reset: the data folder may not be written to. What could not be deleted stays in "
              "its folder.\nYour data folder: " +
                  Application::PersistentDataPath().string());
    EXPECT_FALSE(TakeWarnings().empty());
    TakeErrors(); // the slots that cannot be reached are logged as they are read again

    // The file in the way goes first, because a folder cannot be renamed onto a file.
    std::filesystem::remove(root);
    std::filesystem::rename(aside, root);
    SaveSlotManager::LoadSlotStates();
    EXPECT_EQ(SaveSlotManager::GetSlotGameState(1).name, "Kept Company");
}

TEST_F(SlotManageWindowTest, TheBackupsAreListedInTheOrderTheyWereWrittenEvenWithTheClockSetBack) {
    SaveSlotManager::GetCurrentGameState().name = "Second";
    SaveFileStore::SaveGame();
    SaveFileStore::SaveGame();
    // The first two backups were written before the clock went back a day, the third after it.
    const std::vector<BackupEntry> written = SaveFileStore::ListBackups(1);
    ASSERT_EQ(written.size(), 2u);
    SaveFileStore::SaveGame();
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(written[0].path, now - std::chrono::hours(2));
    std::filesystem::last_write_time(written[1].path, now - std::chrono::hours(1));
    // The third backup is picked out while its date is still newer than the two set back, so it is
    // the last entry whether the list goes by date or by order of writing.
    const std::vector<BackupEntry> backups = SaveFileStore::ListBackups(1);
    ASSERT_EQ(backups.size(), 3u);
    // By date the order would now be the third (24 hours ago), the first (2 hours) and the second
    // (1 hour). The list must still give first, second, third.
    std::filesystem::last_write_time(backups[2].path, now - std::chrono::hours(24));
    const std::vector<BackupEntry> listed = SaveFileStore::ListBackups(1);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].path, written[0].path);
    EXPECT_EQ(listed[1].path, written[1].path);
    EXPECT_EQ(listed[2].path, backups[2].path) << "the backup written last stays the last, dated as it may be";
}

// Spaces become underscores, the apostrophe stays, and an empty name leaves the suffix alone.
TEST_F(SlotManageWindowTest, BackupRowsAreTitledByTheCompanyWithoutSpaces) {
    EXPECT_EQ(SlotManageWindow::BackupTitle("Tom's Digging Co"), "Tom's_Digging_Co_backup");
    EXPECT_EQ(SlotManageWindow::BackupTitle(""), "_backup");
}

} // namespace
} // namespace sitework
