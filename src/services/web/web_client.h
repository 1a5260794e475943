/// The game's one way onto the network: a single HTTPS request with everything that can go wrong in it checked.
/// The peer's certificate and name are always verified (against the system's store, or against one certificate that
/// the request itself trusts), only HTTPS is spoken, also after a redirect, redirects are followed only when the
/// request allows them, the answer is cut off at a size limit, and any status but 2xx is a failure. A request without
/// an address opens no connection at all.
#pragma once

#include "foundation/io/bytes.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

enum class WebMethod { Get, Head, Post };

/// A text field of a form post.
struct WebFormField {
    std::string name;
    std::string value;
};

/// A file of a form post.
struct WebFormFile {
    std::string fieldName;
    std::string fileName;
    std::string mediaType;
    Bytes bytes;
};

struct WebRequest {
    WebMethod method = WebMethod::Get;
    std::string url;
    /// What a post without form parts sends.
    std::string body;
    std::string contentType;
    /// With any of these, a post is sent as a multipart form in this order: the fields, then the files.
    std::vector<WebFormField> fields;
    std::vector<WebFormFile> files;
    /// Extra header lines, such as an authorisation the settings give; never logged.
    std::vector<std::string> headers;
    int timeoutMs = 30000;
    bool followRedirects = false;
    int maxRedirects = 5;
    /// A longer answer fails as `TooLarge`.
    std::uint64_t maxBytes = 64ull << 20;
    /// A PEM file that this request alone trusts in place of the system's store; empty for the system's.
    std::filesystem::path trustedCertificate;
    /// When set, the answer's body goes into this file instead of `WebResponse::body`; a failed request removes it.
    std::filesystem::path bodyFile;
    /// Set from any thread to stop the request; it then ends as `Cancelled`.
    std::shared_ptr<std::atomic<bool>> cancel;
};

enum class WebFailure {
    None,
    /// Empty, not HTTPS, or not an address.
    BadAddress,
    /// No connection: refused, no such host, no network.
    Unreachable,
    TimedOut,
    /// The peer's certificate or name did not verify.
    Insecure,
    /// A status other than 2xx.
    Status,
    /// A redirect the request did not allow.
    Redirected,
    TooLarge,
    /// The connection closed before the announced length arrived.
    CutShort,
    /// The body could not be written.
    Storage,
    Cancelled,
    Other,
};

std::string_view ToString(WebFailure failure);

struct WebResponse {
    WebFailure failure = WebFailure::None;
    /// What went wrong, for the log.
    std::string error;
    long status = 0;
    std::string body;
    /// The address that answered; the redirect's target for a refused redirect.
    std::string finalUrl;
    std::string contentType;
    /// -1 when the answer gave none.
    std::int64_t contentLength = -1;
    /// Seconds since 1970; -1 when the answer gave none.
    std::int64_t lastModified = -1;
    /// Bytes of the body received.
    std::uint64_t received = 0;

    bool Succeeded() const { return failure == WebFailure::None; }
};

class WebClient {
public:
    /// Blocks until the request has ended, in whichever way. Any thread.
    static WebResponse Perform(const WebRequest& request);
    /// Runs the request on the worker pool; `done` is called once, on the main thread, in a later frame.
    static void Start(WebRequest request, std::function<void(WebResponse&)> done);
    /// Requests that reached the point of connecting since the program started.
    static std::uint64_t ConnectionAttempts();

    /// Percent-encodes everything but letters, digits and `-._~`.
    static std::string Encode(std::string_view text);
    /// Whether the address is one that a request accepts: HTTPS with a host.
    static bool IsAcceptedAddress(std::string_view url);
};

} // namespace sitework
