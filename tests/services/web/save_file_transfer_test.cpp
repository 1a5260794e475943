/*
 * Fetches saved companies by code from a loopback server and checks what happens to the slot, the
 * temporary file, the busy flag and the confirmation. A code is posted to `/request` for a token,
 * the token names a file under `/files/`, and a company that was put in place is reported to
 * `/confirm`. The tokens select the kinds of answer, good or bad. Most tests go through
 * SaveFileTransfer, while one drives ServerFileJob itself to set a short time-out. Jobs move on as
 * frames run, so the tests step them with RunUntil.
 */
#include "career/profile/game_state.h"
#include "career/save/save_file_store.h"
#include "career/save/save_file_transfer.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/save/save_slot_paths.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/date_time.h"
#include "foundation/io/file_store.h"
#include "foundation/io/whole_file.h"
#include "services/service_settings.h"
#include "services/web/loopback_server.h"
#include "services/web/server_file_job.h"
#include "support/temporary_directory.h"
#include "ui/popups/popup_manager.h"
#include "ui/popups/toast_view.h"
#include "ui/ui_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace sitework {
namespace {

/// Slot 2 holds the player's own company; the transfer service on the loopback address holds another one under
/// the code GOOD01 and a bad answer under each other code.
class SaveFileTransferTest : public test::UITest {
protected:
    // The order matters: the file store needs its folders before anything is saved, and the server
    // needs its port before the addresses are set. Slot 1 is used just to produce real save bytes
    // for the server and is then reset. Selecting slot 0 at the end leaves slot 2 out of play, as
    // a fetch into it requires.
    SaveFileTransferTest() {
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        SaveSlotManager::Init();
        fetched = SaveAs(1, "fetched");
        SaveSlotManager::ResetSlot(1);
        own = SaveAs(2, "mine");
        SaveSlotManager::SelectSlot(0);
        // Its header and date read well; a value three quarters in does not match its checksum.
        damaged = fetched;
        // Inverting all the bits is sure to change the byte, whatever it held, and the length
        // stays the same. In a save of 1000 bytes this would be the byte at index 750.
        damaged[damaged.size() * 3 / 4] ^= 0xFF;

        httplib::Server& routes = server.Routes();
        routes.Post("/request", [](const httplib::Request& asked, httplib::Response& answer) {
            // The whole request body is the key, so a request with any other field or spelling
            // gets the 404 as well.
            static const std::map<std::string, std::string> tokens = {
                {"code=GOOD01", "tok-good"}, {"code=PAGE01", "tok-page"},   {"code=CUT001", "tok-cut"},
                {"code=SLOW01", "tok-slow"}, {"code=MOVE01", "tok-moved"},  {"code=EVIL01", "../../player/x"},
                {"code=NONE01", ""},         {"code=DMGD01", "tok-damaged"}};
            const auto found = tokens.find(asked.body);
            if (found == tokens.end()) {
                answer.status = 404;
                return;
            }
            answer.set_content(found->second, "text/plain");
        });
        const auto serve = [this](const httplib::Request& asked, httplib::Response& answer) {
            const std::string name = asked.matches[1];
            if (name == "tok-good") {
                answer.set_content(std::string(fetched.begin(), fetched.end()), "application/octet-stream");
            } else if (name == "tok-page") {
                // Goes out with status 200, so the status alone does not give it away; the content
                // has to be checked.
                answer.set_content("<html><body>Sorry, the page is elsewhere</body></html>", "text/html");
            } else if (name == "tok-cut") {
                // Announces the full length but stops after 100 bytes, which breaks the transfer
                // off in the middle.
                answer.set_content_provider(fetched.size(), "application/octet-stream",
                                            [this](std::size_t, std::size_t, httplib::DataSink& sink) {
                                                sink.write(reinterpret_cast<const char*>(fetched.data()), 100);
                                                return false;
                                            });
            } else if (name == "tok-damaged") {
                answer.set_content(std::string(damaged.begin(), damaged.end()), "application/octet-stream");
            } else if (name == "tok-slow") {
                // Three times the 500 ms that the test allows, so the job has given up before this
                // answer is sent.
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                answer.set_content("late", "text/plain");
            } else if (name == "tok-moved") {
                // Leads to the good file on purpose: a job that followed the redirect would
                // succeed, and the test that expects a failure would notice.
                answer.set_redirect(server.Url("/files/tok-good.sav"));
            } else {
                answer.status = 404;
            }
        };
        routes.Get(R"(/files/(.+)\.sav)", serve);
        routes.Post("/confirm", [this](const httplib::Request& asked, httplib::Response&) {
            // Handlers run on server threads while the test reads the list through Confirmations,
            // hence the lock on both sides.
            const std::lock_guard lock(mutex);
            confirmations.push_back(asked.body);
        });
        server.Start();
        // Url puts the port into the address, and the port is known once Start has bound it.
        ServiceSettings::Set(ServiceSettings::kTransferRequestKey, server.Url("/request"));
        ServiceSettings::Set(ServiceSettings::kTransferDownloadKey, server.Url("/files/"));
        ServiceSettings::Set(ServiceSettings::kTransferConfirmKey, server.Url("/confirm"));
        ServiceSettings::Set(ServiceSettings::kTrustedCertificateKey, test::LoopbackServer::Certificate().string());
    }

    // Saves through the game's own code and returns the bytes of the file, so comparisons are
    // against a real save. The slot stays selected afterwards, which is why the constructor
    // selects another one when it is done.
    Bytes SaveAs(int slot, const std::string& note) {
        SaveSlotManager::SelectSlot(slot);
        SaveSlotManager::GetCurrentGameState().note = note;
        SaveFileStore::SaveGame();
        return ReadFile(SaveSlotPaths::SaveFile(slot));
    }

    /// Runs frames until `done` holds, for at most a few seconds of real time.
    template <class Condition>
    void RunUntil(Condition done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // These frames run after a time-out too. They give work that was queued by the last frame
        // a chance to finish before the test looks at the result.
        RunFrames(2);
    }

    std::vector<std::string> Confirmations() {
        const std::lock_guard lock(mutex);
        return confirmations;
    }

    test::TemporaryDirectory folder;
    test::LoopbackServer server;
    Bytes fetched;
    Bytes damaged;
    Bytes own;
    std::mutex mutex;
    std::vector<std::string> confirmations;
};

TEST_F(SaveFileTransferTest, AFetchedCompanyReplacesTheSlotOnlyOnceItReadsAsASave) {
    bool placed = false;
    ASSERT_TRUE(SaveFileTransfer::Download("GOOD01", 2, {[&placed] { placed = true; }}));
    // The flag is up as soon as Download returns, before any frame has run.
    EXPECT_TRUE(ServerFileJob::IsBusy());
    RunUntil([&] { return placed; });
    ASSERT_TRUE(placed);
    EXPECT_FALSE(ServerFileJob::IsBusy());
    EXPECT_EQ(ReadFile(SaveSlotPaths::SaveFile(2)), fetched);
    // Reads the slots again, so the note below shows that the placed bytes load as a company and
    // not merely that they were copied.
    SaveSlotManager::LoadSlotStates();
    EXPECT_EQ(SaveSlotManager::GetSlotGameState(2).note, "fetched");
    EXPECT_FALSE(std::filesystem::exists(ServerFileJob::TempFilePath()));
    // One confirmation, carrying both the code and the token that was handed out for it.
    EXPECT_EQ(Confirmations(), std::vector<std::string>{"code=GOOD01&token=tok-good"});
}

TEST_F(SaveFileTransferTest, EveryBadAnswerEndsTheFetchOnceClearsTheBusyFlagAndLeavesTheSlotWhole) {
    // Unknown code (404), an empty token, a token that would leave the folder, an error page answered with 200, a
    // cut body, a slow answer, a redirect, and a service that no longer answers.
    for (const std::string_view code :
         {"MISS01", "NONE01", "EVIL01", "PAGE01", "CUT001", "SLOW01", "MOVE01", "GONE01"}) {
        // This code comes last in the list because the server stays down for the rest of the test.
        if (code == "GONE01") {
            server.Stop();
        }
        // The test holds on to the job so that it can still ask for HasFailed after the job has
        // ended.
        auto job = std::make_shared<ServerFileJob>("code=" + std::string(code), ServerFileAddresses::FromSettings());
        job->SetTimeoutMs(500);
        int calls = 0;
        job->Run(
            [](ByteSpan bytes) {
                // The check returns an empty text for acceptable bytes and a reason otherwise.
                // Bytes that give no date, such as the error page, are turned down here.
                return SaveFileStore::ReadDocumentBytes(bytes) != DateTime() ? std::string() : std::string("no save");
            },
            [&calls](ServerFileJob&) { ++calls; });
        RunUntil([&] { return calls > 0; });
        // A second call of the callback would come in these frames and raise the count above one.
        RunFrames(3);
        EXPECT_EQ(calls, 1) << code;
        EXPECT_TRUE(job->HasFailed()) << code;
        EXPECT_FALSE(ServerFileJob::IsBusy()) << code;
        EXPECT_FALSE(std::filesystem::exists(ServerFileJob::TempFilePath())) << code;
        // Compared after each code, so a failure names the answer that touched the slot.
        EXPECT_EQ(ReadFile(SaveSlotPaths::SaveFile(2)), own) << code;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "x"));
    EXPECT_TRUE(Confirmations().empty());
    EXPECT_FALSE(PopupManager::Instance()->toastView->Queue().empty()) << "the player was told";
}

TEST_F(SaveFileTransferTest, AFetchedFileDamagedBeyondItsDateIsToldAndNeitherConfirmedNorPutInPlace) {
    // Makes sure of the premise: a check of the date alone would let these bytes through, so the
    // refusal below must come from reading further.
    ASSERT_NE(SaveFileStore::ReadDocumentBytes(damaged), DateTime()) << "the damage lies past the save's date";
    bool placed = false;
    ASSERT_TRUE(SaveFileTransfer::Download("DMGD01", 2, {[&placed] { placed = true; }}));
    // Waits for the flag and not for `placed`, which must stay false here and would use up the
    // whole time limit.
    RunUntil([] { return !ServerFileJob::IsBusy(); });
    EXPECT_FALSE(placed);
    EXPECT_EQ(ReadFile(SaveSlotPaths::SaveFile(2)), own);
    EXPECT_FALSE(std::filesystem::exists(ServerFileJob::TempFilePath()));
    EXPECT_TRUE(Confirmations().empty()) << "the service keeps the company for another try";
    // The notice names the code as the player typed it.
    const std::string notice = PopupManager::Instance()->toastView->label->GetText();
    EXPECT_NE(notice.find("code DMGD01 "), std::string::npos) << notice;
}

// A fetch that ends while its slot is being played leaves the running company alone: nothing of the slot is reset
// under the game, and the service keeps the company for another try.
TEST_F(SaveFileTransferTest, AFetchThatEndsWhileItsSlotIsPlayedLeavesTheRunningCompanyAlone) {
    bool placed = false;
    ASSERT_TRUE(SaveFileTransfer::Download("GOOD01", 2, {[&placed] { placed = true; }}));
    // The slot comes into play after the fetch was accepted but before any frame has run. A check
    // made when the fetch starts would miss it, so the slot has to be looked at again when the
    // bytes are ready.
    SaveSlotManager::SelectSlot(2);
    GameFlags::SetInGame(true);
    RunUntil([] { return !ServerFileJob::IsBusy(); });
    // The flag is global, so it is cleared before the results are checked.
    GameFlags::SetInGame(false);
    EXPECT_FALSE(placed);
    EXPECT_EQ(ReadFile(SaveSlotPaths::SaveFile(2)), own);
    EXPECT_TRUE(Confirmations().empty());
    const std::string notice = PopupManager::Instance()->toastView->label->GetText();
    EXPECT_NE(notice.find("slot 2 is in play"), std::string::npos) << notice;
}

TEST_F(SaveFileTransferTest, TwoFetchesStartedTogetherRunOneAfterTheOther) {
    std::vector<int> order;
    ASSERT_TRUE(SaveFileTransfer::Download("GOOD01", 1, {[&order] { order.push_back(1); }}));
    // Download accepts a second fetch while the first is under way, and the callbacks must then
    // come in the order of the calls.
    ASSERT_TRUE(SaveFileTransfer::Download("GOOD01", 3, {[&order] { order.push_back(3); }}));
    RunUntil([&] { return order.size() == 2; });
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    EXPECT_EQ(ReadFile(SaveSlotPaths::SaveFile(3)), fetched);
    EXPECT_FALSE(ServerFileJob::IsBusy());
}

TEST_F(SaveFileTransferTest, AMalformedCodeOrAMissingServiceAsksNothing) {
    // One code is too short, one is made of path characters, one would add a field of its own to
    // the `code=` body, and one has six characters but a space among them.
    for (const std::string_view code : {"GOOD0", "../../", "GOOD01&x=1", "GOOD 1"}) {
        EXPECT_FALSE(SaveFileTransfer::Download(code, 2)) << code;
    }
    ServiceSettings::Set(ServiceSettings::kTransferRequestKey, "");
    // This code is well formed and works in the other tests, so the refusal comes from the request
    // address changed above.
    EXPECT_FALSE(SaveFileTransfer::Download("GOOD01", 2));
    EXPECT_FALSE(ServerFileJob::IsBusy());
    EXPECT_EQ(ReadFile(SaveSlotPaths::SaveFile(2)), own);
}

} // namespace
} // namespace sitework
