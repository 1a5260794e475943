/// An HTTPS server on the loopback address, on a port of its own, for the tests of the game's web requests. Its
/// certificate (`loopback_cert.pem`, for localhost and 127.0.0.1) is the one the requests are told to trust.
#pragma once

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace sitework::test {

inline std::filesystem::path WebTestData() {
    return SITEWORK_WEB_TEST_DATA;
}

class LoopbackServer {
public:
    LoopbackServer()
        : server((WebTestData() / "loopback_cert.pem").c_str(), (WebTestData() / "loopback_key.pem").c_str()) {}
    ~LoopbackServer() { Stop(); }

    httplib::Server& Routes() { return server; }
    /// Starts answering; call once the routes are in.
    void Start() {
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void Stop() {
        server.stop();
        if (thread.joinable()) {
            thread.join();
        }
    }
    std::string Url(std::string_view path) const {
        return "https://127.0.0.1:" + std::to_string(port) + std::string(path);
    }
    static std::filesystem::path Certificate() { return WebTestData() / "loopback_cert.pem"; }

private:
    httplib::SSLServer server;
    int port = 0;
    std::thread thread;
};

} // namespace sitework::test
