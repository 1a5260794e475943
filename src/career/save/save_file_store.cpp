// Reads and writes the save files of the slots: the profiles with recovery from backups, the sections that the managers
// restore, the raw files for the cloud copy, and the save of the running game.
#include "career/save/save_file_store.h"

#include "career/finance/finance_ledger.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/config/app_config.h"
#include "data/save/file_failure_text.h"
#include "data/save/save_generation.h"
#include "data/save/save_section_checks.h"
#include "data/save/save_section_writers.h"
#include "data/save/save_slot_paths.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "foundation/io/memory_stream.h"
#include "foundation/io/whole_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <ranges>

namespace sitework {

namespace {

EngineStatic<SaveFileStoreEvents> events;

/// The sections that the managers write, in the order in which they are filled.
constexpr std::array kManagerSections{
    SaveSection::Machines, SaveSection::CargoPieces, SaveSection::CargoStore,   SaveSection::JobSites,
    SaveSection::Missions, SaveSection::Locations,   SaveSection::Collectibles, SaveSection::Achievements,
};

/// What a file offered as a save turned out to be.
enum class SaveCheck { Good, Damaged, Newer };

struct CheckedSave {
    SaveCheck check = SaveCheck::Damaged;
    std::optional<GameState> profile;
};

/// A save is good only when the whole of it is: every value of every section matches its checksum, the tables account
/// for every byte, and every section decodes whole (`SaveSectionChecks`), before any of it reaches the game. The reason
/// for anything less is logged.
CheckedSave CheckBytes(ByteSpan bytes, const std::string& what) {
    SaveDocument document;
    try {
        document.Load(std::make_shared<MemoryStream>(Bytes(bytes.begin(), bytes.end())));
        const FormatVersion version = document.GetVersion();
        if (version > SaveDocument::kVersion) {
            Log::Warning("{} was written by a newer version of the game ({}.{}); this one reads up to {}.{}", what,
                         version.major, version.minor, SaveDocument::kVersion.major, SaveDocument::kVersion.minor);
            return {SaveCheck::Newer, std::nullopt};
        }
        if (version.major < 0 || version.minor < 0) {
            throw FormatError(fmt::format("there is no version {}.{}", version.major, version.minor));
        }
        document.CheckValues();
        std::optional<GameState> profile = document.Section(SaveSection::Profile).FirstValue<GameState>();
        if (!profile) {
            Log::Warning("{} holds no profile", what);
            return {};
        }
        // Every other section decodes whole as well, in the layout of the file's version.
        SaveSectionChecks::CheckAll(document);
        return {SaveCheck::Good, std::move(profile)};
    } catch (const std::exception& error) {
        // Whatever stops a part from being read makes the file unusable as a save.
        Log::Warning("{} is damaged: {}", what, error.what());
    }
    return {};
}

std::optional<GameState> DecodeBytes(ByteSpan bytes, const std::string& what) {
    CheckedSave checked = CheckBytes(bytes, what);
    return checked.check == SaveCheck::Good ? std::move(checked.profile) : std::nullopt;
}

/// Moves a file that cannot serve as the slot's save out of its way under a name of its own, beside it, so that no
/// later save or restore writes over it. Gives the new path, or an empty one when the file could not be moved.
std::filesystem::path SetAside(const std::filesystem::path& path, std::string_view why) {
    for (int number = 1; number < 1000; ++number) {
        std::filesystem::path aside = path;
        aside += number == 1 ? fmt::format(".{}", why) : fmt::format(".{}{}", why, number);
        std::error_code error;
        if (std::filesystem::exists(aside, error) || error) {
            continue;
        }
        std::filesystem::rename(path, aside, error);
        if (error) {
            Log::Error("{} cannot be set aside: {}", path.string(), error.message());
            return {};
        }
        Log::Warning("{} is kept as {}", path.string(), aside.string());
        return aside;
    }
    return {};
}

/// The backup's save and its ground written into the slot as one set. Throws when the set cannot be written; the
/// slot then keeps what it had.
void WriteBackupSet(int slot, const std::filesystem::path& backup, ByteSpan bytes) {
    SaveGeneration restored(SaveSlotPaths::SlotFolder(slot));
    restored.Write(SaveSlotPaths::SaveFile(slot), bytes);
    const std::filesystem::path ground = SaveBackups::GroundFolder(backup);
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(ground, error)) {
        restored.Write(SaveSlotPaths::SlotFolder(slot) / file.path().filename(), ReadFile(file.path()));
    }
    restored.Commit();
}

/// The backup's save and its ground written back into the slot, as one set; a failure is logged and the slot keeps
/// what it had.
void PutBackInSlot(int slot, const BackupEntry& backup, ByteSpan bytes) {
    try {
        WriteBackupSet(slot, backup.path, bytes);
    } catch (const std::exception& error) {
        Log::Error("The save of slot {} cannot be restored: {}", slot, error.what());
    }
}

/// The newest good backup, by the order in which they were written, takes the place of a save that is `lost` (missing
/// or damaged); none when no backup is good.
std::optional<GameState> RestoreNewestBackup(int slot, std::string_view lost) {
    const std::filesystem::path saveFile = SaveSlotPaths::SaveFile(slot);
    for (const BackupEntry& backup : SaveBackups::ListNewestFirst(slot, SaveSlotPaths::BackupFolder(slot), saveFile)) {
        Bytes bytes;
        try {
            bytes = ReadFile(backup.path);
        } catch (const std::exception& error) {
            Log::Warning("Backup {} cannot be read: {}", backup.path.string(), error.what());
            continue;
        }
        std::optional<GameState> profile = DecodeBytes(bytes, fmt::format("Backup {}", backup.path.string()));
        if (!profile) {
            continue;
        }
        Log::Warning("The save of slot {} was {}; it is restored from the backup of {}", slot, lost,
                     backup.time.ToString());
        PutBackInSlot(slot, backup, bytes);
        return profile;
    }
    return std::nullopt;
}

void Report(SlotRecovery* recovery, SlotRecovery value) {
    if (recovery) {
        *recovery = value;
    }
}

} // namespace

GameState SaveFileStore::ReadSlotGameState(int slot, SlotRecovery* recovery) {
    Report(recovery, SlotRecovery::None);
    // A save cut short is finished or dropped first, so that the slot reads as one set.
    SaveGeneration::Recover(SaveSlotPaths::SlotFolder(slot));
    const std::filesystem::path saveFile = SaveSlotPaths::SaveFile(slot);
    std::error_code statusError;
    const std::filesystem::file_status status = std::filesystem::status(saveFile, statusError);
    if (statusError && statusError != std::errc::no_such_file_or_directory) {
        // A slot folder that is a file, or one that may not be looked into: the other slots read all the same.
        Log::Error("The save of slot {} cannot be reached: {}", slot, statusError.message());
        Report(recovery, SlotRecovery::Unreachable);
        return GameState(true);
    }
    const bool exists = std::filesystem::exists(status);
    if (exists) {
        const std::string what = fmt::format("The save of slot {}", slot);
        Bytes bytes;
        bool read = false;
        try {
            bytes = ReadFile(saveFile);
            read = true;
        } catch (const std::exception& error) {
            Log::Warning("{} cannot be read: {}", what, error.what());
        }
        CheckedSave checked = read ? CheckBytes(bytes, what) : CheckedSave{};
        if (checked.check == SaveCheck::Good) {
            return std::move(*checked.profile);
        }
        // Kept whole under another name, so that neither a restore nor the next save writes over it.
        if (SetAside(saveFile, checked.check == SaveCheck::Newer ? "newer" : "damaged").empty()) {
            Report(recovery, SlotRecovery::Unreachable);
            return GameState(true);
        }
        if (checked.check == SaveCheck::Newer) {
            Report(recovery, SlotRecovery::Refused);
            return GameState(true);
        }
    }

    if (std::optional<GameState> restored = RestoreNewestBackup(slot, exists ? "damaged" : "missing")) {
        Report(recovery, SlotRecovery::RestoredFromBackup);
        return std::move(*restored);
    }

    if (!exists) {
        try {
            SaveSlotPaths::EnsureSlotFolder(slot);
        } catch (const std::exception& error) {
            Log::Error("{}", error.what());
            Report(recovery, SlotRecovery::Unreachable);
        }
        return GameState(true);
    }
    Log::Error("The save of slot {} is damaged and no backup is good; the slot starts a new company, and its files "
               "are kept in {}",
               slot, SaveSlotPaths::SlotFolder(slot).string());
    Report(recovery, SlotRecovery::Lost);
    return GameState(true);
}

GameState SaveFileStore::ReadCurrentSlotGameState(SlotRecovery* recovery) {
    return ReadSlotGameState(SaveSlotManager::GetCurrentSlot(), recovery);
}

std::vector<GameState> SaveFileStore::ReadAllSlotGameStates(std::vector<SlotRecovery>* recoveries) {
    std::vector<GameState> profiles;
    for (int slot = 1; slot <= SaveSlotManager::kSlotCount; ++slot) {
        SlotRecovery recovery = SlotRecovery::None;
        profiles.push_back(ReadSlotGameState(slot, &recovery));
        if (recoveries) {
            recoveries->push_back(recovery);
        }
    }
    return profiles;
}

namespace {

EngineStatic<std::filesystem::path> keptCopy;

} // namespace

void SaveFileStore::NoteUnreadableSection(SaveSection section, const std::exception& error) {
    const int slot = SaveSlotManager::GetCurrentSlot();
    Log::Error("Section {} of the save of slot {} could not be read and is left out: {}", static_cast<int>(section),
               slot, error.what());
    if (!keptCopy->empty() || slot == 0) {
        return;
    }
    const std::filesystem::path save = SaveSlotPaths::SaveFile(slot);
    for (int number = 1; number < 1000; ++number) {
        std::filesystem::path copy = save;
        copy += number == 1 ? std::string(".damaged") : fmt::format(".damaged{}", number);
        std::error_code exists;
        if (std::filesystem::exists(copy, exists) || exists) {
            continue;
        }
        try {
            WriteFileAtomically(copy, ReadFile(save));
            *keptCopy = copy;
            Log::Warning("The save of slot {} is kept as {}", slot, copy.string());
        } catch (const std::exception& failure) {
            Log::Error("The save of slot {} could not be kept: {}", slot, failure.what());
        }
        return;
    }
}

std::filesystem::path SaveFileStore::TakeKeptCopy() {
    return std::exchange(*keptCopy, {});
}

bool SaveFileStore::OpenCurrent(SaveDocument& document) {
    const std::filesystem::path path = SaveSlotManager::GetCurrentSaveFilePath();
    return !path.empty() && std::filesystem::is_regular_file(path) && document.Open(path);
}

DateTime SaveFileStore::ReadSlotTimestamp(int slot) {
    const std::filesystem::path path = SaveSlotPaths::SaveFile(slot);
    SaveDocument document;
    try {
        if (std::filesystem::is_regular_file(path) && document.Open(path)) {
            return document.GetTimestamp();
        }
    } catch (const FormatError& error) {
        Log::Warning("The save of slot {} is damaged: {}", slot, error.what());
    }
    return {};
}

DateTime SaveFileStore::ReadDocumentBytes(ByteSpan bytes) {
    if (bytes.empty()) {
        return {};
    }
    SaveDocument document;
    try {
        document.Load(std::make_shared<MemoryStream>(Bytes(bytes.begin(), bytes.end())));
        if (document.Section(SaveSection::Profile).Count() == 0) {
            return {};
        }
        return document.GetTimestamp();
    } catch (const FormatError& error) {
        Log::Warning("A save given as bytes is damaged: {}", error.what());
    }
    return {};
}

bool SaveFileStore::IsWholeSave(ByteSpan bytes, std::string_view what) {
    return !bytes.empty() && DecodeBytes(bytes, std::string(what)).has_value();
}

Bytes SaveFileStore::ReadSlotFileBytes(int slot) {
    const std::filesystem::path path = SaveSlotPaths::SaveFile(slot);
    return std::filesystem::is_regular_file(path) ? ReadFile(path) : Bytes{};
}

bool SaveFileStore::WriteSlotFileBytes(ByteSpan bytes, int slot) {
    if (bytes.empty()) {
        Log::Warning("No bytes to write as the save of slot {}; it stays as it was", slot);
        return false;
    }
    if (!DecodeBytes(bytes, fmt::format("The save offered for slot {}", slot))) {
        return false;
    }
    SaveSlotPaths::EnsureSlotFolder(slot);
    // The company that the bytes replace stays among the slot's backups, whatever the clocks that dated the two said.
    try {
        SaveBackups::WriteBackup(slot, SaveSlotPaths::SaveFile(slot), SaveSlotPaths::BackupFolder(slot));
    } catch (const std::exception& error) {
        Log::Warning("The save of slot {} cannot be backed up, so it stays as it was: {}", slot, error.what());
        return false;
    }
    WriteFileAtomically(SaveSlotPaths::SaveFile(slot), bytes);
    return true;
}

bool SaveFileStore::RestoreBackup(int slot, const std::filesystem::path& backup) {
    try {
        if (!std::filesystem::is_regular_file(backup)) {
            return false;
        }
        const Bytes bytes = ReadFile(backup);
        if (bytes.empty() || !DecodeBytes(bytes, fmt::format("Backup {}", backup.string()))) {
            return false;
        }
        SaveSlotPaths::EnsureSlotFolder(slot);
        const std::filesystem::path folder = SaveSlotPaths::SlotFolder(slot);
        const std::filesystem::path saveFile = SaveSlotPaths::SaveFile(slot);
        const std::filesystem::path ground = SaveBackups::GroundFolder(backup);
        const std::vector<std::filesystem::path> before = SaveBackups::GroundFiles(folder, saveFile);
        WriteBackupSet(slot, backup, bytes);
        // A tile dug or a bed filled only after the backup was written would otherwise come back into its company.
        for (const std::filesystem::path& file : before) {
            if (std::error_code error; !std::filesystem::exists(ground / file.filename(), error)) {
                std::filesystem::remove(file, error);
            }
        }
        return true;
    } catch (const std::exception& error) {
        Log::Warning("slot {}: the backup {} could not be restored: {}", slot, backup.string(), error.what());
        return false;
    }
}

void SaveFileStore::SaveGame() {
    const int slot = SaveSlotManager::GetCurrentSlot();
    GameState& profile = SaveSlotManager::GetCurrentGameState();
    const std::filesystem::path path = SaveSlotManager::GetCurrentSaveFilePath();

    try {
        SaveBackups::WriteBackup(slot, path, SaveSlotPaths::BackupFolder(slot));
    } catch (const std::exception& error) {
        Log::Error("The previous save could not be backed up: {}", error.what());
    }

    profile.CommitPlayTime(true);
    // The save, its beds and its ground are one set: all of them are in place, or none.
    SaveGeneration generation(SaveSlotPaths::SlotFolder(slot));
    SaveDocument document;
    document.Create(path);
    GameStateData& data = profile.GetData();
    events->copyEnvironment.Raise(data);
    profile.PrepareWrite(slot);
    document.Section(SaveSection::Profile).Add(profile);
    data.StoreRunningLedger();
    document.Section(SaveSection::Ledgers).Add(data.GetLedgerHistory());
    for (SaveSection section : kManagerSections) {
        SaveSectionWriters::Write(section, document.Section(section));
    }
    generation.Write(path, document.ToBytes());
    profile.SetSaveVersion(document.GetVersion());
    document.Close();
    events->written.Raise();
    generation.Commit();

    if (AppConfig::IsDebugMenuEnabled()) {
        bool same = false;
        const std::optional<GameState> written = DecodeBytes(ReadFile(path), "The save just written");
        if (written && written->Equals(profile)) {
            same = true;
        } else {
            Log::Error("The save just written does not read back as the profile that was saved");
        }
        events->checked.Raise(same);
    }
    Log::Info("Slot {} saved to {}", slot, path.string());
}

SaveResult SaveFileStore::TrySaveGame() {
    try {
        SaveGame();
        return {true, {}};
    } catch (const std::exception& error) {
        Log::Error("The game could not be saved: {}", error.what());
        return {false, FileFailureReason(error)};
    }
}

int SaveFileStore::GetBackupCounter() {
    return SaveBackups::GetCounter(SaveSlotManager::GetCurrentSlot());
}

std::vector<BackupEntry> SaveFileStore::ListBackups(int slot) {
    const std::filesystem::path folder = SaveSlotPaths::BackupFolder(slot);
    const std::filesystem::path saveFile = SaveSlotPaths::SaveFile(slot);
    // Listed by their times, which drops the empty ones, and then put in the order in which they were written: with
    // the clock set back between two saves, the later one still comes after the earlier.
    SaveBackups::List(folder, saveFile);
    std::vector<BackupEntry> entries = SaveBackups::ListNewestFirst(slot, folder, saveFile);
    std::ranges::reverse(entries);
    return entries;
}

SaveFileStoreEvents& SaveFileStore::Events() {
    return *events;
}

} // namespace sitework
