/// Where the three save slots keep their files.
#pragma once

#include <filesystem>

namespace sitework {

/// A slot is 1 to 3. Under the player's folder: saves/slot1/career1.sav, with the backups in saves/slot1/backups.
class SaveSlotPaths {
public:
    static constexpr int kSlotCount = 3;

    static std::filesystem::path Root();
    static std::filesystem::path SlotFolder(int slot);
    static std::filesystem::path BackupFolder(int slot);
    static std::filesystem::path SaveFile(int slot);
    /// The name under which a slot's document is known outside the game.
    static std::string DocumentName(int slot);

    /// Makes the folder when it is missing. Throws an `IoError` that says which folder and why it cannot be made.
    static void EnsureDirectory(const std::filesystem::path& path);
    /// The slot's folder and its backup folder.
    static void EnsureSlotFolder(int slot);
};

} // namespace sitework
