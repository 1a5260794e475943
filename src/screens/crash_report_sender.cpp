// A button of the main menu that sends the newest crash report the game left behind: shown only when there is one and
// the build has the online services.
#include "screens/crash_report_sender.h"

#include "data/config/app_config.h"
#include "data/localization/localization.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "services/reports/bug_report_outbox.h"
#include "services/reports/crash_reports.h"
#include "texts/services.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/popup_manager.h"

namespace sitework {

namespace {
// Decides once, at the start, whether the button is shown, and sends the last report at a click.
// The report goes to the outbox as a mail, and the outcome comes back to a static method that
// needs no live button. Only a report that was sent is removed, so the others can be tried again.
constexpr float kNoticeSeconds = 2.0f;
} // namespace

void CrashReportSender::Start() {
    const Ref<AnimatedButton> button = GetComponent<AnimatedButton>();
    // An object without an AnimatedButton is switched off too, since nothing could be clicked.
    if (AppConfig::IsTestBuild() || !CrashReports::Last() || !button) {
        GetGameObject().SetActive(false);
        return;
    }
    button->GetClickEvent().Add({this, &CrashReportSender::SendLastReport});
}

void CrashReportSender::SendLastReport() {
    // Looked up again at each click, because a send since the start may have removed the report;
    // with none left the click does nothing.
    if (const std::optional<CrashReport> report = CrashReports::Last()) {
        SendReport(*report);
    }
}

void CrashReportSender::SendReport(const CrashReport& report) {
    // The report's time is joined directly to the subject text, so any space between them must
    // come from that text.
    BugReport mail{Localization::GetText(text::kCrashReportSubject) + report.time.ToString(), report.text, {}};
    BugReportOutbox::Submit(std::move(mail), &CrashReportSender::OnSendCompleted, false);
}

void CrashReportSender::OnSendCompleted(const BugReportResult& result) {
    switch (result.outcome) {
    case BugReportOutcome::Cancelled:
        // Only the cancelled notice: the report was not sent, and stays.
        PopupManager::ShowToast(Localization::GetText(text::kCrashReportCancelled), 0, true, kNoticeSeconds);
        Log::Info("the crash report's send was cancelled");
        return;
    case BugReportOutcome::Failed:
        PopupManager::ShowToast(Localization::GetText(text::kCrashReportFailed) + result.error, 0, true,
                                kNoticeSeconds);
        Log::Info("the crash report could not be sent: {}", result.error);
        return;
    // Both outcomes show the folder from the result, and the crash report stays where it is.
    case BugReportOutcome::Kept:
    case BugReportOutcome::Busy:
        PopupManager::ShowToast(Localization::Format(text::kReportKeptNotice, result.folder.string()), 0, true,
                                kNoticeSeconds);
        return;
    case BugReportOutcome::Sent:
        PopupManager::ShowToast(Localization::GetText(text::kCrashReportSent), 0, true, kNoticeSeconds);
        CrashReports::RemoveLast();
        return;
    }
}

void CrashReportSender::DescribeFields(FieldTable<CrashReportSender>& fields) {
    fields.Inherit<Behaviour>();
}

SITEWORK_COMPONENT(CrashReportSender);

} // namespace sitework
