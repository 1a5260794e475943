/// The rotating copies of a slot's save file, written before each save and used when the save cannot be read.
#pragma once

#include "engine_api/system/date_time.h"

#include <filesystem>
#include <vector>

namespace sitework {

struct BackupEntry {
    std::filesystem::path path;
    /// Last written.
    DateTime time;

    /// The earlier first.
    static bool CompareByTime(const BackupEntry& a, const BackupEntry& b) { return a.time < b.time; }
};

/// Backup n of a slot lies in its backup folder under the save file's name and n. The number of the next one is kept
/// per slot in the preferences, so it outlasts a reset of the slot.
class SaveBackups {
public:
    static constexpr int kCount = 21;

    static std::filesystem::path BackupPath(const std::filesystem::path& backupFolder,
                                            const std::filesystem::path& saveFile, int number);

    static std::string CounterKey(int slot);
    /// 0 to 20. When none is stored (the preferences were lost), the number after the slot's backup file written
    /// last, or 0 when there is none.
    static int GetCounter(int slot);
    static void SetCounter(int slot, int counter);
    /// The next number, back to 0 after 20, written to the disk at once.
    static void AdvanceCounter(int slot);

    /// Copies the save file over the backup of the slot's counter, then advances it. The ground that goes with the
    /// save (the other files of its folder: beds and tiles) is copied first into the backup's ground folder, so that
    /// a backup whose save is there has its whole set. A missing save file writes nothing; a failed copy throws an
    /// `IoError` and leaves the counter.
    static void WriteBackup(int slot, const std::filesystem::path& saveFile, const std::filesystem::path& backupFolder);

    /// Where the ground of a backup lies: beside it, under its name and `.ground`.
    static std::filesystem::path GroundFolder(const std::filesystem::path& backup);
    /// The files of a slot folder that belong to its save besides the save itself: none of the save's own names,
    /// of a save in the making or of the backups.
    static std::vector<std::filesystem::path> GroundFiles(const std::filesystem::path& slotFolder,
                                                          const std::filesystem::path& saveFile);

    /// The backups that hold anything, oldest first. Empty files are removed; an error is logged and ends the list.
    static std::vector<BackupEntry> List(const std::filesystem::path& backupFolder,
                                         const std::filesystem::path& saveFile);
    /// The backups that hold anything, the last written first by the slot's counter, which a clock set back or a
    /// copied folder does not upset. Nothing is removed.
    static std::vector<BackupEntry> ListNewestFirst(int slot, const std::filesystem::path& backupFolder,
                                                    const std::filesystem::path& saveFile);
};

} // namespace sitework
