#include "career/save/save_file_store.h"

#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/config/app_config.h"
#include "data/save/save_section_writers.h"
#include "data/save/save_slot_paths.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "foundation/io/memory_stream.h"
#include "foundation/io/whole_file.h"

#include <fmt/format.h>

#include <ranges>

namespace sitework {

namespace {

EngineStatic<SaveFileStoreEvents> events;

/// The sections that the managers write, in the order in which they are filled.
constexpr std::array kManagerSections{
    SaveSection::Machines, SaveSection::CargoPieces, SaveSection::CargoStore,   SaveSection::JobSites,
    SaveSection::Missions, SaveSection::Locations,   SaveSection::Collectibles, SaveSection::Achievements,
};

/// A profile read from a whole document; none, with the reason logged, when it is not a save that holds one.
std::optional<GameState> DecodeProfile(SaveDocument& document, const std::string& what) {
    try {
        std::optional<GameState> profile = document.Section(SaveSection::Profile).FirstValue<GameState>();
        if (!profile) {
            Log::Warning("{} holds no profile", what);
        }
        return profile;
    } catch (const std::exception& error) {
        // Whatever stops the profile from being read makes the file unusable as a save.
        Log::Warning("{} is damaged: {}", what, error.what());
    }
    return std::nullopt;
}

std::optional<GameState> DecodeBytes(ByteSpan bytes, const std::string& what) {
    SaveDocument document;
    try {
        document.Load(std::make_shared<MemoryStream>(Bytes(bytes.begin(), bytes.end())));
    } catch (const std::exception& error) {
        Log::Warning("{} is damaged: {}", what, error.what());
        return std::nullopt;
    }
    return DecodeProfile(document, what);
}

std::optional<GameState> DecodeFile(const std::filesystem::path& path, const std::string& what) {
    try {
        return DecodeBytes(ReadFile(path), what);
    } catch (const IoError& error) {
        Log::Warning("{} cannot be read: {}", what, error.what());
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
    const std::filesystem::path saveFile = SaveSlotPaths::SaveFile(slot);
    const bool exists = std::filesystem::is_regular_file(saveFile);
    if (exists) {
        if (std::optional<GameState> profile = DecodeFile(saveFile, fmt::format("The save of slot {}", slot))) {
            return std::move(*profile);
        }
    }

    // Missing or damaged: the newest backup that reads takes the save's place, by a whole-file replacement.
    const std::vector<BackupEntry> backups = ListBackups(slot);
    for (const BackupEntry& backup : std::views::reverse(backups)) {
        Bytes bytes;
        try {
            bytes = ReadFile(backup.path);
        } catch (const IoError& error) {
            Log::Warning("Backup {} cannot be read: {}", backup.path.string(), error.what());
            continue;
        }
        std::optional<GameState> profile = DecodeBytes(bytes, fmt::format("Backup {}", backup.path.string()));
        if (!profile) {
            continue;
        }
        Log::Warning("The save of slot {} was {}; it is restored from the backup of {}", slot,
                     exists ? "damaged" : "missing", backup.time.ToString());
        try {
            WriteFileAtomically(saveFile, bytes);
        } catch (const IoError& error) {
            Log::Error("The save of slot {} cannot be restored: {}", slot, error.what());
        }
        Report(recovery, SlotRecovery::RestoredFromBackup);
        return std::move(*profile);
    }

    if (!exists) {
        try {
            SaveSlotPaths::EnsureSlotFolder(slot);
        } catch (const IoError& error) {
            Log::Error("{}", error.what());
        }
        return GameState(true);
    }
    Log::Error("The save of slot {} is damaged and no backup can be read; the slot starts a new company, and its "
               "files are kept in {}",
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
    WriteFileAtomically(SaveSlotPaths::SaveFile(slot), bytes);
    return true;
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
    document.Write();
    profile.SetSaveVersion(document.GetVersion());
    document.Close();
    events->written.Raise();

    if (AppConfig::IsDebugMenuEnabled()) {
        bool same = false;
        const std::optional<GameState> written = DecodeFile(path, "The save just written");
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
        std::string message = fmt::format("The game could not be saved: {}", error.what());
        Log::Error("{}", message);
        return {false, std::move(message)};
    }
}

int SaveFileStore::GetBackupCounter() {
    return SaveBackups::GetCounter(SaveSlotManager::GetCurrentSlot());
}

std::string SaveFileStore::GetBackupCounterKey() {
    return SaveBackups::CounterKey(SaveSlotManager::GetCurrentSlot());
}

void SaveFileStore::SetBackupCounter(int counter) {
    SaveBackups::SetCounter(SaveSlotManager::GetCurrentSlot(), counter);
}

void SaveFileStore::AdvanceBackupCounter() {
    SaveBackups::AdvanceCounter(SaveSlotManager::GetCurrentSlot());
}

std::vector<BackupEntry> SaveFileStore::ListBackups(int slot) {
    return SaveBackups::List(SaveSlotPaths::BackupFolder(slot), SaveSlotPaths::SaveFile(slot));
}

SaveFileStoreEvents& SaveFileStore::Events() {
    return *events;
}

} // namespace sitework
