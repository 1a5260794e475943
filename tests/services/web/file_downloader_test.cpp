/*
 * Downloads a file from a loopback server and checks when the local copy is kept, replaced or left
 * alone after a failure. Make builds a downloader that already knows its progress, final address
 * or refusal; Run then starts its coroutine and steps frames until it ends. The server's answers
 * hang on `newer` and `cut`, which a test sets beforehand, and `downloads` tells whether the body
 * was asked for. These are atomic because the handlers run on server threads.
 */
#include "foundation/io/whole_file.h"
#include "foundation/tasks/task_library_host.h"
#include "services/web/file_downloader.h"
#include "services/web/loopback_server.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace sitework {
namespace {

/// A server with a data file of 2000 bytes, dated either long ago or far ahead, that counts its downloads.
class FileDownloaderTest : public test::EngineTest {
protected:
    FileDownloaderTest() {
        httplib::Server& routes = server.Routes();
        const auto serve = [this](const httplib::Request& asked, httplib::Response& answer) {
            answer.set_header("Last-Modified",
                              newer ? "Fri, 01 Jan 2100 00:00:00 GMT" : "Thu, 01 Jan 1970 00:00:10 GMT");
            // httplib sends HEAD requests through the same handler, so a mere question about size
            // and date is not counted as a download.
            if (asked.method == "GET") {
                ++downloads;
            }
            if (cut && asked.method == "GET") {
                // Announces all 2000 bytes but sends 100 and gives up, so the client sees a body
                // that ends too early.
                answer.set_content_provider(content.size(), "application/octet-stream",
                                            [this](std::size_t, std::size_t, httplib::DataSink& sink) {
                                                sink.write(content.data(), 100);
                                                return false;
                                            });
                return;
            }
            answer.set_content(content, "application/octet-stream");
        };
        routes.Get("/data.bin", serve);
        routes.Get("/moved.bin", [this](const httplib::Request&, httplib::Response& answer) {
            answer.set_redirect(server.Url("/data.bin"));
        });
        server.Start();
    }

    // Tests read progress, address and failure straight after this, before any frame has run. A
    // refusal therefore shows up without Run.
    std::unique_ptr<FileDownloader> Make(std::string_view path = "/data.bin", bool refuseRedirect = false) {
        return std::make_unique<FileDownloader>(server.Url(path), file, nullptr, refuseRedirect, false,
                                                test::LoopbackServer::Certificate());
    }
    void Run(FileDownloader& downloader) {
        TaskLibraryHost::Instance().StartCoroutine(downloader.Download());
        WaitFor(downloader);
    }
    // Runs frames until the download that is under way ends, at most ten seconds.
    void WaitFor(const FileDownloader& downloader) {
        // Running out of time is no failure in itself, so the caller has to check how the download
        // ended.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!downloader.IsFinished() && !downloader.HasFailed() && std::chrono::steady_clock::now() < end) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    void WriteLocal(std::size_t size, char fill) { WriteFileAtomically(file, AsBytes(std::string(size, fill))); }
    std::string Local() const {
        const Bytes bytes = ReadFile(file);
        return {bytes.begin(), bytes.end()};
    }

    test::TemporaryDirectory folder;
    // Built from `folder`, which must therefore be declared before it.
    std::filesystem::path file = folder.Path() / "downloads" / "data.bin";
    test::LoopbackServer server;
    std::string content = std::string(2000, 'n');
    std::atomic<bool> newer = false;
    std::atomic<bool> cut = false;
    std::atomic<int> downloads = 0;
};

TEST_F(FileDownloaderTest, TheFileComesWholeUnlessTheLocalCopyIsAsLargeAndNotOlder) {
    // A `localSize` of -1 stands for no local file. `progressBefore` is the local size over the
    // server's 2000 bytes, so 1000 gives 0.5 and 3000 gives 1.5, while a copy older than the
    // server's counts as 0.
    struct Case {
        const char* what;
        int localSize;
        bool serverNewer;
        int downloads;
        float progressBefore;
    };
    const Case cases[] = {
        {"no local copy", -1, false, 1, 0.0f},
        {"the same size and not older", 2000, false, 0, 1.0f},
        {"half of it, not older", 1000, false, 1, 0.5f},
        {"larger than the server's", 3000, false, 1, 1.5f},
        {"older than the server's", 2000, true, 1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts without a file and with the count at zero, so nothing carries over
        // from the case before.
        std::filesystem::remove(file);
        if (c.localSize >= 0) {
            WriteLocal(static_cast<std::size_t>(c.localSize), 'o');
        }
        newer = c.serverNewer;
        downloads = 0;
        const auto downloader = Make();
        ASSERT_FALSE(downloader->HasFailed()) << downloader->GetErrorText();
        EXPECT_FLOAT_EQ(downloader->GetProgress(), c.serverNewer || c.localSize < 0 ? 0.0f : c.progressBefore);
        Run(*downloader);
        EXPECT_TRUE(downloader->IsFinished());
        EXPECT_EQ(downloads, c.downloads);
        // The fill letter tells whose bytes these are: `o` for the local copy, `n` for the
        // server's. The half copy must end as 2000 times `n`, so a download that merely appended
        // the second half to the old bytes would fail here.
        EXPECT_EQ(Local(), c.downloads > 0 ? content : std::string(2000, 'o'));
        EXPECT_FALSE(FileDownloader::IsDownloadRunning());
    }
}

TEST_F(FileDownloaderTest, AFailedTransferIsReportedAndLeavesTheOldCopy) {
    WriteLocal(2000, 'o');
    // The local copy has the server's size, so without a newer date there would be nothing to
    // transfer and `cut` would never come into play.
    newer = true;
    cut = true;
    const auto downloader = Make();
    Run(*downloader);
    EXPECT_TRUE(downloader->HasFailed());
    EXPECT_FALSE(downloader->GetErrorText().empty());
    EXPECT_EQ(Local(), std::string(2000, 'o'));
    // Neither the old copy nor the folder beside it may show traces of the 100 bytes that did
    // arrive.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
    EXPECT_FALSE(FileDownloader::IsDownloadRunning());
    TakeWarnings();
}

TEST_F(FileDownloaderTest, ARefusedRedirectFailsAtOnceAndAnAllowedOneReachesTheFile) {
    const auto refused = Make("/moved.bin", true);
    EXPECT_TRUE(refused->HasFailed());
    EXPECT_EQ(refused->GetErrorText(), std::string(FileDownloader::kRedirectRefused) + server.Url("/data.bin"));
    // Starting a downloader that has already failed must not fetch anything after all.
    Run(*refused);
    EXPECT_FALSE(std::filesystem::exists(file));

    const auto followed = Make("/moved.bin");
    // The address is already the redirect's target before the download starts.
    EXPECT_EQ(followed->GetAddress(), server.Url("/data.bin"));
    Run(*followed);
    EXPECT_EQ(Local(), content);
}

TEST_F(FileDownloaderTest, TwoDownloadsRunOneAfterTheOther) {
    // Both are made while no local file exists. The second keeps to that finding even though the
    // first has written the file by the time its turn comes.
    const auto first = Make();
    const auto second = Make();
    TaskLibraryHost::Instance().StartCoroutine(first->Download());
    TaskLibraryHost::Instance().StartCoroutine(second->Download());
    RunFrames(1);
    EXPECT_TRUE(FileDownloader::IsDownloadRunning());
    EXPECT_FALSE(second->IsFinished());
    // Each wait has its own ten seconds, so the second download is not charged for the time spent
    // on the first.
    WaitFor(*first);
    WaitFor(*second);
    EXPECT_TRUE(first->IsFinished());
    EXPECT_TRUE(second->IsFinished());
    EXPECT_EQ(downloads, 2) << "each asked before the file was there, so each fetches it whole";
    EXPECT_EQ(Local(), content);
}

} // namespace
} // namespace sitework
