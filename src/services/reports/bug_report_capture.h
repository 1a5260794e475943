/// The screenshot report and the general send of bug reports: a subject, a body and attachments go to the outbox
/// (`BugReportOutbox`), which keeps them in the data folder and sends them where the settings allow, and the player
/// sees one notice of the outcome. The screenshot report captures the finished frame as a JPEG and sends it with the
/// device report as its body.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "services/reports/bug_report_outbox.h"

#include <string>
#include <vector>

namespace sitework {

class BugReportCapture {
public:
    static constexpr std::string_view kScreenshotSubject = "Screenshot report";
    static constexpr std::string_view kScreenshotPrefix = "screenshot-";
    static constexpr std::string_view kScreenshotSeparator = "_";
    static constexpr const char* kScreenshotTimeFormat = "%Y%m%d-%H%M%S";
    static constexpr std::string_view kScreenshotSuffix = ".jpg";

    /// One send at a time: a second one while a send runs is kept in the data folder only.
    static void Send(std::string subject, std::string body, std::vector<BugReportAttachment> attachments);
    /// A routine for the caller to run: its first step marks the capture as started and waits for the end of the
    /// frame; the second captures the screen and sends it.
    static Routine CaptureAndSend();
    static void ClearCaptureFlag();
    static bool IsCaptureStarted();
    /// The name of the screenshot's attachment for this device at this time.
    static std::string ScreenshotName(std::string_view deviceName, const std::string& time);
};

} // namespace sitework
