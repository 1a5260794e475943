// The screenshot report and the general send of bug reports: a subject, a body and attachments go to the outbox
// (`BugReportOutbox`), which keeps them in the data folder and sends them where the settings allow, and the player sees
// one notice of the outcome.
#include "services/reports/bug_report_capture.h"

#include "data/config/app_config.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/system/date_time.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/screen.h"
#include "engine_api/system/system_info.h"

#include <fmt/format.h>

namespace sitework {

namespace {
EngineStatic<bool> captureStarted;
} // namespace

void BugReportCapture::Send(std::string subject, std::string body, std::vector<BugReportAttachment> attachments) {
    BugReportOutbox::Submit({std::move(subject), std::move(body), std::move(attachments)});
}

std::string BugReportCapture::ScreenshotName(std::string_view deviceName, const std::string& time) {
    return fmt::format("{}{}{}{}{}", kScreenshotPrefix, deviceName, kScreenshotSeparator, time, kScreenshotSuffix);
}

Routine BugReportCapture::CaptureAndSend() {
    *captureStarted = true;
    co_await EndOfFrame();
    const int width = Screen::Width();
    const int height = Screen::Height();
    Texture2D picture(width, height, TextureFormat::RGB24, false);
    picture.ReadPixels({0, 0, static_cast<float>(width), static_cast<float>(height)}, 0, 0);
    picture.Apply();
    std::vector<BugReportAttachment> attachments;
    attachments.push_back({ScreenshotName(SystemInfo::DeviceName(), DateTime::Now().ToString(kScreenshotTimeFormat)),
                           picture.EncodeToJPG()});
    Send(std::string(kScreenshotSubject), AppConfig::GetDeviceReport(), std::move(attachments));
}

void BugReportCapture::ClearCaptureFlag() {
    *captureStarted = false;
}

bool BugReportCapture::IsCaptureStarted() {
    return *captureStarted;
}

} // namespace sitework
