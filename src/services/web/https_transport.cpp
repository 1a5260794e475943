// The transport of the transfer codes over the game's web client: verified HTTPS to the addresses of the settings.
#include "services/web/https_transport.h"

#include "services/service_settings.h"
#include "services/web/file_upload.h"
#include "services/web/save_slot_upload.h"
#include "services/web/web_client.h"

namespace sitework {

// Carries the transfer codes' two kinds of traffic: PostText builds its request with TextPost and
// waits for the answer, while StartUpload hands the file to FileUpload and returns. Install makes
// the instance that SaveSlotUpload uses.
HttpsTransport::HttpsTransport(std::filesystem::path trustedCertificate)
    : trustedCertificate(std::move(trustedCertificate)) {}

WebRequest HttpsTransport::TextPost(std::string url, std::string body, std::string contentType, int timeoutMs,
                                    std::filesystem::path trustedCertificate) {
    WebRequest request;
    request.method = WebMethod::Post;
    request.url = std::move(url);
    request.body = std::move(body);
    request.contentType = std::move(contentType);
    request.timeoutMs = timeoutMs;
    request.maxBytes = 4096;
    request.trustedCertificate = std::move(trustedCertificate);
    return request;
}

std::string HttpsTransport::PostText(std::string_view url, std::string_view body, std::string_view contentType,
                                     int timeoutMs) {
    WebResponse response = WebClient::Perform(
        TextPost(std::string(url), std::string(body), std::string(contentType), timeoutMs, trustedCertificate));
    // The interface reports failure by exception, so the response's error text becomes the message
    // of WebRequestError.
    if (!response.Succeeded()) {
        throw WebRequestError(response.error);
    }
    return std::move(response.body);
}

// The certificate for this path is read from the settings by FileUpload, not taken from the
// member. With an empty address or a missing file, onDone runs with false before this returns.
void HttpsTransport::StartUpload(std::string_view url, const std::filesystem::path& file, std::string_view formValue,
                                 Delegate<void(bool)> onDone) {
    FileUpload::Run(file, url, formValue, [onDone](bool sent) {
        if (onDone) {
            onDone(sent);
        }
    });
}

// The certificate and both addresses are read once here, so a later change in the settings reaches
// them only through another Install.
void HttpsTransport::Install() {
    SaveSlotUpload::SetTransport(std::make_shared<HttpsTransport>(ServiceSettings::TrustedCertificate()));
    SaveSlotUpload::SetSettings({ServiceSettings::Get(ServiceSettings::kTransferUploadKey),
                                 ServiceSettings::Get(ServiceSettings::kTransferVerifyKey)});
}

} // namespace sitework
