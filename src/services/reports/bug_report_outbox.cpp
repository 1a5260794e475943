// Where every bug report goes: the developer form, the crash report, the screenshot report and the log report hand it
// here.
#include "services/reports/bug_report_outbox.h"

#include "data/localization/localization.h"
#include "engine_api/system/application.h"
#include "engine_api/system/date_time.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "foundation/io/whole_file.h"
#include "services/service_settings.h"
#include "services/web/media_type_table.h"
#include "services/web/web_client.h"
#include "texts/services.h"
#include "ui/popups/popup_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>

namespace sitework {

namespace {

// The one send that may be running. `sending` and `cancel` are set together just before the send
// starts and cleared together in its callback, so a non-null `cancel` means that there is a send
// to stop.
struct OutboxState {
    bool sending = false;
    std::shared_ptr<std::atomic<bool>> cancel;
};
EngineStatic<OutboxState> state;

/// Letters, digits, '-', '_' and '.' of the name's last part; never empty, never a dot alone.
std::string SafeFileName(std::string_view name, std::string_view fallback) {
    // Both separators count on every platform, so "logs\run/a.txt" becomes "a.txt" and no folder
    // of the caller's gets into the report's path.
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string_view::npos) {
        name = name.substr(slash + 1);
    }
    std::string safe;
    for (const char c : name) {
        // The cast is needed because `std::isalnum` is undefined for negative values, which a
        // plain `char` can hold for bytes above 127.
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.') {
            safe += c;
        }
    }
    // `all_of` is true for an empty string too, so this one test covers both a name with nothing
    // left and names such as "." and "..", which would point at a folder instead of a file.
    const bool onlyDots = std::all_of(safe.begin(), safe.end(), [](char c) { return c == '.'; });
    return onlyDots ? std::string(fallback) : safe;
}

/// The oldest reports go once more than the kept number are there.
void PruneOldReports(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> folders;
    // With an error code, a root that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
        if (entry.is_directory()) {
            folders.push_back(entry.path());
        }
    }
    if (folders.size() <= BugReportOutbox::kKeptReports) {
        return;
    }
    // Folder names begin with year, month, day and time at fixed widths, so sorting by name is
    // sorting by age. A change to the stamp's format in `WriteReport` must keep that property.
    std::sort(folders.begin(), folders.end());
    // With 53 folders and 50 kept, the loop runs for 0, 1 and 2 and removes the three oldest. The
    // sum on the left avoids an unsigned subtraction.
    for (std::size_t i = 0; i + BugReportOutbox::kKeptReports < folders.size(); ++i) {
        std::filesystem::remove_all(folders[i], error);
    }
}

// Creates the report's folder, writes the text first and the attachments beside it, then prunes.
// The report is only read here, because `Submit` still needs its subject, body and bytes for the
// send.
std::filesystem::path WriteReport(const BugReport& report) {
    const std::filesystem::path root = BugReportOutbox::Folder();
    const std::string stamp = DateTime::Now().ToString("%Y%m%d-%H%M%S");
    // The subject is cut to 40 characters before it is filtered, so the result may be shorter:
    // "Crane hook stuck" gives "Cranehookstuck". A subject with a slash keeps only what follows
    // the last one within the cut.
    const std::string subject = SafeFileName(report.subject.substr(0, 40), "report");
    const std::filesystem::path folder = FirstFreePath(root, fmt::format("{}-{}", stamp, subject), "");
    std::filesystem::create_directories(folder);
    const std::string text = fmt::format("{}\n\n{}\n", report.subject, report.body);
    WriteFileAtomically(folder / "report.txt", AsBytes(text));
    int index = 0;
    for (const BugReportAttachment& attachment : report.attachments) {
        // The counter rises for every attachment, not only for the nameless ones, so a third
        // attachment without a usable name becomes "attachment-3" whatever the first two are
        // called.
        std::string name = SafeFileName(attachment.fileName, fmt::format("attachment-{}", ++index));
        // The body already has this name in the same folder, and an attachment called the same
        // would replace it.
        if (name == "report.txt") {
            name = "attached-report.txt";
        }
        WriteFileAtomically(folder / name, attachment.bytes);
    }
    // Pruning comes last so that the new folder is counted and the limit holds after each report
    // written.
    PruneOldReports(root);
    return folder;
}

void ShowOutcome(const BugReportResult& result) {
    switch (result.outcome) {
    case BugReportOutcome::Sent: PopupManager::ShowToast(Localization::GetText(text::kReportSentNotice)); break;
    case BugReportOutcome::Kept:
    case BugReportOutcome::Busy:
        PopupManager::ShowToast(Localization::Format(text::kReportKeptNotice, result.folder.string()));
        break;
    case BugReportOutcome::Cancelled:
        PopupManager::ShowToast(Localization::Format(text::kReportCancelledNotice, result.folder.string()));
        break;
    case BugReportOutcome::Failed:
        PopupManager::ShowToast(Localization::Format(text::kReportFailedNotice, result.error, result.folder.string()));
        break;
    }
}

} // namespace

std::filesystem::path BugReportOutbox::Folder() {
    return Application::PersistentDataPath() / "reports";
}

// Holds what posts to this service have in common: address, certificate and token. The fields,
// files and cancel flag are for the caller to add, as `Submit` does. Without a token in the
// settings no authorization header is sent.
WebRequest BugReportOutbox::ReportPost(std::string address) {
    WebRequest request;
    request.method = WebMethod::Post;
    request.url = std::move(address);
    request.trustedCertificate = ServiceSettings::TrustedCertificate();
    if (const std::string token = ServiceSettings::Get(ServiceSettings::kReportTokenKey); !token.empty()) {
        request.headers.push_back("Authorization: Bearer " + token);
    }
    return request;
}

bool BugReportOutbox::CanSend() {
    return ServiceSettings::IsSet(ServiceSettings::kReportAddressKey) && ServiceSettings::HasReportConsent();
}

bool BugReportOutbox::IsSending() {
    return state->sending;
}

// Only raises the flag shared with the request. `sending` stays true until the callback runs, so a
// report submitted in between still ends as `Busy`.
void BugReportOutbox::CancelSend() {
    if (state->cancel) {
        state->cancel->store(true);
    }
}

void BugReportOutbox::Submit(BugReport report, std::function<void(const BugReportResult&)> done, bool showNotice) {
    BugReportResult result;
    // Every path of `Submit` ends in this one call, which shows the notice first and then tells
    // the caller.
    auto finish = [done = std::move(done), showNotice](const BugReportResult& outcome) {
        if (showNotice) {
            ShowOutcome(outcome);
        }
        if (done) {
            done(outcome);
        }
    };
    try {
        result.folder = WriteReport(report);
        Log::Info("bug report written to {}", result.folder.string());
    } catch (const std::exception& error) {
        // A failed write does not end the submission: the report is still in memory and can be
        // sent. The empty folder marks the failure for the check below.
        Log::Error("the bug report could not be written: {}", error.what());
        result.error = error.what();
    }
    if (!CanSend()) {
        result.outcome = result.folder.empty() ? BugReportOutcome::Failed : BugReportOutcome::Kept;
        finish(result);
        return;
    }
    if (state->sending) {
        result.outcome = BugReportOutcome::Busy;
        finish(result);
        return;
    }

    WebRequest request = ReportPost(ServiceSettings::Get(ServiceSettings::kReportAddressKey));
    request.fields = {{"subject", report.subject}, {"body", report.body}};
    // The bytes are moved out of the report here, which is why the folder had to be written
    // earlier.
    for (BugReportAttachment& attachment : report.attachments) {
        std::string name = SafeFileName(attachment.fileName, "attachment");
        std::string type(MediaTypeTable::ForFileName(name));
        request.files.push_back({"attachment", std::move(name), std::move(type), std::move(attachment.bytes)});
    }
    request.cancel = std::make_shared<std::atomic<bool>>(false);
    // The state is set before the start, so that a callback that came at once would find it and
    // clear it. Set afterwards, it would stay on and every later report would end as `Busy`.
    state->sending = true;
    state->cancel = request.cancel;
    WebClient::Start(std::move(request),
                     [result = std::move(result), finish = std::move(finish)](WebResponse& response) mutable {
                         // The state is cleared before `finish`, so that the caller's `done` may
                         // submit another report from within the callback.
                         state->sending = false;
                         state->cancel.reset();
                         if (response.Succeeded()) {
                             result.outcome = BugReportOutcome::Sent;
                             Log::Info("bug report sent");
                         } else if (response.failure == WebFailure::Cancelled) {
                             result.outcome = BugReportOutcome::Cancelled;
                             Log::Info("the bug report's send was cancelled; it stays in {}", result.folder.string());
                         } else {
                             result.outcome = BugReportOutcome::Failed;
                             // The result gets the short kind of failure for the notice, while the
                             // detailed text goes to the log.
                             result.error = std::string(ToString(response.failure));
                             Log::Warning("the bug report could not be sent: {}", response.error);
                         }
                         finish(result);
                     });
}

} // namespace sitework
