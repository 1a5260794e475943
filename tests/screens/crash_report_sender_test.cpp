/*
 * Checks when the button that sends a stored crash report is offered and what each outcome of a
 * send does to that report. The stored report is the state the tests share: CrashReports::Write
 * puts one down, CrashReports::Last reads it back, and it is gone after a Sent outcome but not
 * after Cancelled or Failed. The outcomes are handed straight to OnSendCompleted, so no test waits
 * for a real send.
 */
#include "data/config/app_config.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "screens/crash_report_sender.h"
#include "services/reports/bug_report_outbox.h"
#include "services/reports/crash_reports.h"
#include "ui/popups/popup_manager.h"
#include "ui/popups/toast_view.h"
#include "ui/ui_test_support.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

class CrashReportSenderTest : public test::UITest {
protected:
    CrashReportSenderTest() {
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        RunFrames(2);
    }
    GameObject& Button() {
        // Each call spawns a new button, so a test sees how one judges the report and the
        // configuration as they stand at that moment.
        GameObject& button = Spawn("name: Crash Report\nprefab: ui/screens/menu_button\nCrashReportSender: {}\n");
        RunFrames(2);
        return button;
    }
};

TEST_F(CrashReportSenderTest, TheButtonIsThereOnlyWithAStoredReportInABuildWithTheServices) {
    EXPECT_FALSE(Button().IsActiveSelf()) << "no report";
    CrashReports::Write("it stopped");
    EXPECT_TRUE(Button().IsActiveSelf());
    AppConfig::Apply({.testBuild = true});
    EXPECT_FALSE(Button().IsActiveSelf()) << "a build without the online services";
    // The configuration is set through a static call and outlives the fixture, so the defaults go
    // back before another test runs.
    AppConfig::Apply({});
}

TEST_F(CrashReportSenderTest, ACancelledSendOnlySaysSoAndKeepsTheReportWhichGoesOnceSent) {
    CrashReports::Write("it stopped");
    CrashReportSender::OnSendCompleted({BugReportOutcome::Cancelled, {}, {}});
    EXPECT_EQ(test::ToastTexts(),
              std::vector<std::string>{"The crash report was not sent; it stays on this computer."});
    EXPECT_TRUE(CrashReports::Last());
    // The third member carries the reason, which the toast for a failure repeats after its colon.
    CrashReportSender::OnSendCompleted({BugReportOutcome::Failed, {}, "no connection"});
    EXPECT_EQ(test::ToastTexts().back(), "The crash report could not be sent: no connection");
    EXPECT_TRUE(CrashReports::Last());
    CrashReportSender::OnSendCompleted({BugReportOutcome::Sent, {}, {}});
    EXPECT_EQ(test::ToastTexts().back(), "The crash report was sent.");
    EXPECT_FALSE(CrashReports::Last());
    CrashReportSender::OnSendCompleted({BugReportOutcome::Sent, {}, {}});
    EXPECT_FALSE(CrashReports::Last()) << "nothing left to remove, and no failure";
}

TEST_F(CrashReportSenderTest, WithNoAddressTheReportIsKeptInTheOutboxAndStaysOffered) {
    CrashReports::Write("it stopped");
    CrashReportSender::SendReport(*CrashReports::Last());
    RunFrames(2);
    EXPECT_TRUE(CrashReports::Last());
    EXPECT_TRUE(std::filesystem::exists(BugReportOutbox::Folder()));
}

} // namespace
} // namespace sitework
