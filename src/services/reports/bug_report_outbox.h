/// Where every bug report goes: the developer form, the crash report, the screenshot report and the log report
/// hand it here. The report is first written to the data folder (`reports/<time>-<subject>/`, the body as
/// `report.txt` beside its attachments), so nothing is lost whatever happens next; it is then sent, as a form post
/// over verified HTTPS, only when the settings name a report address and the player has agreed to sending
/// (`ServiceSettings`). One send runs at a time; its outcome comes once, on the main thread, and the player sees it
/// as a short notice.
///
///     BugReport report{.subject = "Crane hook stuck", .body = text};
///     report.attachments.push_back({"log.txt", logBytes});
///     BugReportOutbox::Submit(std::move(report), [](const BugReportResult& result) { ... });
#pragma once

#include "foundation/io/bytes.h"
#include "services/web/web_client.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sitework {

struct BugReportAttachment {
    /// Only its last part is used, and only letters, digits, '-', '_' and '.' of it.
    std::string fileName;
    Bytes bytes;
};

struct BugReport {
    std::string subject;
    std::string body;
    std::vector<BugReportAttachment> attachments;
};

enum class BugReportOutcome {
    /// Written and sent.
    Sent,
    /// Written only: no address is set, or the player has not agreed.
    Kept,
    /// Written, and the send was cancelled.
    Cancelled,
    /// Written, and the send failed.
    Failed,
    /// Another send was running; written only.
    Busy,
};

struct BugReportResult {
    BugReportOutcome outcome = BugReportOutcome::Kept;
    /// The report's folder; empty when even writing it failed.
    std::filesystem::path folder;
    /// Why the send failed.
    std::string error;
};

class BugReportOutbox {
public:
    /// Reports kept in the data folder at most; the oldest go first.
    static constexpr std::size_t kKeptReports = 50;

    /// Writes the report and sends it when allowed. Main thread.
    static void Submit(BugReport report, std::function<void(const BugReportResult&)> done = {}, bool showNotice = true);
    /// Whether a submitted report would be sent.
    static bool CanSend();
    static bool IsSending();
    /// Stops the running send; the report stays in its folder.
    static void CancelSend();
    /// `<data folder>/reports`.
    static std::filesystem::path Folder();
    /// A post to the reports' service at the address: the service's certificate trusted, and the report token of
    /// the settings, when there is one, as its bearer.
    static WebRequest ReportPost(std::string address);
};

} // namespace sitework
