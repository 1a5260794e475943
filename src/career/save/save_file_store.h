/// Reads and writes the save files of the slots: the profiles with recovery from backups, the sections that the
/// managers restore, the raw files for the cloud copy, and the save of the running game.
#pragma once

#include "career/save/slot_recovery.h"
#include "data/save/save_backups.h"
#include "data/save/save_document.h"
#include "engine_api/objects/event.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

class GameState;
class GameStateData;

/// What a save did, for whoever asked for it.
struct SaveResult {
    bool saved = false;
    /// Why not, in the player's words (`FileFailureReason`); the log has the system's.
    std::string message;
};

struct SaveFileStoreEvents {
    /// Just before the profile is written: the environment copies its state into it, a silo bills what it has poured
    /// so far and a spoil bay pays what it has taken.
    Event<GameStateData&> copyEnvironment;
    /// The document is on the disk: the changed ground tiles write theirs.
    Event<> written;
    /// A developer build read the save back; true when it held what was saved.
    Event<bool> checked;
};

/// Main thread only.
class SaveFileStore {
public:
    /// The slot's profile. A missing or damaged save falls back to the newest backup that reads, which replaces it;
    /// without one the slot starts a new company. Nothing is deleted on the way.
    static GameState ReadSlotGameState(int slot, SlotRecovery* recovery = nullptr);
    static GameState ReadCurrentSlotGameState(SlotRecovery* recovery = nullptr);
    /// Slots 1, 2 and 3, with what reading each had to do.
    static std::vector<GameState> ReadAllSlotGameStates(std::vector<SlotRecovery>* recoveries = nullptr);

    /// Every entry of a section of the current slot; none when the slot has no save. A section that does not decode
    /// (its checksums passed, but its values are none that the game writes) gives none, and is noted for the player.
    template <class T>
    static std::vector<T> ReadSectionValues(SaveSection section) {
        try {
            SaveDocument document;
            return OpenCurrent(document) ? document.Section(section).Values<T>() : std::vector<T>{};
        } catch (const std::exception& error) {
            NoteUnreadableSection(section, error);
        }
        return {};
    }

    /// The first entry of a section of the current slot; none when the save or the entry is missing, or when it
    /// does not decode, which is noted as above.
    template <class T>
    static std::optional<T> ReadSectionValue(SaveSection section) {
        try {
            SaveDocument document;
            return OpenCurrent(document) ? document.Section(section).FirstValue<T>() : std::nullopt;
        } catch (const std::exception& error) {
            NoteUnreadableSection(section, error);
        }
        return std::nullopt;
    }

    /// Logs a section that did not decode, and keeps a copy of the whole save beside it once, before the next save
    /// writes the section afresh.
    static void NoteUnreadableSection(SaveSection section, const std::exception& error);
    /// The copy kept since the last call, for the player's notice; empty when every section decoded.
    static std::filesystem::path TakeKeptCopy();

    /// When the slot was last saved; the earliest date without a save.
    static DateTime ReadSlotTimestamp(int slot);
    /// When a save given as bytes was written; the earliest date for bytes that are not a save.
    static DateTime ReadDocumentBytes(ByteSpan bytes);
    /// Whether the bytes are a save that a slot can take whole: every section checked, as `WriteSlotFileBytes` checks
    /// them. The reason for a no is logged.
    static bool IsWholeSave(ByteSpan bytes, std::string_view what);
    /// Empty without a save.
    static Bytes ReadSlotFileBytes(int slot);
    /// Replaces the slot's save with the bytes, only once they have been read as a save with a profile; the save that
    /// they replace becomes the slot's newest backup first, and one that cannot be backed up stays.
    static bool WriteSlotFileBytes(ByteSpan bytes, int slot);
    /// Puts the backup back in the slot as the player chose it: its save and the beds and tiles that went with it as
    /// one set, and the slot's ground files that it has no copy of gone, since the backup's save knows that ground as
    /// it was then. False, with the slot as it was, when the backup is missing, no save or cannot be written.
    static bool RestoreBackup(int slot, const std::filesystem::path& backup);

    /// Writes the current slot: the previous save becomes a backup, then every section is filled and the file is
    /// replaced whole. Throws when the save cannot be written; the previous save then stays as it was.
    static void SaveGame();
    /// `SaveGame`, with the failure logged and given back instead of thrown.
    static SaveResult TrySaveGame();

    static int GetBackupCounter();
    /// The backups that hold anything, the first written first, by the slot's counter rather than the files' times;
    /// empty ones are removed.
    static std::vector<BackupEntry> ListBackups(int slot);

    static SaveFileStoreEvents& Events();

private:
    static bool OpenCurrent(SaveDocument& document);
};

} // namespace sitework
