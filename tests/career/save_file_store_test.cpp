/*
 * Checks how a company is written to its slot and read back, and what becomes of a save that is
 * damaged, gone, too new or blocked. SaveGame collects the sections, moves the previous save into
 * a ring of 21 backups and writes the new one; RefreshSlots then reads the slots from disk, checks
 * them and restores a backup where it must. Most tests save a few times with different notes,
 * spoil files on disk, and see from the note and the recovery state which save was taken. The
 * slots, the backup counter and the finance clock are global state. The last tests cover the words
 * in which a failed write is told.
 */
#include "career/finance/finance_clock.h"
#include "career/save/save_file_store.h"
#include "career_fixture.h"
#include "cargo/save/cargo_record.h"
#include "data/localization/localization_manager.h"
#include "data/save/file_failure_text.h"
#include "data/save/save_section_writers.h"
#include "data/save/save_slot_paths.h"
#include "engine_api/system/preferences.h"
#include "foundation/io/whole_file.h"
#include "machines/save/machine_save_state.h"
#include "support/company_test.h"

#include <algorithm>
#include <cstring>

namespace sitework {

namespace {

struct SaveTest : test::CareerTest {
    // Makes the slot folders and reads the slots, so it has to come before a test selects one.
    SaveTest() { SaveSlotManager::Init(); }

    /// Saves slot 1 with a note that tells the saves apart.
    void SaveAs(const std::string& note) {
        GameState& profile = SelectNewSlot();
        profile.note = note;
        // Each call after the first also moves the save in place into the next backup: after "A"
        // and "B" the save file holds B and backup 0 holds A.
        SaveFileStore::SaveGame();
    }

    static std::filesystem::path SaveFile() { return SaveSlotPaths::SaveFile(1); }
    // Backups are numbered from 0, and their names are derived from the save file's.
    static std::filesystem::path Backup(int number) {
        return SaveBackups::BackupPath(SaveSlotPaths::BackupFolder(1), SaveFile(), number);
    }

    /// The backups were written in this order, one hour apart.
    static void AgeBackups(std::initializer_list<int> oldestFirst) {
        // Starts far enough back that the hourly steps stay in the past. For {1, 0} backup 1 is
        // dated nine hours ago and backup 0 eight, so backup 0 looks the newer.
        auto time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(10);
        for (int number : oldestFirst) {
            std::filesystem::last_write_time(Backup(number), time += std::chrono::hours(1));
        }
    }

    static void Damage(const std::filesystem::path& path) {
        // Inverts the middle byte and leaves the length as it was, so only a check of the content
        // can notice. The file must not be empty.
        Bytes bytes = ReadFile(path);
        bytes[bytes.size() / 2] ^= 0xFF;
        WriteFileAtomically(path, bytes);
    }

    static std::string SlotNote() {
        // Not a mere look: the refresh may restore a backup, set files aside and log warnings. A
        // slot that starts afresh gives an empty note.
        SaveSlotManager::RefreshSlots();
        return SaveSlotManager::GetSlotGameState(1).note;
    }
};

TEST_F(SaveTest, AFreshInstallHasThreeEmptySlots) {
    // Shows that a refresh makes a slot folder that has gone, not only Init.
    std::filesystem::remove_all(SaveSlotPaths::SlotFolder(2));
    SaveSlotManager::RefreshSlots();
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_TRUE(std::filesystem::is_directory(SaveSlotPaths::BackupFolder(slot)));
    }
    EXPECT_TRUE(SaveSlotManager::AreAllSlotsNew());
    // Slot 0 stands for no selection, and without one there is no current game state to hand out.
    EXPECT_EQ(SaveSlotManager::GetCurrentSlot(), 0);
    EXPECT_THROW(SaveSlotManager::GetCurrentGameState(), std::out_of_range);
}

TEST_F(SaveTest, ASaveHoldsEverySectionAndReadsBack) {
    // The writer is called while the game is saved, so it has to be registered before SaveGame.
    Subscription machines = SaveSectionWriters::Register(SaveSection::Machines, [](DataFileSection& section) {
        for (const std::int32_t id : {11, 12}) {
            MachineSaveState machine;
            machine.id = id;
            section.Add(machine);
        }
    });
    GameState& profile = SelectNewSlot();
    profile.AddMoney(2'500);
    SaveFileStore::SaveGame();

    SaveDocument document;
    ASSERT_TRUE(document.Open(SaveFile()));
    // The version this build writes; it has to be changed here when the format moves on.
    EXPECT_EQ(document.GetVersion(), (FormatVersion{2, 4}));
    EXPECT_EQ(document.Section(SaveSection::Profile).Count(), 1u);
    EXPECT_EQ(document.Section(SaveSection::Ledgers).Count(), 1u);
    EXPECT_EQ(document.Section(SaveSection::Reserved).Count(), 0u);
    // The document is closed before the store opens the same file for itself.
    document.Close();
    const std::vector<MachineSaveState> read =
        SaveFileStore::ReadSectionValues<MachineSaveState>(SaveSection::Machines);
    ASSERT_EQ(read.size(), 2u);
    // Records come back in the order in which the writer added them.
    EXPECT_EQ(read[0].id, 11);
    EXPECT_EQ(read[1].id, 12);

    SaveSlotManager::RefreshSlots();
    EXPECT_FALSE(SaveSlotManager::AreAllSlotsNew());
    EXPECT_EQ(SaveSlotManager::GetSlotGameState(1).slotAtSave, 1);
    SaveSlotManager::SelectSlot(1);
    // A new company starts with 50,000, and 2,500 was added before the save.
    EXPECT_EQ(SaveSlotManager::GetCurrentGameState().GetMoney(), 52'500);
    EXPECT_EQ(SaveSlotManager::GetCurrentGameState().GetData().GetLedgerHistory().size(), 0u)
        << "the ledgers come with the game scene";
    // The section holds one value, a whole list of ledgers, here with just the running one in it.
    EXPECT_EQ(SaveFileStore::ReadSectionValue<std::vector<FinanceLedger>>(SaveSection::Ledgers)->size(), 1u);
}

TEST_F(SaveTest, TheCompanyKeepsTheFinanceClockOfItsLastSaveForItsNextStartInTheSameRun) {
    GameState& profile = SelectNewSlot();
    // Four different numbers, so that two fields swapped on the way would show.
    FinanceClock::SetSource([] { return FinancePeriodReading{12.5f, 7, 30.0f, 600.0f}; });
    SaveFileStore::SaveGame();
    // With the source gone, the values below can only come from what the profile kept when it was
    // saved.
    FinanceClock::SetSource({}); // the game is left
    EXPECT_EQ(profile.GetSavedPeriodElapsed(), 12.5f);
    EXPECT_EQ(profile.GetSavedPeriodCounter(), 7u);
    EXPECT_EQ(profile.GetSavedPeriodLength(), 30.0f);
    EXPECT_EQ(profile.GetSavedPendingLength(), 600.0f);
}

TEST_F(SaveTest, ThePlayTimeOfARunComesBackWithTheSlot) {
    GameState& profile = SelectNewSlot();
    profile.CommitPlayTime(false); // the game scene is ready
    RunSeconds(125);
    // Brings the 125 seconds just run into the profile, so that the save has them.
    profile.UpdatePlayTime();
    SaveFileStore::SaveGame();

    SaveSlotManager::RefreshSlots();
    SaveSlotManager::SelectSlot(1);
    const GameState& read = SaveSlotManager::GetCurrentGameState();
    // The time is held in two places, the slot's summary and the company's statistics, and both
    // must come back.
    EXPECT_NEAR(read.GetTotalPlayTime(), 125.0f, 0.5f) << "the slot's summary";
    EXPECT_NEAR(read.GetData().statistics.totalPlayTime, 125.0f, 0.5f) << "the company page";
}

TEST_F(SaveTest, TheBackupsRunOnceRoundBeforeTheFirstIsWrittenAgain) {
    SaveAs("first");
    EXPECT_EQ(SaveFileStore::GetBackupCounter(), 0) << "the first save has nothing to back up";
    // With the first, 23 saves make 22 backups. They fill backups 0 to 20 and then backup 0 again,
    // which leaves the counter at 22 % 21 = 1.
    for (int save = 0; save < 22; ++save) {
        SaveAs("later");
    }
    EXPECT_EQ(SaveFileStore::GetBackupCounter(), 1);
    EXPECT_EQ(SaveFileStore::ListBackups(1).size(), 21u);
}

TEST_F(SaveTest, ADamagedSaveFallsBackToTheNewestGoodBackupAndKeepsTheRest) {
    SaveAs("A");
    SaveAs("B");
    SaveAs("C");
    // An empty file with the latest date of all the backups, which must be passed over.
    WriteFileAtomically(Backup(2), {});
    // The clock was set back between the saves: the order in which they were written still holds.
    AgeBackups({1, 0});
    // Damages the save and keeps its bytes, since the refresh will move the file away.
    const Bytes damaged = [] {
        Damage(SaveFile());
        return ReadFile(SaveFile());
    }();

    // C is damaged and backup 2 is empty, so B from backup 1 is next. Going by the dates alone
    // would have picked A from backup 0.
    EXPECT_EQ(SlotNote(), "B");
    EXPECT_EQ(SaveSlotManager::GetSlotRecovery(1), SlotRecovery::RestoredFromBackup);
    // The backup is copied, not moved, so it is still there should the restored save be damaged
    // too.
    EXPECT_EQ(ReadFile(SaveFile()), ReadFile(Backup(1)));
    EXPECT_EQ(ReadFile(SaveFile().string() + ".damaged"), damaged) << "the damaged save is set aside whole";
    EXPECT_TRUE(std::filesystem::exists(Backup(0)));
    EXPECT_FALSE(TakeWarnings().empty()) << "the player is told";

    EXPECT_EQ(SlotNote(), "B");
    EXPECT_EQ(SaveSlotManager::GetSlotRecovery(1), SlotRecovery::None) << "the restored save reads as it is";
}

TEST_F(SaveTest, ABackupCounterLostWithThePreferencesGoesOnAfterTheBackupWrittenLast) {
    // Save n backs up save n - 1 into backup (n - 1) % 21: backup 1 holds save 22, backup 2 the oldest, save 2.
    for (int save = 0; save <= 23; ++save) {
        SaveAs(std::to_string(save));
    }
    auto time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(30);
    // Dates the backups in the order they were written: back = 21 gives backup 2, the oldest, back
    // = 20 gives backup 3, and back = 1 gives backup 1, the newest.
    for (int back = SaveBackups::kCount; back >= 1; --back) {
        std::filesystem::last_write_time(Backup((2 - back + SaveBackups::kCount) % SaveBackups::kCount),
                                         time += std::chrono::hours(1));
    }
    // Without the counter, only the dates of the files tell which backup was written last.
    Preferences::DeleteKey(SaveBackups::CounterKey(1));
    Damage(SaveFile());

    EXPECT_EQ(SlotNote(), "22") << "the newest backup takes the damaged save's place";
    EXPECT_FALSE(TakeWarnings().empty());
    // The save in place is the restored 22, so that is what goes into backup 2, and the counter
    // moves on to 3.
    SaveAs("24");
    EXPECT_EQ(SaveFileStore::GetBackupCounter(), 3) << "the next backup wrote over the oldest, backup 2";
    Damage(SaveFile());
    EXPECT_EQ(SlotNote(), "22") << "and is the first to be tried after it";
}

TEST_F(SaveTest, EverySectionIsCheckedBeforeTheSaveIsTaken) {
    Subscription cargo = SaveSectionWriters::Register(SaveSection::CargoPieces, [](DataFileSection& section) {
        CargoRecord piece;
        // A run of 200 equal letters is easy to find again among the raw bytes of the file.
        piece.name = std::string(200, 'm');
        section.Add(piece);
    });
    SaveAs("A");
    SaveAs("B");
    // One flipped bit in a cargo piece's record, far from the profile.
    Bytes bytes = ReadFile(SaveFile());
    const auto record = std::search_n(bytes.begin(), bytes.end(), 200, std::uint8_t{'m'});
    ASSERT_NE(record, bytes.end());
    // Turns one 'm' (0x6D) into an 'i' (0x69). The name is still readable and as long as before,
    // so decoding alone would not notice.
    record[100] ^= 0x04;
    WriteFileAtomically(SaveFile(), bytes);

    EXPECT_EQ(SlotNote(), "A");
    EXPECT_EQ(SaveSlotManager::GetSlotRecovery(1), SlotRecovery::RestoredFromBackup);
    TakeWarnings();
}

TEST_F(SaveTest, ASaveWhoseRecordsDoNotDecodeInItsVersionIsNotTaken) {
    Subscription cargo = SaveSectionWriters::Register(SaveSection::CargoPieces, [](DataFileSection& section) {
        CargoRecord piece;
        piece.name = "BrickPallet";
        piece.materialAmount = 0.5f;
        section.Add(piece);
    });
    SaveAs("A");
    SaveAs("B");
    // The header says 1.0, whose cargo records have no material amount: read so, the record has bytes over, and the
    // game would take up a piece that is not the one saved.
    Bytes bytes = ReadFile(SaveFile());
    const FormatVersion older{1, 0};
    // The header keeps the major version in the four bytes at offset 8 and the minor in the four
    // at offset 12. Nothing else in the file is changed.
    std::memcpy(bytes.data() + 8, &older.major, 4);
    std::memcpy(bytes.data() + 12, &older.minor, 4);
    WriteFileAtomically(SaveFile(), bytes);

    EXPECT_EQ(SlotNote(), "A");
    EXPECT_EQ(SaveSlotManager::GetSlotRecovery(1), SlotRecovery::RestoredFromBackup);
    EXPECT_EQ(ReadFile(SaveFile().string() + ".damaged"), bytes);
    TakeWarnings();
}

TEST_F(SaveTest, ASectionThatPassesItsChecksumsButDoesNotDecodeIsLeftOutAndTheSaveKept) {
    // The four bytes are written as a proper record, so the file itself is whole; they just cannot
    // be read as the string asked for below.
    Subscription store = SaveSectionWriters::Register(
        SaveSection::CargoStore, [](DataFileSection& section) { section.Add(Bytes{0xFF, 0xFF, 0xFF, 0xFF}); });
    SaveAs("edited");
    const Bytes saved = ReadFile(SaveFile());
    // A read of one value answers with nothing and a read of many with an empty list. Neither
    // throws, and each logs one error, which makes the two below.
    EXPECT_EQ(SaveFileStore::ReadSectionValue<std::string>(SaveSection::CargoStore), std::nullopt);
    EXPECT_TRUE(SaveFileStore::ReadSectionValues<std::string>(SaveSection::CargoStore).empty());
    EXPECT_EQ(TakeErrors().size(), 2u);
    const std::filesystem::path kept = SaveFileStore::TakeKeptCopy();
    EXPECT_EQ(kept, SaveFile().string() + ".damaged");
    EXPECT_EQ(ReadFile(kept), saved) << "one copy, of the save as it was read";
    EXPECT_TRUE(SaveFileStore::TakeKeptCopy().empty()) << "the player is told once";
    TakeWarnings();
}

TEST_F(SaveTest, ASaveOfANewerVersionIsKeptAndNotRead) {
    SaveAs("A");
    SaveAs("B");
    // A later minor version, the next major and one far ahead: each is above the 2.4 that is
    // written today.
    for (const FormatVersion newer : {FormatVersion{2, 99}, FormatVersion{3, 0}, FormatVersion{99, 0}}) {
        Bytes bytes = ReadFile(SaveFile());
        std::memcpy(bytes.data() + 8, &newer.major, 4);
        std::memcpy(bytes.data() + 12, &newer.minor, 4);
        WriteFileAtomically(SaveFile(), bytes);
        // Backup 0 holds a good A, yet it is not put in place: the newer save is no damage, and an
        // older company must not take over from it.
        EXPECT_EQ(SlotNote(), "") << newer.major << "." << newer.minor;
        EXPECT_EQ(SaveSlotManager::GetSlotRecovery(1), SlotRecovery::Refused);
        EXPECT_FALSE(std::filesystem::exists(SaveFile()));
        EXPECT_EQ(ReadFile(SaveFile().string() + ".newer"), bytes);
        // Puts the save back under its own name, so that the next round can give it another
        // version.
        std::filesystem::rename(SaveFile().string() + ".newer", SaveFile());
    }
    TakeWarnings();
}

TEST_F(SaveTest, OneBrokenSlotLeavesTheOthersWhole) {
    SaveAs("first");
    // Leaves the slot before the slots are set up anew.
    SaveSlotManager::SelectSlot(0);
    std::filesystem::remove_all(SaveSlotPaths::SlotFolder(2));
    WriteFileAtomically(SaveSlotPaths::SlotFolder(2), AsBytes("a file where a folder should be"));
    // Init gets through although slot 2 cannot be used; the trouble is told by that slot's
    // recovery state alone.
    SaveSlotManager::Init();
    EXPECT_EQ(SaveSlotManager::GetSlotGameState(1).note, "first");
    EXPECT_EQ(SaveSlotManager::GetSlotRecovery(2), SlotRecovery::Unreachable);
    EXPECT_EQ(SaveSlotManager::GetSlotRecovery(3), SlotRecovery::None);
    EXPECT_EQ(ReadFile(SaveSlotPaths::SlotFolder(2)), Bytes(AsBytes("a file where a folder should be").begin(),
                                                            AsBytes("a file where a folder should be").end()));
    TakeErrors();
    TakeWarnings();
}

TEST_F(SaveTest, AMissingSaveIsRestoredFromItsBackups) {
    SaveAs("A");
    SaveAs("B");
    // A save that is gone is treated like a damaged one as long as a backup exists, not as an
    // empty slot.
    std::filesystem::remove(SaveFile());
    EXPECT_EQ(SlotNote(), "A");
    EXPECT_EQ(SaveSlotManager::GetSlotRecovery(1), SlotRecovery::RestoredFromBackup);
    EXPECT_TRUE(std::filesystem::exists(Backup(0)));
    TakeWarnings();
}

TEST_F(SaveTest, AnEmptyOrUnreadableProfileIsDamageToo) {
    // One round with no profile record at all, one with a record too short to be a profile.
    for (const Bytes& payload : {Bytes{}, Bytes{1, 2, 3}}) {
        SaveAs("good");
        // Saved twice, so that a good backup stands behind the save that is about to be broken.
        SaveAs("good");
        SaveDocument broken;
        // The document is well formed and opens without trouble, so the profile is the only thing
        // wrong with it.
        broken.Create(SaveFile());
        if (!payload.empty()) {
            broken.Section(SaveSection::Profile).Add(payload);
        }
        broken.Write();
        EXPECT_EQ(SlotNote(), "good") << payload.size();
        EXPECT_EQ(SaveSlotManager::GetSlotRecovery(1), SlotRecovery::RestoredFromBackup);
        TakeWarnings();
    }
}

TEST_F(SaveTest, WithNoGoodBackupTheSlotStartsAfreshAndKeepsItsFiles) {
    SaveAs("A");
    SaveAs("B");
    Damage(SaveFile());
    // The only backup is spoiled too, which leaves nothing to restore.
    Damage(Backup(0));
    EXPECT_EQ(SlotNote(), "");
    EXPECT_TRUE(SaveSlotManager::GetSlotGameState(1).isNewGame);
    EXPECT_EQ(SaveSlotManager::GetSlotRecovery(1), SlotRecovery::Lost);
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(SaveFile().string() + ".damaged"));
    // Even a backup that could not be read stays on disk, next to the save set aside.
    EXPECT_TRUE(std::filesystem::exists(Backup(0)));
    TakeWarnings();
}

TEST_F(SaveTest, OfferedBytesReplaceASaveOnlyWhenTheyAreOne) {
    SaveAs("kept");
    const Bytes before = ReadFile(SaveFile());
    // Offered bytes are checked before anything is written, so a refusal leaves the slot's save as
    // it was.
    EXPECT_FALSE(SaveFileStore::WriteSlotFileBytes(Bytes{}, 1));
    EXPECT_FALSE(SaveFileStore::WriteSlotFileBytes(AsBytes("not a save at all, not at all"), 1));
    EXPECT_EQ(ReadFile(SaveFile()), before);
    TakeWarnings();

    // The bytes of one slot are accepted by another and stored unchanged.
    EXPECT_TRUE(SaveFileStore::WriteSlotFileBytes(before, 2));
    EXPECT_EQ(SaveFileStore::ReadSlotFileBytes(2), before);
    EXPECT_EQ(SaveFileStore::ReadDocumentBytes(before), SaveFileStore::ReadSlotTimestamp(2));
    EXPECT_GT(SaveFileStore::ReadSlotTimestamp(2), DateTime());
    // A slot without a save answers with the default time, which sorts before any real save.
    EXPECT_EQ(SaveFileStore::ReadSlotTimestamp(3), DateTime());
}

TEST_F(SaveTest, ASaveReplacedByOfferedBytesIsKeptAmongTheBackups) {
    SaveAs("offered");
    const Bytes offered = ReadFile(SaveFile());
    SaveAs("played on");
    const Bytes playedOn = ReadFile(SaveFile());
    // One backup so far: "offered", moved there when "played on" was saved.
    const std::size_t backupsBefore = SaveFileStore::ListBackups(1).size();

    ASSERT_TRUE(SaveFileStore::WriteSlotFileBytes(offered, 1));
    EXPECT_EQ(ReadFile(SaveFile()), offered);
    const std::vector<BackupEntry> backups = SaveFileStore::ListBackups(1);
    ASSERT_EQ(backups.size(), backupsBefore + 1);
    // The list runs from the oldest backup to the newest, so the replaced save is its last entry.
    EXPECT_EQ(ReadFile(backups.back().path), playedOn) << "the company that was replaced can be restored";
}

/// The texts in the player's language.
struct FileFailureTextTest : test::EngineTest {
    // The reasons are looked up among the loaded texts, and the checks compare their wording.
    FileFailureTextTest() { LocalizationManager::LoadTexts(true); }
};

TEST_F(FileFailureTextTest, TellsWhatTheSystemAnsweredInThePlayersWords) {
    struct Case {
        std::error_code code;
        FileFailure kind;
    };
    // EDQUOT, a used-up quota, has no std::errc name and is built from its number. A file where a
    // folder should be counts as a refused folder, while the reverse and an empty code fall under
    // Other.
    const Case cases[] = {
        {std::make_error_code(std::errc::no_space_on_device), FileFailure::DiskFull},
        {{EDQUOT, std::generic_category()}, FileFailure::DiskFull},
        {std::make_error_code(std::errc::permission_denied), FileFailure::FolderRefused},
        {std::make_error_code(std::errc::read_only_file_system), FileFailure::FolderRefused},
        {std::make_error_code(std::errc::not_a_directory), FileFailure::FolderRefused},
        {std::make_error_code(std::errc::device_or_resource_busy), FileFailure::InUse},
        {std::make_error_code(std::errc::io_error), FileFailure::Other},
        {std::make_error_code(std::errc::is_a_directory), FileFailure::Other},
        {{}, FileFailure::Other},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(ClassifyFileFailure(each.code), each.kind) << each.code.message();
    }
    // The answer is read from each kind of failure that carries one, and a failure with none is told as any other.
    const std::filesystem::filesystem_error refused("x", std::make_error_code(std::errc::read_only_file_system));
    EXPECT_EQ(FileFailureCode(refused), std::errc::read_only_file_system);
    EXPECT_EQ(FileFailureReason(FormatError("there is no version 9.0")), "a file could not be written");
}

TEST_F(FileFailureTextTest, AWriteToAFullDiskIsToldAsAFullDisk) {
    // The system's full device answers every write with a full disk.
    if (!std::filesystem::exists("/dev/full")) {
        // The device is not found on every platform, so the test is skipped there rather than
        // failed.
        GTEST_SKIP() << "no full device here";
    }
    try {
        WriteFileToDisk("/dev/full", AsBytes("a company"));
        FAIL() << "the write cannot succeed";
    } catch (const IoError& error) {
        // The player gets the plain reason without a path; the path stays in the exception's own
        // text.
        EXPECT_EQ(FileFailureReason(error), "the disk is full");
        EXPECT_NE(std::string(error.what()).find("/dev/full"), std::string::npos) << "the log keeps the detail";
    }
}

/// A company in slot 1, told in the player's language.
struct FailedSaveTest : test::CompanyTest {};

TEST_F(FailedSaveTest, SaysWhyInThePlayersWordsAndLeavesThePreviousSave) {
    // A good save to begin with, which the failed one must leave byte for byte as it is.
    SaveFileStore::SaveGame();
    const std::filesystem::path saveFile = SaveSlotPaths::SaveFile(1);
    const Bytes before = ReadFile(saveFile);
    // Something in the way of the new file.
    std::filesystem::create_directories(saveFile.string() + ".next/blocked");
    // A folder now has the name under which the new save is first written, so the attempt fails
    // before the old save is touched. TrySaveGame gives the failure back in its result instead of
    // throwing.
    const SaveResult result = SaveFileStore::TrySaveGame();
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.message, "a file could not be written");
    EXPECT_EQ(ReadFile(saveFile), before);
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(saveFile.string() + ".next"), std::string::npos) << "the log names the file";
}

// Not based on SaveTest, whose constructor calls Init and would make the folder before the test
// could block it.
struct UnwritableFolderTest : test::CareerTest {};

TEST_F(UnwritableFolderTest, SaysWhichFolderCannotHoldTheSaves) {
    // Blocks the folder above all the slots. One blocked slot only becomes unreachable, but here
    // Init has nowhere to go and throws.
    WriteFileAtomically(PlayerFolder(), AsBytes("a file where the folder should be"));
    try {
        SaveSlotManager::Init();
        FAIL() << "the folder cannot be made";
    } catch (const IoError& error) {
        EXPECT_NE(std::string(error.what()).find("cannot be made"), std::string::npos) << error.what();
    }
}

} // namespace

} // namespace sitework
