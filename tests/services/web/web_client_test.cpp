/*
 * Runs WebClient::Perform against a loopback server whose routes give fixed answers, and checks
 * the lookup from file extensions to media types. The fixture registers its routes and starts the
 * server before a test body runs. Each client test then takes a request from Get, changes the
 * fields under test and compares the response that comes back. The media type test at the end
 * needs neither fixture nor server.
 */
#include "services/web/loopback_server.h"
#include "services/web/media_type_table.h"
#include "services/web/web_client.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace sitework {
namespace {

/// A server with one route for each good and bad answer that a request must tell apart.
class WebClientTest : public testing::Test {
protected:
    WebClientTest() {
        httplib::Server& routes = server.Routes();
        routes.Get("/ok", [](const httplib::Request&, httplib::Response& answer) {
            answer.set_content("hello", "text/plain");
        });
        routes.Get("/missing", [](const httplib::Request&, httplib::Response& answer) {
            answer.status = 404;
            answer.set_content("<html>not here</html>", "text/html");
        });
        routes.Get("/cut", [](const httplib::Request&, httplib::Response& answer) {
            // Announces 1000 bytes, writes 10 and returns false, which makes httplib give up the
            // answer, so the client has its status 200 but a body 990 bytes short.
            answer.set_content_provider(1000, "application/octet-stream",
                                        [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                            sink.write("0123456789", 10);
                                            return false;
                                        });
        });
        routes.Get("/slow", [](const httplib::Request&, httplib::Response& answer) {
            // Longer than the 300 ms that the table of bad answers allows, yet well within the
            // 5000 ms that Get sets.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            answer.set_content("late", "text/plain");
        });
        routes.Get("/moved", [this](const httplib::Request&, httplib::Response& answer) {
            // The address is built when the request arrives, by which time the server has started.
            // Without a status of its own, set_redirect answers 302.
            answer.set_redirect(server.Url("/ok"));
        });
        routes.Get("/big", [](const httplib::Request&, httplib::Response& answer) {
            answer.set_content(std::string(5000, 'x'), "text/plain");
        });
        routes.Post("/echo", [](const httplib::Request& asked, httplib::Response& answer) {
            // Joins the header and the body with a bar, so one comparison checks both.
            answer.set_content(asked.get_header_value("Content-Type") + "|" + asked.body, "text/plain");
        });
        routes.Post("/form", [](const httplib::Request& asked, httplib::Response& answer) {
            // For a part that was not sent httplib gives an empty value, which would show as a gap
            // between the bars.
            const httplib::MultipartFormData file = asked.get_file_value("file");
            answer.set_content(asked.get_file_value("value").content + "|" + file.filename + "|" + file.content_type +
                                   "|" + file.content,
                               "text/plain");
        });
        // Started last, so that no request can arrive while the routes are still being added.
        server.Start();
    }

    // Only builds the request and sends nothing. The posting tests start from it too and then set
    // their own method.
    WebRequest Get(std::string_view path) const {
        WebRequest request;
        request.url = server.Url(path);
        request.trustedCertificate = test::LoopbackServer::Certificate();
        request.timeoutMs = 5000;
        return request;
    }

    // Each test gets a fixture of its own, so one that stops the server leaves the others
    // untouched.
    test::LoopbackServer server;
};

TEST_F(WebClientTest, EveryBadAnswerEndsAsTheFailureItIs) {
    struct Case {
        std::string_view path;
        WebFailure failure;
        // Stays 0 when the time runs out before a status has arrived.
        long status;
        int timeoutMs = 5000;
        std::uint64_t maxBytes = 1u << 20;
    };
    // Values are filled in by position, so the row for "/big" must repeat the timeout of 5000 to
    // reach its limit of 100 bytes. "/cut" and "/big" fail despite their status 200.
    const Case cases[] = {
        {"/ok", WebFailure::None, 200},          {"/missing", WebFailure::Status, 404},
        {"/cut", WebFailure::CutShort, 200},     {"/slow", WebFailure::TimedOut, 0, 300},
        {"/moved", WebFailure::Redirected, 302}, {"/big", WebFailure::TooLarge, 200, 5000, 100},
    };
    for (const Case& c : cases) {
        WebRequest request = Get(c.path);
        request.timeoutMs = c.timeoutMs;
        request.maxBytes = c.maxBytes;
        const WebResponse response = WebClient::Perform(request);
        EXPECT_EQ(response.failure, c.failure) << c.path << ": " << response.error;
        EXPECT_EQ(response.status, c.status) << c.path;
    }
}

TEST_F(WebClientTest, AGoodAnswerIsReadWholeAndARedirectIsFollowedOnlyWhenAllowed) {
    WebResponse response = WebClient::Perform(Get("/ok"));
    EXPECT_TRUE(response.Succeeded());
    EXPECT_EQ(response.body, "hello");
    EXPECT_EQ(response.contentLength, 5);

    WebRequest moved = Get("/moved");
    response = WebClient::Perform(moved);
    EXPECT_EQ(response.failure, WebFailure::Redirected);
    // A refused redirect still reports its target, so the final address alone does not tell
    // whether it was followed.
    EXPECT_EQ(response.finalUrl, server.Url("/ok"));
    moved.followRedirects = true;
    response = WebClient::Perform(moved);
    EXPECT_TRUE(response.Succeeded()) << response.error;
    EXPECT_EQ(response.body, "hello");
    EXPECT_EQ(response.finalUrl, server.Url("/ok"));
}

TEST_F(WebClientTest, APeerThatTheRequestDoesNotTrustIsRefusedAndTheTrustHoldsForThatRequestOnly) {
    WebRequest request = Get("/ok");
    request.trustedCertificate = test::WebTestData() / "other_cert.pem";
    EXPECT_EQ(WebClient::Perform(request).failure, WebFailure::Insecure);
    // The system's store does not know the loopback certificate either: no trust was left behind.
    request.trustedCertificate.clear();
    EXPECT_EQ(WebClient::Perform(request).failure, WebFailure::Insecure);
    EXPECT_TRUE(WebClient::Perform(Get("/ok")).Succeeded());
}

TEST_F(WebClientTest, ARefusedConnectionAndAnAddressThatIsNotHttpsFail) {
    WebRequest request = Get("/ok");
    // The request was built beforehand and keeps the server's address, where nothing listens any
    // more.
    server.Stop();
    EXPECT_EQ(WebClient::Perform(request).failure, WebFailure::Unreachable);

    // The count is compared with its value after the refused connection, not with zero. It must
    // not move: an empty address, a wrong scheme or a missing host is turned down before
    // connecting.
    const std::uint64_t attempts = WebClient::ConnectionAttempts();
    for (const std::string_view url : {"", "http://127.0.0.1/ok", "file:///etc/passwd", "https://", "https:///x"}) {
        request.url = url;
        EXPECT_EQ(WebClient::Perform(request).failure, WebFailure::BadAddress) << url;
    }
    EXPECT_EQ(WebClient::ConnectionAttempts(), attempts);
}

TEST_F(WebClientTest, PostsCarryTheirTextOrTheirFormAndABodyFileIsKeptOnlyWhenWhole) {
    WebRequest post = Get("/echo");
    post.method = WebMethod::Post;
    // Only the value is encoded: "/" becomes %2F and "&" becomes %26, while letters, digits and
    // dots stay. A bare "&" would begin another form field.
    post.body = "code=" + WebClient::Encode("Ab1/../&x");
    post.contentType = "application/x-www-form-urlencoded";
    EXPECT_EQ(WebClient::Perform(post).body, "application/x-www-form-urlencoded|code=Ab1%2F..%2F%26x");

    WebRequest form = Get("/form");
    form.method = WebMethod::Post;
    form.fields = {{"value", "save"}};
    form.files.push_back({"file", "slot.png", std::string(MediaTypeTable::ForFileName("slot.png")), {1, 2, 3}});
    // The file's bytes avoid zero, since a string built from a literal ends at the first one.
    EXPECT_EQ(WebClient::Perform(form).body, std::string("save|slot.png|image/png|\x01\x02\x03"));

    test::TemporaryDirectory folder;
    WebRequest cut = Get("/cut");
    cut.bodyFile = folder.Path() / "download.part";
    EXPECT_EQ(WebClient::Perform(cut).failure, WebFailure::CutShort);
    // Ten bytes had arrived before the cut, and none of them may stay on disk.
    EXPECT_FALSE(std::filesystem::exists(cut.bodyFile));
    WebRequest whole = Get("/big");
    whole.bodyFile = cut.bodyFile;
    EXPECT_TRUE(WebClient::Perform(whole).Succeeded());
    EXPECT_EQ(std::filesystem::file_size(whole.bodyFile), 5000u);
}

TEST(MediaTypeTableTest, ExtensionsAreFoundInAnyCaseWithTheirDotAndUnknownOnesAreBinary) {
    EXPECT_EQ(MediaTypeTable::GetMediaType(".PNG"), "image/png");
    EXPECT_EQ(MediaTypeTable::GetMediaType(".json"), "application/json");
    // GetMediaType needs the leading dot, whereas GetMimeType takes the extension with or without
    // it. They differ on empty text too: the first gives the default type, the second throws.
    EXPECT_EQ(MediaTypeTable::GetMediaType("png"), MediaTypeTable::kDefaultType);
    EXPECT_EQ(MediaTypeTable::GetMediaType(""), MediaTypeTable::kDefaultType);
    EXPECT_EQ(MediaTypeTable::GetMediaType(".nosuchthing"), MediaTypeTable::kDefaultType);
    EXPECT_EQ(MediaTypeTable::GetMimeType("Jpg"), MediaTypeTable::GetMimeType(".jpg"));
    EXPECT_EQ(MediaTypeTable::GetMimeType("jpg"), "image/jpeg");
    EXPECT_THROW(MediaTypeTable::GetMimeType(""), std::invalid_argument);
    // The dot belongs to the folder, so the file name has no extension.
    EXPECT_EQ(MediaTypeTable::ForFileName("dir.d/report"), MediaTypeTable::kDefaultType);
    EXPECT_EQ(MediaTypeTable::ForFileName("log.txt"), "text/plain");
    const std::span<const MediaTypeEntry> entries = media_types::Entries();
    EXPECT_GT(entries.size(), 400u);
    // Equal neighbours would pass this check, so it proves the order but not that each extension
    // is unique.
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(), [](const MediaTypeEntry& a, const MediaTypeEntry& b) {
        return a.extension < b.extension;
    }));
}

} // namespace
} // namespace sitework
