#include "career/profile/game_state.h"
#include "career/save/save_file_store.h"
#include "career/save/save_slot_manager.h"
#include "foundation/io/file_store.h"
#include "foundation/io/whole_file.h"
#include "screens/slot_manage_window.h"
#include "support/engine_test.h"
#include "support/temporary_directory.h"

#include <fstream>

namespace sitework {
namespace {

/// A slot with a saved company, and files offered as its backup.
class SlotManageWindowTest : public test::EngineTest {
protected:
    SlotManageWindowTest() {
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        SaveSlotManager::SelectSlot(1);
        SaveSlotManager::GetCurrentGameState().name = "Kept Company";
        SaveFileStore::SaveGame();
        saved = ReadFile(SaveSlotManager::GetSlotSaveFilePath(1));
    }

    std::filesystem::path WriteOffered(std::string_view contents) {
        const std::filesystem::path path = folder.Path() / "offered.sav";
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    test::TemporaryDirectory folder;
    Bytes saved;
};

TEST_F(SlotManageWindowTest, ABackupThatIsNoSaveLeavesTheSlotsSaveAsItWas) {
    EXPECT_FALSE(SlotManageWindow::CopyBackupToSlot(1, folder.Path() / "missing.sav"));
    EXPECT_FALSE(SlotManageWindow::CopyBackupToSlot(1, WriteOffered("not a save at all")));
    EXPECT_FALSE(SlotManageWindow::CopyBackupToSlot(1, WriteOffered("")));
    EXPECT_EQ(ReadFile(SaveSlotManager::GetSlotSaveFilePath(1)), saved);
}

TEST_F(SlotManageWindowTest, ASavedCopyReplacesTheSlotsSaveAndBringsItsCompanyBack) {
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
    writeGround("tile_1_2.tile", "dug then");
    SaveFileStore::SaveGame();
    const Bytes savedThen = ReadFile(SaveSlotManager::GetSlotSaveFilePath(1));
    SaveSlotManager::GetCurrentGameState().name = "Dug On";
    SaveFileStore::SaveGame();
    writeGround("tile_1_2.tile", "dug later");
    writeGround("tile_3_3.tile", "dug since");
    writeGround("7_Body.bed", "filled since");
    SaveFileStore::SaveGame();

    // Oldest first: the fixture's save, the save that knew the first dig, the save that knew it dug on.
    const std::vector<BackupEntry> backups = SaveFileStore::ListBackups(1);
    ASSERT_EQ(backups.size(), 3u);
    ASSERT_TRUE(SlotManageWindow::CopyBackupToSlot(1, backups[1].path));
    EXPECT_EQ(ReadFile(SaveSlotManager::GetSlotSaveFilePath(1)), savedThen);
    EXPECT_EQ(ReadFile(slotFolder / "tile_1_2.tile"), Bytes({'d', 'u', 'g', ' ', 't', 'h', 'e', 'n'}));
    EXPECT_FALSE(std::filesystem::exists(slotFolder / "tile_3_3.tile"));
    EXPECT_FALSE(std::filesystem::exists(slotFolder / "7_Body.bed"));
    SaveSlotManager::LoadSlotStates();
    EXPECT_EQ(SaveSlotManager::GetSlotGameState(1).name, "Kept Company");
}

TEST_F(SlotManageWindowTest, BackupRowsAreTitledByTheCompanyWithoutSpaces) {
    EXPECT_EQ(SlotManageWindow::BackupTitle("Tom's Digging Co"), "Tom's_Digging_Co_backup");
    EXPECT_EQ(SlotManageWindow::BackupTitle(""), "_backup");
}

} // namespace
} // namespace sitework
