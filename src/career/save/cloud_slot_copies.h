/// The cloud copies of the save slots: a copy of a slot's save file kept as one document of the cloud folder
/// (`CloudDocumentStore`), uploaded after a save that asks for it and brought back from the save-slot screen. Only
/// the save file goes, never the slot's other files. A saved slot is replaced only by a copy that reads as a save
/// and is newer, for a slot whose company keeps a cloud copy; any other saved slot only when the player agrees.
/// Everything runs on the main thread; the outcome reaches the screens through the cloud channels of
/// `EventChannelRegistry`:
/// - `CloudCheckResult` (1 restored, 0 not): a restore finished, timed out, or the folder could not be reached;
/// - `CloudRestoreOffer` (1 offered, 0 declined): the check found copies in the folder; the player declined them;
/// - `CloudUploadChanged`: an upload starts and ends;
/// - `CloudDownloadDone`: during play, the running slot's copy in the folder is newer than its save.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "foundation/io/bytes.h"

#include <string>
#include <string_view>
#include <vector>

namespace sitework {

struct CloudDocument;

/// What bringing back one document did.
enum class CloudCopyOutcome {
    Written,
    /// Not newer than the slot's save, not a save, or not a slot's document: nothing written.
    Skipped,
    /// The player is asked whether the copy may replace the slot's save.
    Asked,
    /// During play: nothing is written; a newer copy of the running slot is told.
    InGame,
};

class CloudSlotCopies {
public:
    /// Seconds the restore waits for the documents, from the moment it starts.
    static constexpr float kRestoreSeconds = 60.0f;
    /// Seconds after which an upload that the store never confirmed is given up.
    static constexpr float kUploadSeconds = 30.0f;

    /// Takes the store's notifications; the save-slot screen calls it whenever it is set up, and it subscribes once.
    static void Initialize();
    /// Copies the slot's save to the cloud folder; one upload at a time.
    static void UploadSlotToCloud(int slot);
    /// Looks for copies in the folder and brings them back; nothing during play.
    static void CheckCloudRestore();
    static bool AnyCloudSaveExists();
    /// The slot's copy goes; asked during an upload, it goes once the upload has ended.
    static void DeleteSlotFromCloud(int slot);
    static CloudCopyOutcome DownloadSlotFromCloud(std::string_view name);
    /// 1 to 3, or 0 for a name that is no slot's.
    static int SlotFromFileName(std::string_view name);
    /// The store's notification.
    static void OnDocumentStoreUpdated(const std::vector<CloudDocument>& documents);
    /// Ends an upload that was never confirmed once its time is up; run every frame by the game's controller.
    static void Tick();

    static bool IsUploading();
    /// Whether a copy went into a slot since the last restore started: a restore whose copies were all older,
    /// damaged or refused by the player finishes all the same, having brought nothing back.
    static bool BroughtBackAny();

    /// The restore behind the loading screen.
    static Routine WaitForCloudRestore();

private:
    static void RestoreCloudSaves(std::vector<std::string> names);
    static void FinishRestore(bool restored);
    static void EndUpload();
    static void AskToReplace(int slot, Bytes bytes, std::string cloudTime, std::string localTime);
};

} // namespace sitework
