/*
 * Tests the capture of logged errors, from the recent lines an error takes along to the batches
 * posted to a collection service. A local server plays both the switch that turns capture on and
 * the service that receives the records. Some tests feed messages straight to the capture, while
 * the last one goes through the real log once the switch has registered it. Queue and registration
 * are static, and requests finish in the background, so the helpers run frames until an effect
 * shows.
 */
#include "services/reports/log_capture.h"
#include "services/service_settings.h"
#include "services/web/loopback_server.h"
#include "services/web/web_client.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace sitework {
namespace {

/// A switch and a collection service on the loopback address; the switch answers what the test sets.
class LogCaptureTest : public test::EngineTest {
protected:
    LogCaptureTest() {
        httplib::Server& routes = server.Routes();
        routes.Post("/switch", [this](const httplib::Request&, httplib::Response& answer) {
            // Read when a request comes in, so a test changes the switch by assigning the string
            // before it asks again.
            answer.set_content(switchAnswer, "text/plain");
        });
        routes.Post("/collect", [this](const httplib::Request& asked, httplib::Response&) {
            // Counts records whose message starts with "failure", the word these tests begin their
            // own errors with.
            if (asked.get_file_value("message").content.starts_with("failure")) {
                ++collected;
            }
        });
        server.Start();
        ServiceSettings::Set(ServiceSettings::kTrustedCertificateKey, test::LoopbackServer::Certificate().string());
        ServiceSettings::Set(ServiceSettings::kLogSwitchAddressKey, server.Url("/switch"));
        ServiceSettings::Set(ServiceSettings::kReportAddressKey, server.Url("/collect"));
    }
    // The subscription is static; left in place, it would go on capturing during later tests.
    ~LogCaptureTest() override { LogCapture::Unregister(); }

    template <class Condition>
    void RunUntil(Condition done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < end) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    void AskSwitch() {
        // A refusal changes nothing that could be waited for, so this waits for the connection
        // count to rise and then gives the answer three more frames.
        const std::uint64_t before = WebClient::ConnectionAttempts();
        LogCapture::CheckRemoteEnable();
        RunUntil([&] { return WebClient::ConnectionAttempts() > before; });
        RunFrames(3);
    }

    test::LoopbackServer server;
    std::string switchAnswer = std::string(LogCapture::kExpectedAnswer);
    // Atomic because server threads raise it while the test polls it.
    std::atomic<int> collected = 0;
};

TEST_F(LogCaptureTest, AnErrorCarriesTheLastFiveLinesAndTheSameErrorIsQueuedOnce) {
    for (int line = 1; line <= 6; ++line) {
        LogCapture::OnLogMessage(LogType::Info, "line \"" + std::to_string(line) + "\"\n");
    }
    EXPECT_EQ(LogCapture::RecentMessages().front(), "line '2' ");
    LogCapture::OnLogMessage(LogType::Error, "failure A");
    LogCapture::OnLogMessage(LogType::Error, "failure A");
    LogCapture::OnLogMessage(LogType::Error, "failure B");
    // "failure A" is still queued, so it is dropped although "failure B" came in between. The next
    // message carries the capture's own mark and is left out, which keeps its own failures from
    // feeding it.
    LogCapture::OnLogMessage(LogType::Error, "failure A");
    LogCapture::OnLogMessage(LogType::Error, "failure [log capture] of its own");
    const std::vector<CaptureRecord> queue = LogCapture::Queue();
    ASSERT_EQ(queue.size(), 2u);
    // The double spaces come from the space that replaced each line break, followed by the
    // separator.
    EXPECT_EQ(queue[0].history, "line '2'  | line '3'  | line '4'  | line '5'  | line '6' ");
    EXPECT_EQ(queue[1].message, "failure B");
    // The first error took the collected lines with it, and no info line was logged before the
    // second.
    EXPECT_TRUE(queue[1].history.empty());
}

TEST_F(LogCaptureTest, NothingIsAskedOrSentWithoutConsentAndTheQueueIsCapped) {
    const std::uint64_t attempts = WebClient::ConnectionAttempts();
    LogCapture::CheckRemoteEnable();
    RunFrames(3);
    EXPECT_FALSE(LogCapture::IsRegistered());
    // Ten more than fit: failures 0 to 9 are pushed out, and "failure 10" becomes the front.
    for (std::size_t i = 0; i < LogCapture::kQueueLimit + 10; ++i) {
        LogCapture::OnLogMessage(LogType::Error, "failure " + std::to_string(i));
    }
    LogCapture::SendPending();
    RunFrames(3);
    EXPECT_EQ(WebClient::ConnectionAttempts(), attempts);
    const std::vector<CaptureRecord> queue = LogCapture::Queue();
    // The refused send must also leave the queue as it was.
    ASSERT_EQ(queue.size(), LogCapture::kQueueLimit);
    EXPECT_EQ(queue.front().message, "failure 10") << "the oldest went";
}

TEST_F(LogCaptureTest, OnlyTheExpectedAnswerSwitchesCaptureOnOnceAndThenFullBatchesAreSent) {
    ServiceSettings::SetReportConsent(true);
    switchAnswer = "no";
    AskSwitch();
    EXPECT_FALSE(LogCapture::IsRegistered());

    switchAnswer = std::string(LogCapture::kExpectedAnswer);
    AskSwitch();
    ASSERT_TRUE(LogCapture::IsRegistered());
    LogCapture::Register();
    Log::Error("failure logged once");
    EXPECT_EQ(LogCapture::Queue().size(), 1u) << "one subscription";
    // Adds three to the one already queued, one short of a batch of five.
    for (int i = 1; i < 4; ++i) {
        Log::Error("failure {}", i);
    }
    LogCapture::Tick();
    EXPECT_EQ(LogCapture::Queue().size(), 4u) << "four wait for a fifth";
    Log::Error("failure 5");
    LogCapture::Tick();
    // The queue is emptied as the batch is handed over, before the service has counted the
    // records, hence the wait below.
    EXPECT_TRUE(LogCapture::Queue().empty());
    RunUntil([&] { return collected == 5; });
    EXPECT_EQ(collected, 5);
    TakeErrors();
}

} // namespace
} // namespace sitework
