/// The transport of the transfer codes over the game's web client: verified HTTPS to the addresses of the settings.
#pragma once

#include "services/web/i_web_transport.h"
#include "services/web/web_client.h"

#include <filesystem>
#include <string>

namespace sitework {

class HttpsTransport final : public IWebTransport {
public:
    /// The certificate is read from the settings here, on the main thread, since `PostText` may run on a worker.
    explicit HttpsTransport(std::filesystem::path trustedCertificate);

    /// Any thread.
    std::string PostText(std::string_view url, std::string_view body, std::string_view contentType,
                         int timeoutMs) override;
    void StartUpload(std::string_view url, const std::filesystem::path& file, std::string_view formValue,
                     Delegate<void(bool)> onDone) override;

    /// Puts this transport and the settings' addresses into the upload under a code.
    static void Install();
    /// A short text posted to the game's service: its answer held to 4 KiB, and the service's certificate trusted.
    static WebRequest TextPost(std::string url, std::string body, std::string contentType, int timeoutMs,
                               std::filesystem::path trustedCertificate);

private:
    std::filesystem::path trustedCertificate;
};

} // namespace sitework
