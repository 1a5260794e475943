#include "data/localization/localization_document.h"
#include "data/save/save_slot_paths.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "foundation/io/file_store.h"
#include "foundation/io/whole_file.h"
#include "services/web/save_slot_upload.h"
#include "support/temporary_directory.h"
#include "ui/popups/popup_manager.h"
#include "ui/popups/toast_view.h"
#include "ui/ui_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace sitework {
namespace {

/// Answers every verification with `answer`, on the worker that asks it, and keeps what was asked of it; a silent
/// one answers only once the test lets it (or after a few seconds). An upload waits for the test to end it.
class FakeTransport final : public IWebTransport {
public:
    std::string PostText(std::string_view url, std::string_view body, std::string_view contentType,
                         int timeoutMs) override {
        std::unique_lock lock(mutex);
        posts.push_back(fmt::format("{} {} {} {}", url, body, contentType, timeoutMs));
        answering.wait_for(lock, std::chrono::seconds(5), [this] { return !silent; });
        ++answered;
        if (unreachable) {
            throw WebRequestError("connection refused");
        }
        return answer;
    }
    void Speak() {
        const std::lock_guard lock(mutex);
        silent = false;
        answering.notify_all();
    }
    void StartUpload(std::string_view url, const std::filesystem::path& file, std::string_view formValue,
                     Delegate<void(bool)> onDone) override {
        uploads.push_back(fmt::format("{} {} {}", url, file.filename().string(), formValue));
        uploaded = ReadFile(file);
        done = onDone;
    }

    std::string answer = std::string(SaveSlotUpload::kAcceptance);
    bool unreachable = false;
    bool silent = false;
    std::atomic<int> answered = 0;
    std::mutex mutex;
    std::condition_variable answering;
    std::vector<std::string> posts;
    std::vector<std::string> uploads;
    Bytes uploaded;
    Delegate<void(bool)> done;
};

/// Slot 2 holds a save; the transfer service is set up.
class SaveSlotUploadTest : public test::UITest {
protected:
    SaveSlotUploadTest() {
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        SaveSlotPaths::EnsureSlotFolder(2);
        WriteFileAtomically(SaveSlotPaths::SaveFile(2), save);
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        RunFrames();
        SaveSlotUpload::SetTransport(transport);
        SaveSlotUpload::SetSettings({"https://transfer.example/upload", "https://transfer.example/verify"});
    }
    ~SaveSlotUploadTest() override { SaveSlotUpload::SetTransport({}); }

    /// Sends, and runs frames until the service's answer, when it is asked, has been taken on the main thread.
    void Send(int slot, std::string_view code, bool asks = true) {
        const int before = transport->answered;
        SaveSlotUpload::SendSlotWithCode(slot, code);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (asks && transport->answered == before && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The worker hands the answer on as it ends.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        RunFrames(3);
    }

    test::TemporaryDirectory folder;
    Bytes save = {1, 2, 3, 4};
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
};

TEST_F(SaveSlotUploadTest, AnAcceptedCodeSendsACopyOfTheSaveAndACompletedUploadIsConfirmed) {
    Send(2, "Ab12Z9");
    ASSERT_EQ(transport->posts.size(), 1u);
    EXPECT_EQ(transport->posts[0], "https://transfer.example/verify code=Ab12Z9 "
                                   "application/x-www-form-urlencoded; charset=utf-8 30000");
    ASSERT_EQ(transport->uploads.size(), 1u);
    EXPECT_EQ(transport->uploads[0], "https://transfer.example/upload upload_Ab12Z9.sav save");
    EXPECT_EQ(transport->uploaded, save);

    transport->done(true);
    const std::vector<ToastData>& toasts = PopupManager::Instance()->toastView->Queue();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].text, "The company is on its way under its code.");
}

// A service that is slow to answer, or silent until the time-out, leaves the game running: the button's press returns
// at once, and the sending goes on in the frame that has the answer.
TEST_F(SaveSlotUploadTest, TheGameRunsOnWhileTheServiceIsAskedAndTheSendingGoesOnWithItsAnswer) {
    transport->silent = true;
    SaveSlotUpload::SendSlotWithCode(2, "Ab12Z9");
    EXPECT_TRUE(transport->uploads.empty()) << "the press waited for the service's answer";
    transport->Speak();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (transport->uploads.empty() && std::chrono::steady_clock::now() < end) {
        RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(transport->uploads.size(), 1u);
    EXPECT_EQ(transport->uploads[0], "https://transfer.example/upload upload_Ab12Z9.sav save");
}

TEST_F(SaveSlotUploadTest, ACodeThatIsNotSixLettersOrDigitsAsksNoServer) {
    for (const std::string_view code : {"Ab12Z", "Ab12Z9X", "", "../../", "ab 12c", "abc%2F"}) {
        Send(2, code, false);
        EXPECT_FALSE(SaveSlotUpload::VerifyCode(code)) << code;
    }
    EXPECT_TRUE(transport->posts.empty());
    EXPECT_TRUE(transport->uploads.empty());
}

// The player held the button for it: a sending that stops on the way says why, and sends nothing.
TEST_F(SaveSlotUploadTest, ASendingThatStopsOnTheWaySaysWhyAndSendsNothing) {
    Send(2, "Ab12Z", false);
    transport->answer = "NO";
    Send(2, "Ab12Z9");
    transport->answer = std::string(SaveSlotUpload::kAcceptance);
    transport->unreachable = true;
    Send(2, "Ab12Z9");
    transport->unreachable = false;
    Send(3, "Ab12Z9");
    EXPECT_TRUE(transport->uploads.empty());

    Send(2, "Ab12Z9");
    ASSERT_EQ(transport->uploads.size(), 1u);
    transport->done(false);

    // And with no transfer service at all, as in a game that has none set up.
    SaveSlotUpload::SetTransport({});
    Send(2, "Ab12Z9", false);
    EXPECT_EQ(test::ToastTexts(), (std::vector<std::string>{
                                      "The company could not be sent: a code is six letters or digits.",
                                      "The company could not be sent: the transfer service did not accept the code.",
                                      "The company could not be sent: the transfer service could not be reached.",
                                      "The company could not be sent: the company has no save yet.",
                                      "The company could not be sent: the upload did not complete.",
                                      "The company could not be sent: no transfer service is set up.",
                                  }));
}

// In another language the reason reads in it too, as the sentence around it does: an English reason stood in the
// middle of the translated sentence.
TEST_F(SaveSlotUploadTest, TheReasonReadsInThePlayersLanguage) {
    TextSourceTable table;
    for (const auto& [key, wording] :
         {std::pair{"TransferSendFailed", "Nicht gesendet: {0}."}, std::pair{"TransferCodeMalformed", "sechs Zeichen"},
          std::pair{"TransferCodeRefused", "Code abgelehnt"}, std::pair{"TransferNoSave", "kein Spielstand"}}) {
        table.AddKey(key);
        table.SetText(key, Culture::English(), "English");
        table.SetText(key, Culture::German(), wording);
    }
    const std::filesystem::path path = folder.Path() / "de.data";
    LocalizationDocument document;
    document.Create(path);
    document.Fill(table);
    document.Write();
    ASSERT_TRUE(LocalizationManager::LoadCultureTextsFrom(path, Culture::German(), true));

    Send(2, "Ab12Z", false);
    transport->answer = "NO";
    Send(2, "Ab12Z9");
    transport->answer = std::string(SaveSlotUpload::kAcceptance);
    Send(3, "Ab12Z9");
    EXPECT_EQ(test::ToastTexts(),
              (std::vector<std::string>{"Nicht gesendet: sechs Zeichen.", "Nicht gesendet: Code abgelehnt.",
                                        "Nicht gesendet: kein Spielstand."}));
}

} // namespace
} // namespace sitework
