/// Fetches a file that the transfer service holds under a code: the code is posted to the service's request
/// address, which answers with the file's token; the file is then downloaded from the download address with the
/// token and the save extension into a temporary file, and the download is confirmed to the service. Every step is
/// checked (the token is a short run of letters, digits, '-' and '_', the download is not redirected, its status is
/// 2xx and its body whole and no longer than a limit, and the caller's check accepts its bytes), and whatever way
/// the job ends, it ends once: the busy flag is cleared, the next waiting job starts, and `done` runs on the main
/// thread with `HasFailed` telling the caller whether the temporary file may be used. A failure is shown to the
/// player as a notice.
#pragma once

#include "foundation/io/bytes.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace sitework {

struct ServerFileAddresses {
    std::string request;
    /// The token and the save extension follow it.
    std::string downloadBase;
    std::string confirmation;
    /// The certificate that the requests trust; empty for the system's store.
    std::filesystem::path trustedCertificate;

    /// The transfer service's addresses from the settings, read on the main thread: the transfer itself runs on a
    /// worker.
    static ServerFileAddresses FromSettings();
};

class ServerFileJob : public std::enable_shared_from_this<ServerFileJob> {
public:
    static constexpr std::string_view kConfirmationSeparator = "&token=";
    static constexpr std::string_view kSaveExtension = ".sav";
    static constexpr std::string_view kTempFileName = "server_file.part";
    static constexpr std::size_t kMaxTokenLength = 64;
    static constexpr std::uint64_t kMaxBytes = 64ull << 20;
    static constexpr int kTimeoutMs = 30000;
    /// How long the failure notice stays, in seconds.
    static constexpr float kNoticeSeconds = 2.0f;

    /// Why the downloaded bytes cannot be taken, for the notice; empty when they can. Run on the main thread, before
    /// the download is confirmed to the service.
    using Check = std::function<std::string(ByteSpan bytes)>;

    ServerFileJob(std::string requestText, ServerFileAddresses addresses);

    /// Starts the job, or queues it behind the one that is running. Main thread.
    void Run(Check check, std::function<void(ServerFileJob&)> done);

    bool HasFailed() const { return failed; }
    /// Why it failed, for the log and the notice.
    const std::string& FailureText() const { return failure; }
    const std::string& RequestText() const { return requestText; }
    /// The token the service answered; empty until then.
    const std::string& ResponseText() const { return responseText; }
    /// Used only in tests, to shorten the waits.
    void SetTimeoutMs(int milliseconds) { timeoutMs = milliseconds; }

    static std::filesystem::path TempFilePath();
    static bool IsBusy();
    static bool IsSafeToken(std::string_view token);

private:
    struct Outcome;
    void Begin();
    void Finish(std::string failureText);
    static Outcome Transfer(const std::string& requestText, const ServerFileAddresses& addresses, int timeoutMs);

    std::string requestText;
    ServerFileAddresses addresses;
    std::string responseText;
    std::string failure;
    bool failed = false;
    int timeoutMs = kTimeoutMs;
    Check check;
    std::function<void(ServerFileJob&)> done;
};

} // namespace sitework
