/*
 * Follows a bug report from submission to its outcome: it is written to a folder of its own, then
 * sent or held back according to the address and the consent in the settings. A local web server
 * plays the receiving service, with one route that accepts, one that fails and one that stalls.
 * Its handlers run on server threads, so the text they record is shared under a mutex. Outcomes
 * come through a callback while frames run, which is why the submit helper drives frames until it
 * has one. The last test starts from a screenshot coroutine instead and looks at the files it
 * leaves.
 */
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "foundation/io/file_store.h"
#include "foundation/io/whole_file.h"
#include "foundation/tasks/task_library_host.h"
#include "services/reports/bug_report_capture.h"
#include "services/reports/bug_report_outbox.h"
#include "services/service_settings.h"
#include "services/web/loopback_server.h"
#include "services/web/web_client.h"
#include "support/temporary_directory.h"
#include "ui/popups/popup_manager.h"
#include "ui/popups/toast_view.h"
#include "ui/ui_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

namespace sitework {
namespace {

/// A report service on the loopback address that keeps what it was sent; its slow route answers after a while.
class BugReportTest : public test::UITest {
protected:
    BugReportTest() {
        // Comes first so that files written through the store land in this test's temporary
        // folder.
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        httplib::Server& routes = server.Routes();
        routes.Post("/reports", [this](const httplib::Request& asked, httplib::Response&) {
            const std::lock_guard lock(mutex);
            // Joins the form's parts and the authorization header with bars, so that one string
            // comparison checks the whole request. No status is set, which the server library
            // answers as 200.
            received = asked.get_file_value("subject").content + "|" + asked.get_file_value("body").content + "|" +
                       asked.get_file_value("attachment").filename + "|" + asked.get_file_value("attachment").content +
                       "|" + asked.get_header_value("Authorization");
        });
        routes.Post("/broken", [](const httplib::Request&, httplib::Response& answer) { answer.status = 500; });
        routes.Post("/slow", [](const httplib::Request&, httplib::Response&) {
            // Far longer than the 200 ms that Submit waits before cancelling, so the cancel meets
            // a request still in flight.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        });
        server.Start();
        // The server presents its own test certificate, which the client has to be told to accept.
        ServiceSettings::Set(ServiceSettings::kTrustedCertificateKey, test::LoopbackServer::Certificate().string());
    }

    void SetUpService(std::string_view path, bool consent) {
        ServiceSettings::Set(ServiceSettings::kReportAddressKey, server.Url(path));
        ServiceSettings::Set(ServiceSettings::kReportTokenKey, "token-of-the-settings");
        ServiceSettings::SetReportConsent(consent);
    }

    static BugReport Report() {
        // The attachment's name climbs out of the report's folder on purpose; the tests expect it
        // to be cut down to "log.txt" on disk and in the request.
        return {"Crane hook stuck", "At the quarry.", {{"../../logs/log.txt", Bytes{'l', 'o', 'g'}}}};
    }

    /// Submits the report and runs frames until its outcome comes.
    BugReportResult Submit(bool cancel = false) {
        // Stays empty until the callback runs, which sets "no outcome yet" apart from every real
        // outcome.
        std::optional<BugReportResult> result;
        BugReportOutbox::Submit(Report(), [&result](const BugReportResult& outcome) { result = outcome; });
        if (cancel) {
            // Sleeps without running frames, to let the request get under way before it is
            // cancelled.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            BugReportOutbox::CancelSend();
        }
        // Bounds the wait, so an outcome that does not come fails the test after ten seconds
        // instead of hanging it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!result && std::chrono::steady_clock::now() < end) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(result.has_value());
        EXPECT_FALSE(BugReportOutbox::IsSending());
        // After a timeout the optional is empty; falling back to a default result lets the calling
        // test go on and report its own failures.
        return result.value_or(BugReportResult{});
    }

    static std::string Text(const std::filesystem::path& path) {
        const Bytes bytes = ReadFile(path);
        return {bytes.begin(), bytes.end()};
    }
    static std::string LastToast() {
        const std::vector<ToastData>& toasts = PopupManager::Instance()->toastView->Queue();
        // Calling back() on an empty queue is undefined, so no toast reads as an empty string.
        return toasts.empty() ? std::string() : toasts.back().text;
    }
    std::string Received() {
        const std::lock_guard lock(mutex);
        return received;
    }

    test::TemporaryDirectory folder;
    test::LoopbackServer server;
    std::mutex mutex;
    std::string received;
};

TEST_F(BugReportTest, AReportIsAlwaysKeptAndSentOnlyToTheAddressOfTheSettingsWithTheConsent) {
    // The counter is compared with this starting value, so connections made before the test do not
    // matter.
    const std::uint64_t attempts = WebClient::ConnectionAttempts();
    BugReportResult result = Submit();
    EXPECT_EQ(result.outcome, BugReportOutcome::Kept) << "no address";
    EXPECT_EQ(Text(result.folder / "report.txt"), "Crane hook stuck\n\nAt the quarry.\n");
    EXPECT_EQ(Text(result.folder / "log.txt"), "log") << "the attachment's name cannot leave the folder";
    EXPECT_EQ(result.folder.parent_path(), BugReportOutbox::Folder());

    // Now the address and token are set and consent alone is missing, which must be enough to hold
    // the report back.
    SetUpService("/reports", false);
    EXPECT_EQ(Submit().outcome, BugReportOutcome::Kept) << "no consent";
    // Compared after both submissions, so it covers the missing address and the missing consent.
    EXPECT_EQ(WebClient::ConnectionAttempts(), attempts) << "nothing was sent";

    ServiceSettings::SetReportConsent(true);
    result = Submit();
    EXPECT_EQ(result.outcome, BugReportOutcome::Sent);
    // The token of the settings arrives as a bearer token in the authorization header.
    EXPECT_EQ(Received(), "Crane hook stuck|At the quarry.|log.txt|log|Bearer token-of-the-settings");
    EXPECT_EQ(LastToast(), "The report was sent.");
}

TEST_F(BugReportTest, AFailedOrCancelledSendSaysSoOnceAndKeepsTheReport) {
    SetUpService("/broken", true);
    BugReportResult result = Submit();
    EXPECT_EQ(result.outcome, BugReportOutcome::Failed);
    EXPECT_TRUE(std::filesystem::exists(result.folder / "report.txt"));
    EXPECT_NE(LastToast().find("could not be sent"), std::string::npos) << LastToast();

    SetUpService("/slow", true);
    result = Submit(true);
    EXPECT_EQ(result.outcome, BugReportOutcome::Cancelled);
    EXPECT_TRUE(std::filesystem::exists(result.folder / "report.txt"));
    // LastToast reads the newest entry, so a failure notice queued after the cancelled one would
    // be caught here.
    EXPECT_NE(LastToast().find("was not sent"), std::string::npos) << "only the cancelled notice: " << LastToast();
    TakeWarnings();
}

TEST_F(BugReportTest, OnlyTheNewestReportsAreKept) {
    for (std::size_t i = 0; i < BugReportOutbox::kKeptReports + 3; ++i) {
        // The callback is empty, so the outbox has to cope with nobody listening. No frames run in
        // this test: the old reports must be gone by the time Submit returns.
        BugReportOutbox::Submit(Report(), {}, false);
    }
    std::size_t kept = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(BugReportOutbox::Folder())) {
        ++kept;
    }
    // Submissions this close together also need folder names that differ, or fewer folders than
    // the limit would be left.
    EXPECT_EQ(kept, BugReportOutbox::kKeptReports);
}

TEST_F(BugReportTest, TheScreenshotReportMarksItsStartAndSendsTheFrameAsAJpeg) {
    EXPECT_FALSE(BugReportCapture::IsCaptureStarted());
    BugReportCapture::ClearCaptureFlag();
    EXPECT_FALSE(BugReportCapture::IsCaptureStarted());
    {
        // Creates the coroutine and destroys it without a single step. The flag must be set by the
        // body when it runs, not by the call that makes the routine.
        Routine unused = BugReportCapture::CaptureAndSend();
    }
    EXPECT_FALSE(BugReportCapture::IsCaptureStarted()) << "a routine never run does nothing";

    TaskLibraryHost::Instance().StartCoroutine(BugReportCapture::CaptureAndSend());
    RunFrames(3);
    EXPECT_TRUE(BugReportCapture::IsCaptureStarted());
    std::vector<std::filesystem::path> reports;
    for (const auto& entry : std::filesystem::directory_iterator(BugReportOutbox::Folder())) {
        reports.push_back(entry.path());
    }
    // Stops the test here if the count is wrong, because reports[0] is read next.
    ASSERT_EQ(reports.size(), 1u);
    bool jpeg = false;
    for (const auto& entry : std::filesystem::directory_iterator(reports[0])) {
        const std::string name = entry.path().filename().string();
        // The middle of the name varies from run to run, so the fixed start and ending identify
        // the picture.
        if (name.starts_with("screenshot-") && name.ends_with(".jpg")) {
            const Bytes bytes = ReadFile(entry.path());
            // The size is checked first, so a short file is not read past its end. FF D8 are the
            // two bytes that open a JPEG file.
            jpeg = bytes.size() > 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
        }
    }
    EXPECT_TRUE(jpeg);
    EXPECT_TRUE(BugReportCapture::IsCaptureStarted()) << "until it is cleared";
    BugReportCapture::ClearCaptureFlag();
    EXPECT_FALSE(BugReportCapture::IsCaptureStarted());
    EXPECT_EQ(BugReportCapture::ScreenshotName("desk", "20260101-120000"), "screenshot-desk_20260101-120000.jpg");
}

} // namespace
} // namespace sitework
