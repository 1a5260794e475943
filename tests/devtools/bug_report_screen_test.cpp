/*
 * Drives the bug-report form through its real popups against a tracker that runs inside the test.
 * The fixture sets the data folders, the configuration and the tracker's address; a test then
 * opens the form, logs in, fills its fields and submits. Results are read from three places: the
 * calls the tracker recorded, the last toast, and the form's own state. With no tracker set, the
 * report goes to a folder on disk instead. The last fixture reuses all this to save pictures of
 * the form at two screen sizes.
 */
#include "data/config/app_config.h"
#include "data/config/game_flags.h"
#include "data/localization/localization_manager.h"
#include "devtools/bug_report/bug_report_screen.h"
#include "devtools/bug_report/screenshot_thumbnail.h"
#include "devtools/log/log_file_writer.h"
#include "engine/rendering/frame_capture.h"
#include "engine/system/build_info.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/widgets/dropdown.h"
#include "engine_api/canvas/widgets/input_field.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/preferences.h"
#include "foundation/io/file_store.h"
#include "foundation/io/whole_file.h"
#include "machines/fleet/fleet_manager.h"
#include "services/device/secure_credentials.h"
#include "services/reports/bug_report_outbox.h"
#include "services/reports/bug_reporter.h"
#include "services/reports/fake_tracker.h"
#include "services/service_settings.h"
#include "support/temporary_directory.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/popup_manager.h"
#include "ui/popups/toast_view.h"
#include "ui/ui_test_support.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

/// The popups with the bug-report form, in a build that allows it, against the loopback tracker.
class BugReportScreenTest : public test::UITest {
protected:
    // The configuration is applied before the popups are instantiated, so they come up in a build
    // that already allows the form. The tracker settings may follow later, as they are needed only
    // once a form is opened.
    BugReportScreenTest() {
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        AppConfig::Apply({.debugMenu = true, .bugReport = true});
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        ServiceSettings::Set(ServiceSettings::kTrackerAddressKey, tracker.Address());
        ServiceSettings::Set(ServiceSettings::kTrackerProjectKey, "Sitework");
        RunFrames(2);
    }
    // The destructor body runs before the members are destroyed, so the reporter disconnects while
    // `tracker` still exists.
    ~BugReportScreenTest() override { BugReporter::Disconnect(); }

    // Needs a living PopupManager. The cast to a reference throws std::bad_cast if the popup is of
    // another type, so a wrong prefab ends the test instead of handing on a null form.
    BugReportScreen& Form() { return dynamic_cast<BugReportScreen&>(*PopupManager::Instance()->bugReportScreen); }
    // Both have to hold: a group that is visible but takes no input, or is still fading in, does
    // not count as shown.
    static bool Shows(const Ref<CanvasGroup>& group) { return group->Alpha() == 1.0f && group->IsInteractable(); }
    // Gives the newest toast in the queue, or an empty string when there is none, so a comparison
    // fails cleanly instead of reading past an empty list.
    static std::string LastToast() {
        const std::vector<ToastData>& toasts = PopupManager::Instance()->toastView->Queue();
        return toasts.empty() ? std::string() : toasts.back().text;
    }

    /// Opens the form and logs in with the password given.
    void OpenAndLogIn(std::string_view password = "secret") {
        // A frame runs after opening, before the fields are filled, and another after the log-in.
        // A password the tracker refuses leaves the form at its log-in group, so callers that go
        // on to submit need the default one.
        PopupManager::OpenBugReport();
        RunFrames(1);
        Form().loginNameInput->SetText("tester");
        Form().passwordInput->SetText(password);
        Form().Login();
        RunFrames(1);
    }

    // Every capture gets four frames before the next is asked for, so three of them take twelve
    // frames.
    void Capture(int count) {
        for (int i = 0; i < count; ++i) {
            Form().CaptureScreenshot();
            RunFrames(4);
        }
    }

    test::TemporaryDirectory folder;
    test::FakeTracker tracker;
};

TEST_F(BugReportScreenTest, ItLogsInFirstRemembersTheNameButNeverStoresThePasswordAndPausesTheGame) {
    // Sets up what an older build left in the preferences: the login name and the password side by
    // side. Opening the form has to fill both fields, yet take the password out of the
    // preferences.
    Preferences::SetString(BugReportScreen::kLoginNameKey, "tester");
    Preferences::SetString(BugReportScreen::kLegacyPasswordKey, "secret");
    PopupManager::OpenBugReport();
    RunFrames(1);
    BugReportScreen& form = Form();
    EXPECT_TRUE(Shows(form.loginGroup));
    EXPECT_FALSE(Shows(form.formGroup));
    EXPECT_EQ(form.loginNameInput->GetText(), "tester");
    EXPECT_EQ(form.passwordInput->GetText(), "secret") << "an older build's password moved to the credential store";
    EXPECT_FALSE(Preferences::HasKey(BugReportScreen::kLegacyPasswordKey));
    EXPECT_TRUE(GameFlags::IsPaused());

    // Typed over the password that was filled in, so that the tracker refuses this first try.
    form.passwordInput->SetText("guess");
    form.Login();
    EXPECT_EQ(LastToast(), "Logging in failed: Access denied");
    EXPECT_TRUE(Shows(form.loginGroup)) << "a failed log-in stays at the log-in";
    TakeErrors();

    form.passwordInput->SetText("secret");
    form.Login();
    EXPECT_TRUE(Shows(form.formGroup));
    // These lists are read after the log-in has succeeded. Their order matters to the other tests,
    // which choose by index: 1 is Machines.
    EXPECT_EQ(form.categoryDropdown->Options(),
              (std::vector<std::string>{"General", "Machines", "Missions", "Interface"}));
    EXPECT_EQ(form.optionDropdown3->Options(), (std::vector<std::string>{"feature", "minor", "crash"}));
    // After a good log-in the password is in the credential store and still not in the
    // preferences, where only the name stays.
    EXPECT_EQ(SecureCredentials::Read(BugReportScreen::kPasswordCredential), "secret");
    EXPECT_FALSE(Preferences::HasKey(BugReportScreen::kLegacyPasswordKey));
    EXPECT_EQ(Preferences::GetString(BugReportScreen::kLoginNameKey), "tester");

    form.Close();
    EXPECT_FALSE(GameFlags::IsPaused());
    EXPECT_FALSE(form.GetGameObject().IsActiveSelf());
}

TEST_F(BugReportScreenTest, ASubmissionNeedsThreeLettersAndSendsTheIssueWithItsScreenshotsAndLog) {
    OpenAndLogIn();
    BugReportScreen& form = Form();
    // Two letters, one short of the limit. The form has to refuse this itself, which is why no
    // mc_issue_add call may reach the tracker.
    form.textInput1->SetText("Ho");
    form.textInput2->SetText("The hook stays up.");
    form.Submit();
    EXPECT_EQ(LastToast(), form.summaryTooShortNotice);
    EXPECT_TRUE(tracker.CallsOf("mc_issue_add").empty());

    form.textInput1->SetText("Hoo");
    form.categoryDropdown->SetValue(1); // Machines: chosen by hand, the pre-selection keeps off
    // Index 2 of this dropdown arrives at the tracker as the priority "high".
    form.optionDropdown2->SetValue(2);
    Capture(2);
    ASSERT_EQ(form.ScreenshotCount(), 2u);
    // Written before the log is attached, so that the log has a line about this fault.
    LogFileWriter::Instance().Log("The hook stays up at the quarry");
    form.ToggleLogAttachment();
    EXPECT_TRUE(form.HasLogAttached());
    form.Submit();

    const std::vector<SoapNode> added = tracker.CallsOf("mc_issue_add");
    ASSERT_EQ(added.size(), 1u);
    // Refers into `added`, which therefore has to outlive it. Child gives a pointer that is
    // followed unchecked here, so an issue without this node would crash the test rather than fail
    // it.
    const SoapNode& issue = *added[0].Child("issue");
    EXPECT_EQ(issue.ChildText("summary"), "Hoo");
    EXPECT_EQ(issue.ChildText("category"), "Machines");
    EXPECT_EQ(issue.Child("priority")->ChildText("name"), "high");
    EXPECT_EQ(issue.Child("reporter")->ChildText("name"), "tester");
    EXPECT_EQ(issue.ChildText("platform"), "Desktop");

    std::vector<std::string> names;
    // Attachments go up in calls of their own, tied to the issue by its id. Screenshots come
    // first, numbered from 0 in the order taken, and the log comes last.
    for (const SoapNode& call : tracker.CallsOf("mc_issue_attachment_add")) {
        EXPECT_EQ(call.ChildInt("issue_id"), 812);
        names.emplace_back(call.ChildText("name"));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"screenshot_0.jpg", "screenshot_1.jpg", "log.txt"}));
    EXPECT_EQ(LastToast(), form.successNotice);
    EXPECT_FALSE(form.GetGameObject().IsActiveSelf());
    EXPECT_EQ(form.ScreenshotCount(), 0u) << "a sent report clears the form";
    EXPECT_EQ(form.textInput1->GetText(), "");
}

TEST_F(BugReportScreenTest, TheMachineListShowsTheNamesAPlayerKnowsAndTheTrackerGetsTheIds) {
    // The game's own texts, read before the fixture's empty data folder takes over again.
    FileStore::Init();
    // Has to run while the store points at the game's own files; once the next line switches back
    // to the temporary folder, the texts already loaded stay in use.
    LocalizationManager::LoadTexts(true);
    FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
    const std::string excavator = LocalizationManager::GetTextByName("Excavator");
    ASSERT_NE(excavator, "Excavator") << "the machines' texts are loaded";
    // The ids are listed as 2, 1, 3 so that a list left in its given order would fail. Id 3 has no
    // record, which makes it the machine without a display name.
    Spawn(R"(name: World
FleetManager:
  machineIdNames: [{id: 2, name: tracked_excavator}, {id: 1, name: flatbed_truck}, {id: 3, name: wheel_loader}]
  records:
    - {id: 1, machineType: 1, modelName: Flatbed}
    - {id: 2, machineType: 2, modelName: Excavator}
)");
    OpenAndLogIn();
    BugReportScreen& form = Form();
    // In id order; a machine without a catalogue entry keeps its id name rather than leaving a blank row.
    EXPECT_EQ(form.machineDropdown->Options(),
              (std::vector<std::string>{LocalizationManager::GetTextByName("Flatbed"), excavator, "wheel_loader"}));

    form.categoryDropdown->SetValue(1); // Machines
    // Row 1 is the second in id order, the excavator. The player sees its translated name, while
    // GetSelectedMachine gives the id name that the tracker is sent.
    form.machineDropdown->SetValue(1);
    EXPECT_EQ(form.GetSelectedMachine(), "tracked_excavator");
    // Choosing the category may already have searched, so the last call is the one that has to
    // carry the machine.
    const std::vector<SoapNode> searches = tracker.CallsOf("mc_filter_search_issues");
    ASSERT_FALSE(searches.empty());
    EXPECT_EQ(searches.back().Child("filter")->Child("custom_fields")->Child("item")->Child("value")->ChildText("item"),
              "tracked_excavator");

    form.textInput1->SetText("Arm shakes");
    form.textInput2->SetText("The stick shakes when the bucket is full.");
    form.Submit();
    const std::vector<SoapNode> added = tracker.CallsOf("mc_issue_add");
    ASSERT_EQ(added.size(), 1u);
    const SoapNode* field = added[0].Child("issue")->Child("custom_fields")->Child("item");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->ChildText("value"), "tracked_excavator");
}

TEST_F(BugReportScreenTest, RemovingAScreenshotKeepsTheOthersInOrderAndAFailureSaysWhy) {
    OpenAndLogIn();
    BugReportScreen& form = Form();
    Capture(3);
    ASSERT_EQ(form.Thumbnails().size(), 3u);
    // Held by reference before the removal, because the indexes shift: the third thumbnail moves
    // from 2 to 1.
    const Ref<ScreenshotThumbnail> first = form.Thumbnails()[0];
    const Ref<ScreenshotThumbnail> third = form.Thumbnails()[2];
    form.RemoveScreenshot(form.Thumbnails()[1]);
    RunFrames(1);
    ASSERT_EQ(form.Thumbnails().size(), 2u);
    EXPECT_EQ(form.Thumbnails()[0], first);
    EXPECT_EQ(form.Thumbnails()[1], third);
    EXPECT_EQ(form.ScreenshotCount(), 2u);

    form.textInput1->SetText("fault");
    form.textInput2->SetText("Anything.");
    form.Submit();
    // The form puts its own opening words before the reason, so a player learns why the sending
    // failed.
    EXPECT_EQ(LastToast(), "The report could not be sent: Category is missing");
    EXPECT_TRUE(form.GetGameObject().IsActiveSelf()) << "the form stays for another try";
    // The two screenshots survive the failure; only a report that was sent, or saved to the data
    // folder, clears them.
    EXPECT_EQ(form.ScreenshotCount(), 2u);
    TakeErrors();
}

TEST_F(BugReportScreenTest, WithoutATrackerTheFormOpensAtOnceAndWritesItsReportToTheDataFolder) {
    // Changed after the fixture has built the popups, so the form has to look the address up when
    // it opens.
    ServiceSettings::Set(ServiceSettings::kTrackerAddressKey, "");
    PopupManager::OpenBugReport();
    RunFrames(1);
    BugReportScreen& form = Form();
    EXPECT_TRUE(Shows(form.formGroup)) << "there is nothing to log in to";
    EXPECT_FALSE(Shows(form.loginGroup));
    EXPECT_EQ(form.categoryDropdown->Options().front(), form.defaultCategory);
    EXPECT_FALSE(form.logoutButton->GetGameObject().IsActiveSelf());

    form.textInput1->SetText("Hook stuck");
    form.textInput2->SetText("The hook stays up at the quarry.");
    form.textInput3->SetText("Lift, then let go.");
    Capture(1);
    form.Submit();
    // The test's tracker is still running, so a call sent by mistake would be recorded here.
    EXPECT_TRUE(tracker.CallsOf("mc_issue_add").empty()) << "nothing goes to a tracker that is not set";
    EXPECT_FALSE(form.GetGameObject().IsActiveSelf());
    EXPECT_EQ(form.ScreenshotCount(), 0u);

    std::vector<std::filesystem::path> reports;
    // The iterator throws if the folder does not exist, so a report that was never written also
    // ends the test here. Exactly one entry is expected, so the outbox has to start out empty.
    for (const auto& entry : std::filesystem::directory_iterator(BugReportOutbox::Folder())) {
        reports.push_back(entry.path());
    }
    ASSERT_EQ(reports.size(), 1u);
    // The folder's name ends in the summary without its space: "Hook stuck" becomes "Hookstuck".
    EXPECT_TRUE(reports[0].filename().string().ends_with("-Hookstuck"));
    const Bytes text = ReadFile(reports[0] / "report.txt");
    const std::string report(text.begin(), text.end());
    EXPECT_TRUE(report.starts_with("Hook stuck\n\nCategory: "));
    EXPECT_NE(report.find("Description\nThe hook stays up at the quarry.\n"), std::string::npos);
    EXPECT_NE(report.find("Steps to reproduce\nLift, then let go.\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_regular_file(reports[0] / "screenshot_0.jpg"));
    // Searching backwards from position 0 can match only at the start, so this checks the opening
    // words and leaves the path after them open.
    EXPECT_EQ(LastToast().rfind("The report was saved in ", 0), 0u) << LastToast();
}

/// The log-in and the filled form at the phone and the tablet size, for a person to look at.
class BugReportPicturesTest : public BugReportScreenTest, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    // Waits 0.4 seconds before the picture is taken. The name carries the step and the size, as in
    // bug_report_login_1136x640.png, so the two sizes do not overwrite each other.
    void Save(std::string_view name) {
        RunSeconds(0.4);
        engine::SaveScreenshot(
            engine::build_info::BakedContentDirectory().parent_path() /
            fmt::format("pictures/devtools/bug_report_{}_{}x{}.png", name, GetParam().first, GetParam().second));
    }
};

TEST_P(BugReportPicturesTest, LogInAndForm) {
    // The restart comes first, and the configuration and the popups are set up again after it, as
    // the fixture did for the first screen.
    RestartOnScreen(GetParam().first, GetParam().second);
    AppConfig::Apply({.debugMenu = true, .bugReport = true});
    Instantiate(Resources::LoadPrefab("ui/popups/popups"));
    RunFrames(2);
    PopupManager::OpenBugReport();
    Form().loginNameInput->SetText("tester");
    Save("login");

    Form().passwordInput->SetText("secret");
    Form().Login();
    Form().categoryDropdown->SetValue(1);
    Form().textInput1->SetText("The hook stays up after a lift");
    Form().textInput2->SetText("At the quarry the crane's hook would not come down after the second bundle.");
    Capture(2);
    Save("form");
}

// Two sizes with two pictures each make four files. The test compares nothing itself; it fails
// only if a step on the way does.
INSTANTIATE_TEST_SUITE_P(Layouts, BugReportPicturesTest, testing::Values(std::pair{1136, 640}, std::pair{2048, 1536}));

} // namespace
} // namespace sitework
