// The rotating copies of a slot's save file, written before each save and used when the save cannot be read.
#include "data/save/save_backups.h"

#include "data/save/save_slot_paths.h"
#include "engine_api/system/log.h"
#include "engine_api/system/preferences.h"
#include "foundation/io/whole_file.h"

#include <fmt/format.h>

#include <algorithm>

namespace sitework {

std::filesystem::path SaveBackups::BackupPath(const std::filesystem::path& backupFolder,
                                              const std::filesystem::path& saveFile, int number) {
    return backupFolder / fmt::format("{}.backup{}", saveFile.filename().string(), number);
}

std::string SaveBackups::CounterKey(int slot) {
    return fmt::format("save.slot{}.nextBackup", slot);
}

namespace {

/// The number after the backup of the slot that was written last, by the times of the files; 0 when it has none.
int CounterFromFiles(int slot) {
    const std::filesystem::path folder = SaveSlotPaths::BackupFolder(slot);
    const std::filesystem::path saveFile = SaveSlotPaths::SaveFile(slot);
    int newest = -1;
    std::filesystem::file_time_type newestTime;
    for (int number = 0; number < SaveBackups::kCount; ++number) {
        std::error_code error;
        const auto written = std::filesystem::last_write_time(SaveBackups::BackupPath(folder, saveFile, number), error);
        if (!error && (newest < 0 || written > newestTime)) {
            newest = number;
            newestTime = written;
        }
    }
    if (newest < 0) {
        return 0;
    }
    Log::Warning("The backup counter of slot {} was missing; the backups go on after backup {}, the last written", slot,
                 newest);
    return (newest + 1) % SaveBackups::kCount;
}

} // namespace

int SaveBackups::GetCounter(int slot) {
    const std::string key = CounterKey(slot);
    const int counter = Preferences::GetInt(key, -1);
    if (counter < 0 || counter >= kCount) {
        // Lost with the preferences, or changed by hand: the rotation goes on after the backup written last, so that
        // the newest backup is still tried first and the next one writes over the oldest.
        const int recounted = CounterFromFiles(slot);
        Preferences::SetInt(key, recounted);
        return recounted;
    }
    return counter;
}

void SaveBackups::SetCounter(int slot, int counter) {
    Preferences::SetInt(CounterKey(slot), counter);
}

void SaveBackups::AdvanceCounter(int slot) {
    const int counter = GetCounter(slot);
    SetCounter(slot, counter < kCount - 1 ? counter + 1 : 0);
    // On the disk with the backup that it counts, so that a game killed before the end of its frame does not order
    // the backups one behind.
    Preferences::Save();
}

void SaveBackups::WriteBackup(int slot, const std::filesystem::path& saveFile,
                              const std::filesystem::path& backupFolder) {
    if (std::error_code meansNo; !std::filesystem::is_regular_file(saveFile, meansNo)) {
        return;
    }
    const std::filesystem::path backup = BackupPath(backupFolder, saveFile, GetCounter(slot));
    // The backup counts only once its save is there, which is written last.
    std::error_code error;
    std::filesystem::remove(backup, error);
    const std::filesystem::path ground = GroundFolder(backup);
    std::filesystem::remove_all(ground, error);
    const std::vector<std::filesystem::path> files = GroundFiles(saveFile.parent_path(), saveFile);
    // The ground counts only once the backup's save is there, so its files are written in place and the folder's
    // entries flushed once, before the save.
    for (const std::filesystem::path& file : files) {
        WriteFileToDisk(ground / file.filename(), ReadFile(file));
    }
    if (!files.empty()) {
        FlushFolder(ground);
    }
    WriteFileAtomically(backup, ReadFile(saveFile));
    AdvanceCounter(slot);
}

std::filesystem::path SaveBackups::GroundFolder(const std::filesystem::path& backup) {
    std::filesystem::path folder = backup;
    folder += ".ground";
    return folder;
}

std::vector<std::filesystem::path> SaveBackups::GroundFiles(const std::filesystem::path& slotFolder,
                                                            const std::filesystem::path& saveFile) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    const std::string saveName = saveFile.filename().string();
    for (const auto& entry : std::filesystem::directory_iterator(slotFolder, error)) {
        const std::string name = entry.path().filename().string();
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file(error) || name.starts_with(saveName) || name.starts_with("generation.") ||
            extension == ".next" || extension == ".new") {
            continue;
        }
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<BackupEntry> SaveBackups::List(const std::filesystem::path& backupFolder,
                                           const std::filesystem::path& saveFile) {
    std::vector<BackupEntry> entries;
    try {
        for (int number = 0; number < kCount; ++number) {
            const std::filesystem::path path = BackupPath(backupFolder, saveFile, number);
            if (!std::filesystem::is_regular_file(path)) {
                continue;
            }
            if (std::filesystem::file_size(path) == 0) {
                std::filesystem::remove(path);
                continue;
            }
            entries.push_back({path, DateTime::FromFileTime(std::filesystem::last_write_time(path))});
        }
    } catch (const std::exception& error) {
        Log::Error("The backups in {} could not all be listed: {}", backupFolder.string(), error.what());
    }
    std::stable_sort(entries.begin(), entries.end(), BackupEntry::CompareByTime);
    return entries;
}

std::vector<BackupEntry> SaveBackups::ListNewestFirst(int slot, const std::filesystem::path& backupFolder,
                                                      const std::filesystem::path& saveFile) {
    std::vector<BackupEntry> entries;
    const int next = GetCounter(slot);
    for (int back = 1; back <= kCount; ++back) {
        const std::filesystem::path path = BackupPath(backupFolder, saveFile, (next - back + kCount) % kCount);
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) == 0 || error) {
            continue;
        }
        const auto written = std::filesystem::last_write_time(path, error);
        entries.push_back({path, error ? DateTime() : DateTime::FromFileTime(written)});
    }
    return entries;
}

} // namespace sitework
