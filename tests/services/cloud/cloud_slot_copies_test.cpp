/*
 * Checks how slots are copied to a cloud folder and brought back: uploads and deletions, the check
 * that offers or takes a copy, and notices that come outside a check. The fixture points the cloud
 * folder into a temporary directory and records what the cloud channels raise. The helpers then
 * build a state from real saves, in which the order of saving decides whether the slot or its
 * cloud copy is newer. Tests run frames or seconds between steps because the store's notices and
 * the dialogs take effect over time, not within the call.
 */
#include "career/profile/game_state.h"
#include "career/save/cloud_slot_copies.h"
#include "career/save/save_file_store.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/save/save_slot_paths.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/io/file_store.h"
#include "foundation/io/whole_file.h"
#include "services/cloud/cloud_document_store.h"
#include "services/service_settings.h"
#include "support/temporary_directory.h"
#include "ui/popups/dialog_view.h"
#include "ui/popups/popup_manager.h"
#include "ui/ui_test_support.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

/// A player's folder with a cloud folder set, and what the cloud channels raised.
class CloudSlotCopiesTest : public test::UITest {
protected:
    // The folders and the cloud folder's setting come before Initialize, and the popups exist
    // before a check can open a dialog.
    CloudSlotCopiesTest() {
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        Instantiate(Resources::LoadPrefab("ui/loading/loading_screen"));
        ServiceSettings::Set(ServiceSettings::kCloudFolderKey, (folder.Path() / "cloud").string());
        SaveSlotManager::Init();
        CloudSlotCopies::Initialize();
        EventChannelRegistry::CloudCheckResult.Add(
            [this](const CloudCheckResultArgs& args) { finished.push_back(args.value); });
        EventChannelRegistry::CloudRestoreOffer.Add(
            [this](const CloudRestoreOfferArgs& args) { offered.push_back(args.value); });
        EventChannelRegistry::CloudUploadChanged.Add(
            [this](const CloudUploadChangedArgs& args) { uploading.push_back(args.uploading); });
        EventChannelRegistry::CloudDownloadDone.Add([this](const CloudDownloadDoneArgs&) { ++newerInPlay; });
        RunFrames(2);
    }
    // The flags are global, so a test that leaves the game marked as in play would otherwise pass
    // that on to the next one.
    ~CloudSlotCopiesTest() override { GameFlags::Set(0); }

    /// Saves the slot as a company with this note, a few seconds after whatever was saved before.
    Bytes Save(int slot, const std::string& note, bool cloudCopy) {
        // The pause sets this save's time apart from the one before, which the tests of older and
        // newer copies rest on.
        RunSeconds(3);
        SaveSlotManager::SelectSlot(slot);
        GameState& profile = SaveSlotManager::GetCurrentGameState();
        profile.note = note;
        profile.cloudSync = cloudCopy;
        SaveFileStore::SaveGame();
        // Going back to slot 0 leaves none of the saved slots selected, and the reload makes the
        // slot states match the file just written.
        SaveSlotManager::SelectSlot(0);
        SaveSlotManager::LoadSlotStates();
        return ReadFile(SaveSlotPaths::SaveFile(slot));
    }
    static std::string Document(int slot) { return SaveSlotManager::GetSlotDocumentName(slot); }
    static std::string Note(int slot) {
        // Reads the slots again first, so the note is the one on disk.
        SaveSlotManager::LoadSlotStates();
        return SaveSlotManager::GetSlotGameState(slot).note;
    }
    static DialogView& Dialog() { return *PopupManager::Instance()->dialogView; }
    void Answer(bool yes) {
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(Dialog().IsOpen());
        yes ? Dialog().OnConfirmClicked() : Dialog().OnCancelClicked();
        RunSeconds(0.5);
    }
    /// The cloud copy of a company saved elsewhere, older or newer than what the slots hold.
    Bytes CopyInCloud(int slot, const std::string& note, bool cloudCopy = true) {
        // Slot 3 is a workbench: the company is saved there, its bytes are stored under the other
        // slot's document name, and the slot is emptied again. A test must therefore keep nothing
        // of its own in slot 3.
        const Bytes bytes = Save(3, note, cloudCopy);
        CloudDocumentStore::Write(Document(slot), bytes);
        SaveSlotManager::ResetSlot(3);
        RunFrames(2);
        return bytes;
    }

    test::TemporaryDirectory folder;
    std::vector<int> finished;
    std::vector<int> offered;
    std::vector<bool> uploading;
    int newerInPlay = 0;
};

TEST_F(CloudSlotCopiesTest, AnUploadRunsAloneEndsOnItsOwnConfirmationOrItsTimeAndADeletionWaitsForIt) {
    const Bytes save = Save(1, "first", true);
    CloudSlotCopies::UploadSlotToCloud(1);
    EXPECT_TRUE(CloudSlotCopies::IsUploading());
    // The first upload is still waiting for its confirmation, as no frame has run yet.
    CloudSlotCopies::UploadSlotToCloud(1);
    EXPECT_EQ(uploading, std::vector<bool>{true}) << "a second upload is refused without a raise";
    // Another document's notice does not end it, the reset slot's deletion waits for it.
    CloudSlotCopies::OnDocumentStoreUpdated({{Document(2), true}});
    EXPECT_TRUE(CloudSlotCopies::IsUploading());
    CloudSlotCopies::DeleteSlotFromCloud(1);
    // The call to delete returns with the document still there, since the deletion is held until
    // the upload ends.
    EXPECT_TRUE(CloudDocumentStore::Exists(Document(1)));
    RunFrames(2);
    EXPECT_FALSE(CloudSlotCopies::IsUploading()) << "the store's own confirmation ends it";
    EXPECT_EQ(uploading, (std::vector<bool>{true, false}));
    EXPECT_FALSE(CloudDocumentStore::Exists(Document(1))) << "the queued deletion ran once the upload ended";

    // An upload whose confirmation never comes is given up in time, not left running.
    CloudSlotCopies::UploadSlotToCloud(1);
    // The listener is taken away before a frame runs, so the store's confirmation has nowhere to
    // go and only the time limit can end the upload.
    CloudDocumentStore::SetListener({});
    // The first Tick comes a second before the limit and the second about a second after it, so
    // both sides of the limit are checked.
    RunSeconds(CloudSlotCopies::kUploadSeconds - 1);
    CloudSlotCopies::Tick();
    EXPECT_TRUE(CloudSlotCopies::IsUploading());
    RunSeconds(2);
    CloudSlotCopies::Tick();
    EXPECT_FALSE(CloudSlotCopies::IsUploading());
    // Giving up the wait does not undo the write: the document is whole in the cloud.
    EXPECT_EQ(*CloudDocumentStore::Read(Document(1)), save);
}

TEST_F(CloudSlotCopiesTest, WithEverySlotEmptyTheCheckAsksAndOnlyAYesWritesTheCopy) {
    CopyInCloud(2, "from the cloud");
    CloudSlotCopies::CheckCloudRestore();
    // The channel raises 1 when the copy is offered and 0 once the player refuses it. A refusal is
    // not remembered, so the next check asks again.
    EXPECT_EQ(offered, std::vector<int>{1});
    Answer(false);
    EXPECT_EQ(offered, (std::vector<int>{1, 0}));
    EXPECT_TRUE(SaveSlotManager::AreAllSlotsNew()) << "nothing written";

    CloudSlotCopies::CheckCloudRestore();
    Answer(true);
    EXPECT_EQ(Note(2), "from the cloud");
    EXPECT_EQ(finished, std::vector<int>{1});
    EXPECT_TRUE(CloudSlotCopies::BroughtBackAny());
    RunSeconds(3);
}

TEST_F(CloudSlotCopiesTest, ASavedSlotIsReplacedOnlyByANewerSaveOrWithThePlayersYes) {
    struct Case {
        const char* what;
        bool slotKeepsCloudCopy;
        bool copyIsNewer;
        bool copyIsASave;
        bool answer;
        const char* expectedNote;
    };
    // A slot that keeps a cloud copy goes by age and never asks. A slot that keeps none asks
    // whatever the age, and the answer decides, which is why the older copy in the last row wins.
    const Case cases[] = {
        {"an older copy of a company that keeps one", true, false, true, false, "local"},
        {"a newer copy of a company that keeps one", true, true, true, false, "cloud"},
        {"a copy that is no save", true, true, false, false, "local"},
        {"a newer copy of a company that keeps none, refused", false, true, true, false, "local"},
        {"an older copy of a company that keeps none, accepted", false, false, true, true, "cloud"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order makes the age: the cloud's copy is saved before the slot's own to be older, or
        // after it to be newer.
        if (!c.copyIsNewer) {
            CopyInCloud(1, "cloud");
        }
        const Bytes local = Save(1, "local", c.slotKeepsCloudCopy);
        if (c.copyIsNewer) {
            CopyInCloud(1, "cloud");
        }
        if (!c.copyIsASave) {
            const std::string page = "<html>a page, not a save</html>";
            // The page replaces a copy that is newer, so only its contents can be the reason for
            // refusing it.
            CloudDocumentStore::Write(Document(1), AsBytes(page));
            RunFrames(2);
        }
        // Slot 2 holds a company without a cloud copy, so a dialog or a replaced save can come
        // from slot 1 alone.
        Save(2, "other", false);
        CloudDocumentStore::Delete(Document(2));
        finished.clear();

        CloudSlotCopies::CheckCloudRestore();
        RunFrames(2);
        const bool asked = !c.slotKeepsCloudCopy && c.copyIsASave;
        EXPECT_EQ(Dialog().IsOpen(), asked);
        if (asked) {
            Answer(c.answer);
        }
        EXPECT_EQ(Note(1), c.expectedNote);
        // The answer must belong to the latest check: the second row brings a copy back and the
        // third does not, so a flag left over from the row before would fail here.
        EXPECT_EQ(CloudSlotCopies::BroughtBackAny(), std::string(c.expectedNote) == "cloud")
            << "what the player is told was brought back";
        if (std::string(c.expectedNote) == "local") {
            // Comparing the bytes also catches a save that was rewritten with the same note.
            EXPECT_EQ(ReadFile(SaveSlotPaths::SaveFile(1)), local) << "the slot's save is whole";
        }
        RunSeconds(3);
    }
}

TEST_F(CloudSlotCopiesTest, OutsideARestoreANoticeOfTheFolderWritesNothingAndInPlayItOnlyTells) {
    Save(1, "local", true);
    // This copy is newer and the company keeps a cloud copy, so a check would take it. That the
    // slot still says "local" shows that a notice alone does not.
    CopyInCloud(1, "cloud");
    CloudSlotCopies::OnDocumentStoreUpdated({{Document(1), true}});
    EXPECT_EQ(Note(1), "local") << "a stray notice after the check writes nothing";

    SaveSlotManager::SelectSlot(1);
    GameFlags::SetInGame(true);
    // With slot 1 in play the notice is counted through CloudDownloadDone, and the save is left
    // alone.
    CloudSlotCopies::OnDocumentStoreUpdated({{Document(1), true}});
    EXPECT_EQ(newerInPlay, 1);
    CloudSlotCopies::OnDocumentStoreUpdated({{Document(2), true}, {"stray.sav", true}});
    EXPECT_EQ(newerInPlay, 1) << "another slot's copy, or no slot's, is not the running game's";
    CloudSlotCopies::CheckCloudRestore();
    EXPECT_TRUE(offered.empty()) << "no check during play";
    GameFlags::SetInGame(false);
    SaveSlotManager::SelectSlot(0);
    // Read after play has ended, to show that nothing was put off and written on leaving the game.
    EXPECT_EQ(Note(1), "local");
}

} // namespace
} // namespace sitework
