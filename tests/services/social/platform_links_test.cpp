/*
 * Checks that a ping makes no connection until its address is set, and that its text reaches the
 * server as one escaped piece of the path. The first half compares WebClient's count of connection
 * attempts; the second reads the target back from a loopback server. The handler runs on a server
 * thread, so `asked` is shared under a mutex.
 */
#include "services/service_settings.h"
#include "services/social/platform_links.h"
#include "services/web/loopback_server.h"
#include "services/web/web_client.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace sitework {
namespace {

using PlatformLinksTest = test::EngineTest;

TEST_F(PlatformLinksTest, APingGoesOnlyToASetAddressWithItsTextEncoded) {
    test::LoopbackServer server;
    std::mutex mutex;
    std::string asked;
    server.Routes().Get(R"(/ping/(.*))", [&](const httplib::Request& request, httplib::Response&) {
        const std::lock_guard lock(mutex);
        asked = request.target;
    });
    server.Start();
    const std::uint64_t attempts = WebClient::ConnectionAttempts();
    PlatformLinks::SendPingA("level 2");
    EXPECT_FALSE(PlatformLinks::OpenPlatformLink()) << "no page set";
    RunFrames(2);
    EXPECT_EQ(WebClient::ConnectionAttempts(), attempts);

    ServiceSettings::Set(ServiceSettings::kTrustedCertificateKey, test::LoopbackServer::Certificate().string());
    ServiceSettings::Set(PlatformLinks::kFirstPingKey, server.Url("/ping/"));
    PlatformLinks::SendPingA("../x?y=1&z");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (bool done = false; !done && std::chrono::steady_clock::now() < end;) {
        RunFrames(1);
        const std::lock_guard lock(mutex);
        done = !asked.empty();
    }
    const std::lock_guard lock(mutex);
    // `target` is the path as it came over the wire, still escaped. An unescaped `?` would have
    // started a query here.
    EXPECT_EQ(asked, "/ping/..%2Fx%3Fy%3D1%26z");
}

} // namespace
} // namespace sitework
