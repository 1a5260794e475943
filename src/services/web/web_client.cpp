// The game's one way onto the network: a single HTTPS request with everything that can go wrong in it checked.
#include "services/web/web_client.h"

#include "foundation/tasks/task_library_host.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <memory>
#include <mutex>

namespace sitework {

namespace {

// Carries out one blocking libcurl transfer per call of `Perform` and records the result, good or
// bad, in a `WebResponse`. `Perform` refuses a bad address first, then sets the transfer's rules,
// its method and body, and the target of the answer, and lets `JudgeTransfer` decide only after
// the file is flushed and closed. `BodySink` links the two halves: `WriteBody` notes there why it
// stopped, which curl's own code would not tell. `Start` wraps `Perform` in a background task.
// Calls share nothing but curl's global set-up and this counter, hence the atomic and the
// once-flag.
std::atomic<std::uint64_t> connectionAttempts{0};

// Global set-up must not run twice at once, and the first requests may come from several workers
// together; `call_once` makes the later ones wait until it is complete.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};

/// Where the body goes while it arrives, and what stops it.
struct BodySink {
    // The request and the response are borrowed and must outlive the transfer.
    const WebRequest* request = nullptr;
    WebResponse* response = nullptr;
    // Null when the body is gathered in the response's memory instead.
    std::FILE* file = nullptr;
    bool tooLarge = false;
    bool storageFailed = false;
};

// Called by curl for each piece of the body. Any return value other than the piece's length makes
// curl abort the transfer with a write error.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& sink = *static_cast<BodySink*>(user);
    const std::size_t length = size * count;
    // Tested before the piece is stored: with a limit of 100 and 90 received, a piece of 20 is
    // refused whole and the count stays at 90. A body of exactly the limit passes.
    if (sink.response->received + length > sink.request->maxBytes) {
        sink.tooLarge = true;
        return 0;
    }
    if (sink.file) {
        if (std::fwrite(data, 1, length, sink.file) != length) {
            sink.storageFailed = true;
            return 0;
        }
    } else {
        sink.response->body.append(data, length);
    }
    sink.response->received += length;
    return length;
}

// Folds curl's many codes into the few kinds that callers tell apart; a code not listed becomes
// `Other`.
WebFailure FailureOf(CURLcode code) {
    switch (code) {
    case CURLE_OK: return WebFailure::None;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return WebFailure::BadAddress;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING: return WebFailure::Unreachable;
    case CURLE_OPERATION_TIMEDOUT: return WebFailure::TimedOut;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS: return WebFailure::Insecure;
    // Curl gives this when the declared length is over the limit; a body that grows past it
    // undeclared is caught by `WriteBody`.
    case CURLE_FILESIZE_EXCEEDED: return WebFailure::TooLarge;
    case CURLE_PARTIAL_FILE: return WebFailure::CutShort;
    case CURLE_WRITE_ERROR: return WebFailure::Storage;
    case CURLE_TOO_MANY_REDIRECTS: return WebFailure::Redirected;
    case CURLE_ABORTED_BY_CALLBACK: return WebFailure::Cancelled;
    default: return WebFailure::Other;
    }
}

/// Builds the multipart form of a post; none when the request has no form parts.
std::unique_ptr<curl_mime, CurlDeleter> BuildForm(CURL* handle, const WebRequest& request) {
    if (request.fields.empty() && request.files.empty()) {
        return nullptr;
    }
    std::unique_ptr<curl_mime, CurlDeleter> form(curl_mime_init(handle));
    for (const WebFormField& field : request.fields) {
        curl_mimepart* part = curl_mime_addpart(form.get());
        curl_mime_name(part, field.name.c_str());
        // The size is passed along, so a value may contain zero bytes; curl takes its own copy of
        // the data.
        curl_mime_data(part, field.value.data(), field.value.size());
    }
    for (const WebFormFile& file : request.files) {
        curl_mimepart* part = curl_mime_addpart(form.get());
        curl_mime_name(part, file.fieldName.c_str());
        curl_mime_filename(part, file.fileName.c_str());
        curl_mime_type(part, file.mediaType.c_str());
        curl_mime_data(part, reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
    }
    return form;
}

// Curl calls this repeatedly during the transfer, and a non-zero result aborts it. The flag is
// atomic because it is set from outside the thread that is transferring.
int CheckCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return cancel->load() ? 1 : 0;
}

void Fail(WebResponse& response, WebFailure failure, std::string error) {
    response.failure = failure;
    response.error = std::move(error);
}

/// The rules of every transfer: HTTPS only, the server's certificate and name verified, and the request's limits.
void SetTransport(CURL* curl, const WebRequest& request, char* errorText) {
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // Keeps curl from using signals for its time-outs, which would not be safe with transfers on
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    // Without this a followed redirect would be held to curl's own list of protocols, which lets
    // plain HTTP in.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate names the host being asked.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.trustedCertificate.empty()) {
        // The given file replaces the default bundle, and the directory of certificates is
        // switched off with it, so that only this file is trusted.
        curl_easy_setopt(curl, CURLOPT_CAINFO, request.trustedCertificate.c_str());
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }
    // Covers the whole transfer, body included: at 30000 a download still making progress after 30
    // seconds is ended. Zero means no overall limit to curl, and its default limit for connecting.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeoutMs));
    // When redirects are not followed, a 3xx answer arrives as a normal one and `JudgeTransfer`
    // turns it into a failure.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(request.maxRedirects));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    // Without this request curl does not report the file's date, and `lastModified` would be -1.
    curl_easy_setopt(curl, CURLOPT_FILETIME, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Sitework");
}

/// What a request sends beside its address; the transfer reads both while it runs.
struct Outgoing {
    // Curl keeps only pointers to the list and the form, so this object has to live until the
    // transfer is over.
    std::unique_ptr<curl_slist, CurlDeleter> headers;
    std::unique_ptr<curl_mime, CurlDeleter> form;
};

/// The method, the header lines and, for a post, its form or its body.
Outgoing SetOutgoing(CURL* curl, const WebRequest& request) {
    Outgoing outgoing;
    auto addHeader = [&outgoing](const std::string& line) {
        // The list is released first because appending returns the same head for a list that has
        // lines; `reset` would otherwise free the list it is about to keep.
        outgoing.headers.reset(curl_slist_append(outgoing.headers.release(), line.c_str()));
    };
    for (const std::string& line : request.headers) {
        addHeader(line);
    }
    switch (request.method) {
    case WebMethod::Get: curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L); break;
    case WebMethod::Head: curl_easy_setopt(curl, CURLOPT_NOBODY, 1L); break;
    case WebMethod::Post:
        // Form parts take precedence: the plain body and its content type are used only when there
        // are no fields and no files.
        outgoing.form = BuildForm(curl, request);
        if (outgoing.form) {
            curl_easy_setopt(curl, CURLOPT_MIMEPOST, outgoing.form.get());
        } else {
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            // Curl does not copy the body, so the request must stay unchanged until the transfer
            // ends. The explicit size lets the body contain zero bytes.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            // With no type given, curl sends its default for a post, that of a URL-encoded form.
            if (!request.contentType.empty()) {
                addHeader("Content-Type: " + request.contentType);
            }
        }
        break;
    }
    // Set after the last line is added, since the first append is what creates the head of the
    // list.
    if (outgoing.headers) {
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, outgoing.headers.get());
    }
    return outgoing;
}

/// What the server told of its answer: its status, where it came from at last, its type, length and date.
void ReadAnswerDetails(CURL* curl, WebResponse& response) {
    // Stays 0 when no answer came at all.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    // The strings that curl hands out belong to the handle, so they are copied into the response
    // before it is closed.
    if (char* effective = nullptr;
        curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective) {
        response.finalUrl = effective;
    }
    if (char* type = nullptr; curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) {
        response.contentType = type;
    }
    // -1 stands for a length the server did not declare, and `JudgeTransfer` then skips the
    // comparison.
    curl_off_t length = -1;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) {
        response.contentLength = length;
    }
    curl_off_t modified = -1;
    if (curl_easy_getinfo(curl, CURLINFO_FILETIME_T, &modified) == CURLE_OK) {
        response.lastModified = modified;
    }
}

/// Marks the response with the first of the things that went wrong; the body's own limits come before the
/// transfer's error, and that before what the server answered.
void JudgeTransfer(CURL* curl, CURLcode code, const char* errorText, const BodySink& sink, WebResponse& response) {
    const WebRequest& request = *sink.request;
    // Must precede the test of `code`: a stop by `WriteBody` also reaches curl as a write error,
    // and an oversized answer would be reported as a storage failure.
    if (sink.tooLarge) {
        Fail(response, WebFailure::TooLarge, fmt::format("more than {} bytes", request.maxBytes));
    } else if (sink.storageFailed) {
        Fail(response, WebFailure::Storage, "cannot write " + request.bodyFile.string());
    } else if (code != CURLE_OK) {
        // The buffer holds curl's detailed message; when curl left it empty, the general text for
        // the code is used.
        Fail(response, FailureOf(code), errorText[0] ? std::string(errorText) : curl_easy_strerror(code));
    } else if (response.status >= 300 && response.status < 400) {
        char* location = nullptr;
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
        // Replaces the address that was asked with the one the server pointed to, or with nothing
        // when it named none.
        response.finalUrl = location ? location : "";
        Fail(response, WebFailure::Redirected, fmt::format("redirected to {}", response.finalUrl));
    } else if (response.status < 200 || response.status >= 300) {
        // A HEAD answer declares the length of a body that it does not send, so it is left out.
        // For the others, 600 bytes of a declared 1000 count as cut short even if curl reported no
        // error.
        Fail(response, WebFailure::Status, fmt::format("status {}", response.status));
    } else if (request.method != WebMethod::Head && response.contentLength >= 0 &&
               static_cast<std::uint64_t>(response.contentLength) != response.received) {
        Fail(response, WebFailure::CutShort,
             fmt::format("{} of {} bytes arrived", response.received, response.contentLength));
    }
}

} // namespace

std::string_view ToString(WebFailure failure) {
    switch (failure) {
    case WebFailure::None: return "none";
    case WebFailure::BadAddress: return "not an HTTPS address";
    case WebFailure::Unreachable: return "no connection";
    case WebFailure::TimedOut: return "timed out";
    case WebFailure::Insecure: return "the server's certificate did not verify";
    case WebFailure::Status: return "the server answered with an error";
    case WebFailure::Redirected: return "redirected";
    case WebFailure::TooLarge: return "the answer is too large";
    case WebFailure::CutShort: return "the answer was cut short";
    case WebFailure::Storage: return "the answer could not be stored";
    case WebFailure::Cancelled: return "cancelled";
    case WebFailure::Other: return "the request failed";
    }
    return "the request failed";
}

bool WebClient::IsAcceptedAddress(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size()) {
        return false;
    }
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) {
            return false;
        }
    }
    const char first = url[scheme.size()];
    return first != '/' && first != '?' && first != '#';
}

// Works byte by byte: a space becomes "%20" and a two-byte UTF-8 letter becomes two escapes, such
// as "%C3%A9". The unsigned cast keeps bytes above 127 from turning negative in the test and in
// the hexadecimal digits.
std::string WebClient::Encode(std::string_view text) {
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else {
            encoded += fmt::format("%{:02X}", byte);
        }
    }
    return encoded;
}

std::uint64_t WebClient::ConnectionAttempts() {
    return connectionAttempts.load();
}

WebResponse WebClient::Perform(const WebRequest& request) {
    WebResponse response;
    response.finalUrl = request.url;
    // Refused before curl is touched, so a bad or empty address opens no connection and is not
    // counted.
    if (!IsAcceptedAddress(request.url)) {
        Fail(response, WebFailure::BadAddress, request.url.empty() ? "no address is set" : "not an HTTPS address");
        return response;
    }
    InitCurlOnce();
    std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle) {
        Fail(response, WebFailure::Other, "the web client could not start");
        return response;
    }
    CURL* curl = handle.get();
    char errorText[CURL_ERROR_SIZE] = {};
    SetTransport(curl, request, errorText);
    // Held in a named variable because curl reads the headers and the form during the transfer.
    const Outgoing outgoing = SetOutgoing(curl, request);

    BodySink sink{&request, &response};
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(nullptr, &std::fclose);
    if (!request.bodyFile.empty()) {
        // An error here needs no handling of its own: if the directory is missing, opening the
        // file fails next.
        std::error_code ignored;
        std::filesystem::create_directories(request.bodyFile.parent_path(), ignored);
        // Opening empties a file already there, so an earlier download at this path is lost even
        // if the transfer then fails.
        file.reset(std::fopen(request.bodyFile.c_str(), "wb"));
        if (!file) {
            Fail(response, WebFailure::Storage, "cannot write " + request.bodyFile.string());
            return response;
        }
        sink.file = file.get();
    }
    if (request.cancel) {
        // Curl leaves its progress callback off by default, and `CheckCancel` would never be
        // called.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CheckCancel);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, request.cancel.get());
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);

    // Counted after the early returns, so only requests that are really handed to curl are
    // included.
    ++connectionAttempts;
    const CURLcode code = curl_easy_perform(curl);
    ReadAnswerDetails(curl, response);
    // Bytes that `WriteBody` passed on may still be in the stream's buffer, so a full disk can
    // first show up here.
    if (file && std::fflush(file.get()) != 0) {
        sink.storageFailed = true;
    }
    // Closed before the verdict, because some platforms refuse to delete a file that is still
    // open.
    file.reset();

    JudgeTransfer(curl, code, errorText, sink, response);
    // A partial file is removed, so a failed transfer leaves nothing that could be taken for a
    // download.
    if (!response.Succeeded() && !request.bodyFile.empty()) {
        std::error_code ignored;
        std::filesystem::remove(request.bodyFile, ignored);
    }
    return response;
}

void WebClient::Start(WebRequest request, std::function<void(WebResponse&)> done) {
    // The request is moved into the task, which keeps its body and cancel flag alive after `Start`
    // has returned.
    TaskLibraryHost::RunInBackground<WebResponse>([request = std::move(request)] { return Perform(request); },
                                                  [done = std::move(done)](ResultTask<WebResponse>& task) mutable {
                                                      WebResponse response = task.Result();
                                                      // A task can fail without a verdict from `Perform`;
                                                      // its response would then look like a success, so it
                                                      // is marked here. A failure already recorded is
                                                      // kept.
                                                      if (task.IsFailed() && response.Succeeded()) {
                                                          Fail(response, WebFailure::Other, "the request was stopped");
                                                      }
                                                      if (done) {
                                                          done(response);
                                                      }
                                                  });
}

} // namespace sitework
