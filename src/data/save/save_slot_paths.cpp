// Where the three save slots keep their files.
#include "data/save/save_slot_paths.h"

#include "foundation/io/bytes.h"
#include "foundation/io/file_store.h"
#include "foundation/io/system_io_error.h"

#include <fmt/format.h>

namespace sitework {

// Builds each path on the one above it, so a change to the root moves the slot folders, saves and
// backups together. The paths are only names until the Ensure methods have made their folders.
std::filesystem::path SaveSlotPaths::Root() {
    return FileStore::PersistentDataPath() / "saves";
}

std::filesystem::path SaveSlotPaths::SlotFolder(int slot) {
    return Root() / fmt::format("slot{}", slot);
}

std::filesystem::path SaveSlotPaths::BackupFolder(int slot) {
    return SlotFolder(slot) / "backups";
}

std::filesystem::path SaveSlotPaths::SaveFile(int slot) {
    return SlotFolder(slot) / fmt::format("career{}.sav", slot);
}

std::string SaveSlotPaths::DocumentName(int slot) {
    // A name, not a path: slot 2 gives career2-slot2.sav here, while its file is career2.sav.
    return fmt::format("career{}-slot{}.sav", slot, slot);
}

void SaveSlotPaths::EnsureDirectory(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // A missing error is not enough, since what stands at the path must be a folder. If it is not
    // and there is no system code, `not_a_directory` gives the exception one.
    if (error || !std::filesystem::is_directory(path)) {
        throw SystemIoError(fmt::format("The save folder {} cannot be made: {}", path.string(),
                                        error ? error.message() : "something else is in its place"),
                            error ? error : std::make_error_code(std::errc::not_a_directory));
    }
}

void SaveSlotPaths::EnsureSlotFolder(int slot) {
    // Made first, so that a failure here names the slot folder and not the one below it.
    EnsureDirectory(SlotFolder(slot));
    EnsureDirectory(BackupFolder(slot));
}

} // namespace sitework
