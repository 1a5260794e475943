// Fetches a file that the transfer service holds under a code: the code is posted to the service's request address,
// which answers with the file's token; the file is then downloaded from the download address with the token and the
// save extension into a temporary file, and the download is confirmed to the service.
#include "services/web/server_file_job.h"

#include "data/localization/localization.h"
#include "engine_api/system/application.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "foundation/io/whole_file.h"
#include "foundation/tasks/task_library_host.h"
#include "services/service_settings.h"
#include "services/web/https_transport.h"
#include "services/web/i_web_transport.h"
#include "services/web/transfer_code.h"
#include "services/web/web_client.h"
#include "texts/services.h"
#include "ui/popups/popup_manager.h"

#include <algorithm>
#include <cctype>
#include <deque>

namespace sitework {

namespace {

// Runs one fetch at a time through a shared queue, because the jobs all write to the same
// temporary file. `Run` either begins a job or parks it; `Begin` has `Transfer` do the blocking
// requests on a worker and takes the `Outcome` back in its second callback, where the bytes are
// checked and `Finish` closes the job. `Finish` then lets the caller use the file before it starts
// the next waiting job. An `Outcome` with an empty failure text is the one sign of success along
// the whole path.
struct JobQueue {
    bool busy = false;
    /// Jobs that wait for the running one to end, first come first.
    std::deque<std::shared_ptr<ServerFileJob>> waiting;
};
EngineStatic<JobQueue> queue;

WebRequest Post(std::string url, std::string body, int timeoutMs, const ServerFileAddresses& addresses) {
    return HttpsTransport::TextPost(std::move(url), std::move(body), std::string(IWebTransport::kFormContentType),
                                    timeoutMs, addresses.trustedCertificate);
}

/// What the failure notice names the file by: the code of a company sent under one, as the player typed it.
std::string_view NoticeName(std::string_view requestText) {
    // "code=AB12CD" is shown as "AB12CD"; a text without the prefix is shown whole. The view
    // points into the caller's string and is valid only as long as that is.
    return requestText.starts_with(TransferCode::kRequestPrefix)
               ? requestText.substr(TransferCode::kRequestPrefix.size())
               : requestText;
}

} // namespace

/// What the worker found: the token, and why it failed (empty when the file is in the temporary file).
struct ServerFileJob::Outcome {
    std::string token;
    // Filled in from the start, so that an outcome that `Transfer` did not complete counts as a
    // failure; only the last step of `Transfer` clears it.
    std::string failure = "the transfer was stopped";
};

ServerFileAddresses ServerFileAddresses::FromSettings() {
    // The order follows the fields of the struct: request, download base, confirmation,
    // certificate.
    return {ServiceSettings::Get(ServiceSettings::kTransferRequestKey),
            ServiceSettings::Get(ServiceSettings::kTransferDownloadKey),
            ServiceSettings::Get(ServiceSettings::kTransferConfirmKey), ServiceSettings::TrustedCertificate()};
}

ServerFileJob::ServerFileJob(std::string requestText, ServerFileAddresses addresses)
    : requestText(std::move(requestText)), addresses(std::move(addresses)) {}

std::filesystem::path ServerFileJob::TempFilePath() {
    return Application::PersistentDataPath() / kTempFileName;
}

bool ServerFileJob::IsBusy() {
    return queue->busy;
}

bool ServerFileJob::IsSafeToken(std::string_view token) {
    // The token is put into an address unescaped, so a character with a meaning there ends it:
    // "../x" fails at its first dot. An empty token fails, and one of exactly `kMaxTokenLength`
    // characters passes.
    return !token.empty() && token.size() <= kMaxTokenLength && std::all_of(token.begin(), token.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

void ServerFileJob::Run(Check checkBytes, std::function<void(ServerFileJob&)> onDone) {
    // Kept in the job before anything is decided, since a queued job is begun later by another
    // job's `Finish`, which passes no arguments.
    check = std::move(checkBytes);
    done = std::move(onDone);
    failed = false;
    failure.clear();
    if (requestText.empty() || addresses.request.empty() || addresses.downloadBase.empty()) {
        // Nothing to ask, or nowhere to ask it: no connection is opened.
        failed = true;
        failure = requestText.empty() ? "nothing to ask for" : "no transfer service is set up";
        Log::Info("server file: {}", failure);
        // `done` runs here before `Run` returns, and the queue is left as it was, even while
        // another job is running.
        if (done) {
            done(*this);
        }
        return;
    }
    if (queue->busy) {
        // The queue shares ownership, so a waiting job lives on when its caller lets go of it. The
        // job must therefore be held by a `shared_ptr` before `Run` is called.
        queue->waiting.push_back(shared_from_this());
        return;
    }
    Begin();
}

ServerFileJob::Outcome ServerFileJob::Transfer(const std::string& requestText, const ServerFileAddresses& addresses,
                                               int timeoutMs) {
    Outcome outcome;
    const WebResponse answer = WebClient::Perform(Post(addresses.request, requestText, timeoutMs, addresses));
    if (!answer.Succeeded()) {
        outcome.failure = answer.error;
        return outcome;
    }
    std::string token = answer.body;
    // A line end after the token would fail the check below: "a1b2\r\n" is cut to "a1b2". Space in
    // front is not cut and is refused.
    while (!token.empty() && std::isspace(static_cast<unsigned char>(token.back()))) {
        token.pop_back();
    }
    if (!IsSafeToken(token)) {
        outcome.failure = "the service's answer is not a file token";
        return outcome;
    }
    outcome.token = token;

    const std::filesystem::path temp = TempFilePath();
    std::error_code error;
    std::filesystem::remove(temp, error);
    if (error) {
        Log::Warning("server file: a leftover {} could not be deleted: {}", temp.string(), error.message());
    }

    // The file is asked for by its headers first, so a missing one is reported before anything is
    // written to disk.
    WebRequest head;
    head.method = WebMethod::Head;
    // Nothing is put between the parts: the token "a1b2" gives the base followed directly by
    // "a1b2.sav", so the base has to bring its own separator.
    head.url = addresses.downloadBase + token + std::string(kSaveExtension);
    head.timeoutMs = timeoutMs;
    head.trustedCertificate = addresses.trustedCertificate;
    const WebResponse probe = WebClient::Perform(head);
    if (!probe.Succeeded()) {
        outcome.failure = probe.error;
        return outcome;
    }

    // The copy keeps the address, time limit and certificate of the probe; only the method, size
    // limit and target file differ.
    WebRequest download = head;
    download.method = WebMethod::Get;
    download.maxBytes = kMaxBytes;
    download.bodyFile = temp;
    const WebResponse file = WebClient::Perform(download);
    if (!file.Succeeded()) {
        outcome.failure = file.error;
        return outcome;
    }
    // A body of no bytes passes as a complete answer in `WebClient`, so it is turned into a
    // failure here.
    if (file.received == 0) {
        std::filesystem::remove(temp, error);
        outcome.failure = "the file is empty";
        return outcome;
    }
    outcome.failure.clear();
    return outcome;
}

void ServerFileJob::Begin() {
    queue->busy = true;
    // The worker gets copies of the text and addresses and touches no member of the job. The
    // second callback holds the job itself, which keeps it alive until the transfer has ended.
    TaskLibraryHost::RunInBackground<Outcome>(
        [request = requestText, addresses = addresses, timeout = timeoutMs] {
            return Transfer(request, addresses, timeout);
        },
        [self = shared_from_this()](ResultTask<Outcome>& task) {
            Outcome outcome = task.Result();
            self->responseText = outcome.token;
            if (outcome.failure.empty()) {
                Bytes bytes;
                // A read error becomes the failure text, so that `Finish` is still reached and the
                // queue moves on.
                try {
                    bytes = ReadFile(TempFilePath());
                } catch (const IoError& error) {
                    outcome.failure = error.what();
                }
                if (outcome.failure.empty() && self->check) {
                    outcome.failure = self->check(bytes);
                }
            }
            if (outcome.failure.empty()) {
                // Told only of a good download; its answer is not needed.
                WebClient::Start(Post(self->addresses.confirmation,
                                      self->requestText + std::string(kConfirmationSeparator) + outcome.token,
                                      self->timeoutMs, self->addresses),
                                 {});
            }
            self->Finish(std::move(outcome.failure));
        });
}

void ServerFileJob::Finish(std::string failureText) {
    failed = !failureText.empty();
    failure = std::move(failureText);
    if (failed) {
        std::error_code error;
        // A file that arrived whole but was refused by the check is still on disk at this point.
        std::filesystem::remove(TempFilePath(), error);
        Log::Warning("server file for '{}' failed: {}", requestText, failure);
        PopupManager::ShowToast(Localization::Format(text::kTransferFetchFailed, NoticeName(requestText), failure), 0,
                                true, kNoticeSeconds);
    }
    // Cleared before `done`, so that a job which `done` runs can begin at once instead of
    // queueing.
    queue->busy = false;
    if (done) {
        done(*this);
    }
    // `done` must be through with the temporary file when it returns, because the next transfer
    // deletes it. If `done` has begun a job of its own, the waiting ones stay queued until that
    // one finishes.
    if (!queue->busy && !queue->waiting.empty()) {
        const std::shared_ptr<ServerFileJob> next = queue->waiting.front();
        queue->waiting.pop_front();
        next->Begin();
    }
}

} // namespace sitework
