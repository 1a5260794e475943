// The cloud copies of the save slots: a copy of a slot's save file kept as one document of the cloud folder
// (`CloudDocumentStore`), uploaded after a save that asks for it and brought back from the save-slot screen.
#include "career/save/cloud_slot_copies.h"

#include "career/profile/game_state.h"
#include "career/save/save_file_store.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/localization/localization.h"
#include "engine_api/system/date_time.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/events/event_channel_registry.h"
#include "services/cloud/cloud_document_store.h"
#include "texts/common.h"
#include "texts/services.h"
#include "ui/loading/loading_screen.h"
#include "ui/popups/popup_manager.h"

#include <algorithm>
#include <memory>

namespace sitework {

namespace {

// One shared record for the upload and the restore, which run independently. uploadName and
// uploadDeadline describe an upload only once the folder has accepted the write. restorePending is
// both the permission to write into slots when a notice arrives and the signal that keeps
// WaitForCloudRestore looping.
struct CloudState {
    bool subscribed = false;
    bool uploading = false;
    std::string uploadName;
    float uploadDeadline = 0.0f;
    /// Slots whose copy was to go while an upload ran.
    std::vector<int> pendingDeletions;
    bool restorePending = false;
    float restoreDeadline = 0.0f;
    bool broughtBack = false;
};
EngineStatic<CloudState> state;

constexpr std::int32_t kLoadingFlags = kLoadingMessage | kLoadingProgressBar | kLoadingPlainBackground;

// Uploads, restores, deletions and SlotFromFileName all take the name from here, so a copy written
// for a slot is found again under the same name.
std::string SlotDocument(int slot) {
    return SaveSlotManager::GetSlotDocumentName(slot);
}

/// The slots' documents that the folder holds, slot 1 first.
std::vector<std::string> DocumentsInCloud() {
    std::vector<std::string> names;
    for (int slot = 1; slot <= SaveSlotManager::kSlotCount; ++slot) {
        if (CloudDocumentStore::Exists(SlotDocument(slot))) {
            names.push_back(SlotDocument(slot));
        }
    }
    return names;
}

void RaiseFinished(bool restored) {
    EventChannelRegistry::CloudCheckResult.Raise(nullptr, CloudCheckResultArgs(restored ? 1 : 0));
}

void RaiseOffered(bool offered) {
    EventChannelRegistry::CloudRestoreOffer.Raise(nullptr, CloudRestoreOfferArgs(offered ? 1 : 0));
}

void RaiseUploading(bool uploading) {
    EventChannelRegistry::CloudUploadChanged.Raise(nullptr, CloudUploadChangedArgs(uploading));
}

// DateTime() stands for a save that is missing or unreadable; it shows as "-" in the log and in
// the replace question instead of as a date.
std::string TimeText(DateTime time) {
    return time == DateTime() ? std::string("-") : time.ToString("%Y-%m-%d %H:%M");
}

} // namespace

void CloudSlotCopies::Initialize() {
    // The screen may be set up many times; the flag makes every call after the first do nothing.
    if (state->subscribed) {
        return;
    }
    state->subscribed = true;
    CloudDocumentStore::SetListener(&CloudSlotCopies::OnDocumentStoreUpdated);
}

bool CloudSlotCopies::IsUploading() {
    return state->uploading;
}

bool CloudSlotCopies::BroughtBackAny() {
    return state->broughtBack;
}

// Finds the slot by building each slot's document name and comparing whole names, so a name that
// only resembles one gives 0.
int CloudSlotCopies::SlotFromFileName(std::string_view name) {
    for (int slot = 1; slot <= SaveSlotManager::kSlotCount; ++slot) {
        if (name == SlotDocument(slot)) {
            return slot;
        }
    }
    return 0;
}

void CloudSlotCopies::UploadSlotToCloud(int slot) {
    if (slot == 0) {
        Log::Info("cloud: no slot to upload");
        return;
    }
    // The request is dropped, not queued: nothing here starts it again when the running upload
    // ends.
    if (state->uploading) {
        Log::Info("cloud: an upload of {} is still running; slot {} waits for the next save", state->uploadName, slot);
        return;
    }
    if (!CloudDocumentStore::IsAvailable()) {
        Log::Info("cloud: no cloud folder can be reached; slot {} is not copied", slot);
        return;
    }
    // Set only after the checks that can turn the request down, so those raise no event. From here
    // on a return either goes through EndUpload or leaves a deadline for Tick to enforce.
    state->uploading = true;
    RaiseUploading(true);
    const std::string name = SlotDocument(slot);
    const Bytes bytes = SaveFileStore::ReadSlotFileBytes(slot);
    if (bytes.empty()) {
        Log::Info("cloud: {} has no save to copy", name);
        EndUpload();
        return;
    }
    const bool accepted = CloudDocumentStore::Write(name, bytes);
    Log::Info("cloud: {} written, {} bytes", name, bytes.size());
    if (!accepted) {
        Log::Info("cloud: the folder refused {}", name);
        EndUpload();
        return;
    }
    state->uploadName = name;
    // Success is not known yet. The upload ends when a notice names this document or when the
    // deadline passes: accepted at 100 s, it is given up at 130 s.
    state->uploadDeadline = Time::UnscaledTime() + kUploadSeconds;
}

void CloudSlotCopies::EndUpload() {
    // Must be cleared before the deletions below, because DeleteSlotFromCloud would otherwise put
    // each slot back on the waiting list.
    state->uploading = false;
    state->uploadName.clear();
    RaiseUploading(false);
    // A reset slot's copy goes now, so that it does not come back at the next restore.
    for (const int slot : std::exchange(state->pendingDeletions, {})) {
        // The list was emptied by the exchange before the loop, so the loop runs over its own copy
        // and a deletion cannot disturb it.
        DeleteSlotFromCloud(slot);
    }
}

void CloudSlotCopies::Tick() {
    if (state->uploading && Time::UnscaledTime() >= state->uploadDeadline) {
        Log::Warning("cloud: the folder never confirmed {}; the upload is given up", state->uploadName);
        EndUpload();
    }
}

void CloudSlotCopies::OnDocumentStoreUpdated(const std::vector<CloudDocument>& documents) {
    Log::Info("cloud: the folder tells of {} documents", documents.size());
    if (state->uploading) {
        // The folder confirms an upload by naming its document. That notice is used up here;
        // during play the slot's own fresh copy would otherwise go on to DownloadSlotFromCloud as
        // if it were news.
        const bool confirmsUpload = std::any_of(documents.begin(), documents.end(), [](const CloudDocument& document) {
            return document.name == state->uploadName;
        });
        if (confirmsUpload) {
            EndUpload();
            return;
        }
    }
    // One document still on its way keeps the restore pending; those already here are handled now,
    // and a later notice finishes the rest.
    bool allDownloaded = true;
    for (const CloudDocument& document : documents) {
        if (!document.downloaded) {
            allDownloaded = false;
        } else if (state->restorePending || GameFlags::IsInGame()) {
            // Outside a restore and outside play, a notice of the folder writes nothing into a slot.
            DownloadSlotFromCloud(document.name);
        }
    }
    if (allDownloaded && state->restorePending) {
        FinishRestore(true);
    }
}

void CloudSlotCopies::CheckCloudRestore() {
    if (GameFlags::IsInGame()) {
        return;
    }
    if (!CloudDocumentStore::IsAvailable()) {
        // The player is told of the missing folder only if one is set and some slot keeps a cloud
        // copy. The result event goes out either way, so a waiting screen gets its answer.
        if (CloudDocumentStore::IsSet() && SaveSlotManager::IsCloudCopyEnabledForAnySlot()) {
            PopupManager::ShowMessageById(text::kCloudTitle, text::kCloudFolderMissingText);
        }
        RaiseFinished(false);
        return;
    }
    std::vector<std::string> names = DocumentsInCloud();
    if (names.empty()) {
        RaiseFinished(false);
        return;
    }
    RaiseOffered(true);
    // The names are captured by copy, since the popup may call this long after CheckCloudRestore
    // has returned.
    const auto restore = [names] {
        LoadingScreen::Show(WaitForCloudRestore(), {}, {}, false, kLoadingFlags);
        RestoreCloudSaves(names);
    };
    // The question comes only when no slot holds a company yet. Otherwise the restore starts at
    // once, and DownloadSlotFromCloud decides slot by slot whether to write, skip or ask.
    if (SaveSlotManager::AreAllSlotsNew()) {
        PopupManager::ShowConfirm(
            Localization::GetText(text::kCloudRestoreTitle), Localization::GetText(text::kCloudRestoreText), restore,
            [] { RaiseOffered(false); }, Localization::GetText(text::kCloudRestoreYes),
            Localization::GetText(text::kCancel));
    } else {
        restore();
    }
}

void CloudSlotCopies::RestoreCloudSaves(std::vector<std::string> names) {
    state->restorePending = true;
    state->broughtBack = false;
    // The time runs from the start of the restore, not from the check: an answer that took long does not use it up.
    state->restoreDeadline = Time::UnscaledTime() + kRestoreSeconds;
    bool allDownloaded = true;
    for (const std::string& name : names) {
        // Checked again because the folder may have changed while the player was answering. A
        // document that has gone is passed over and does not hold up the restore.
        if (!CloudDocumentStore::Exists(name)) {
            continue;
        }
        if (CloudDocumentStore::IsDownloaded(name)) {
            Log::Info("cloud: bringing back {}", name);
            DownloadSlotFromCloud(name);
        } else {
            allDownloaded = false;
        }
    }
    // With every copy at hand the restore ends within this call; otherwise OnDocumentStoreUpdated
    // ends it when the last documents arrive.
    if (allDownloaded) {
        FinishRestore(true);
    }
}

void CloudSlotCopies::FinishRestore(bool restored) {
    // The slot states are loaded before the result is raised, so that listeners do not run ahead
    // of the load.
    SaveSlotManager::LoadSlotStates();
    state->restorePending = false;
    state->restoreDeadline = 0.0f;
    RaiseFinished(restored);
}

Routine CloudSlotCopies::WaitForCloudRestore() {
    LoadingScreen::SetMessage(Localization::GetText(text::kCloudRestoreWait));
    float progress = 0.0f;
    while (state->restorePending && state->restoreDeadline - Time::UnscaledTime() > 0.0f) {
        // The bar does not measure the download: it grows by a tenth a frame, stops near 0.6 after
        // seven frames, and jumps to full at the end.
        if (progress < 0.7f) {
            LoadingScreen::SetProgress(progress);
            progress += 0.1f;
        }
        co_await NextFrame();
    }
    // Still pending here means that the deadline ended the loop, not FinishRestore, so the result
    // has not been raised yet.
    if (state->restorePending) {
        Log::Warning("cloud: the copies did not arrive in time");
        PopupManager::ShowMessageById(text::kCloudTitle, text::kCloudRestoreTimeoutText);
        SaveSlotManager::LoadSlotStates();
        RaiseFinished(false);
    }
    LoadingScreen::SetProgress(1.0f);
    co_await NextFrame();
}

// Decides for one document in a fixed order: play first, then whether it belongs to a slot and
// reads as a save, then the rules of the company in the slot. A slot with a new game skips those
// last rules and takes a copy of any age.
CloudCopyOutcome CloudSlotCopies::DownloadSlotFromCloud(std::string_view name) {
    const int slot = SlotFromFileName(name);
    const std::optional<Bytes> bytes = CloudDocumentStore::Read(name);
    const DateTime local = slot != 0 ? SaveFileStore::ReadSlotTimestamp(slot) : DateTime();
    const DateTime cloud = bytes ? SaveFileStore::ReadDocumentBytes(*bytes) : DateTime();
    Log::Info("cloud: {} saved {}, the slot's own save {}", std::string(name), TimeText(cloud), TimeText(local));

    if (GameFlags::IsInGame()) {
        // Only a copy of the running slot that is newer than its save is announced, and not while
        // a restore is pending. The return below applies to every document during play, so the
        // running game's file is never overwritten from here.
        if (!state->restorePending && slot != 0 && slot == SaveSlotManager::GetCurrentSlot() && cloud > local) {
            EventChannelRegistry::CloudDownloadDone.Raise(nullptr, CloudDownloadDoneArgs(DateTime::Now()));
        }
        return CloudCopyOutcome::InGame;
    }
    if (slot == 0) {
        Log::Warning("cloud: {} is no slot's document; it is left alone", std::string(name));
        return CloudCopyOutcome::Skipped;
    }
    // A light test: the time is empty for no bytes, damaged bytes or a save without a profile.
    // WriteSlotFileBytes later decodes every section, so a copy that passes here can still be
    // refused there.
    if (!bytes || cloud == DateTime()) {
        Log::Warning("cloud: {} is no save; slot {} stays as it was", std::string(name), slot);
        return CloudCopyOutcome::Skipped;
    }
    const GameState& profile = SaveSlotManager::GetSlotGameState(slot);
    if (!profile.isNewGame) {
        if (!profile.cloudSync) {
            // A company that keeps no cloud copy is never replaced unasked, whatever the copy's age.
            AskToReplace(slot, *bytes, TimeText(cloud), TimeText(local));
            return CloudCopyOutcome::Asked;
        }
        // Equal times count as not newer: a copy and a save both from 10:00 leave the slot alone,
        // while a copy from 10:05 goes on to be written.
        if (!(cloud > local)) {
            return CloudCopyOutcome::Skipped;
        }
    }
    // The write also backs up the save it replaces and gives false if that fails, so broughtBack
    // is set only for a copy that really went in.
    if (!SaveFileStore::WriteSlotFileBytes(*bytes, slot)) {
        return CloudCopyOutcome::Skipped;
    }
    state->broughtBack = true;
    return CloudCopyOutcome::Written;
}

void CloudSlotCopies::AskToReplace(int slot, Bytes bytes, std::string cloudTime, std::string localTime) {
    // The answer comes after the caller's bytes are gone, so the callback owns them; the shared
    // pointer lets copies of the callback use one buffer.
    auto kept = std::make_shared<Bytes>(std::move(bytes));
    PopupManager::ShowConfirm(
        Localization::Format(text::kCloudReplaceTitle, slot),
        Localization::Format(text::kCloudReplaceText, slot, cloudTime, localTime),
        [slot, kept] {
            // This answer can come after the restore has finished, so it loads the slot states and
            // raises the result itself.
            if (SaveFileStore::WriteSlotFileBytes(*kept, slot)) {
                state->broughtBack = true;
                Log::Info("cloud: slot {} replaced by its cloud copy, as the player chose", slot);
                SaveSlotManager::LoadSlotStates();
                RaiseFinished(true);
            }
        },
        [slot] { Log::Info("cloud: slot {} keeps its own save, as the player chose", slot); },
        Localization::GetText(text::kCloudReplaceYes), Localization::GetText(text::kCloudReplaceNo));
}

bool CloudSlotCopies::AnyCloudSaveExists() {
    return CloudDocumentStore::IsAvailable() && !DocumentsInCloud().empty();
}

void CloudSlotCopies::DeleteSlotFromCloud(int slot) {
    if (slot == 0) {
        Log::Info("cloud: no slot to delete");
        return;
    }
    if (state->uploading) {
        Log::Info("cloud: the copy of slot {} goes once the upload of {} has ended", slot, state->uploadName);
        // A slot already waiting is not added twice, so its copy is deleted once when the upload
        // ends.
        if (std::find(state->pendingDeletions.begin(), state->pendingDeletions.end(), slot) ==
            state->pendingDeletions.end()) {
            state->pendingDeletions.push_back(slot);
        }
        return;
    }
    if (!CloudDocumentStore::IsAvailable()) {
        Log::Info("cloud: no cloud folder can be reached to delete the copy of slot {}", slot);
        return;
    }
    const std::string name = SlotDocument(slot);
    if (CloudDocumentStore::Exists(name)) {
        CloudDocumentStore::Delete(name);
    } else {
        Log::Info("cloud: {} is not in the folder", name);
    }
}

} // namespace sitework
