/// The tester's bug-report form: it logs in to the issue tracker (`BugReporter`), fills its choice lists from the
/// tracker's project, pre-selects a category from what the player is doing, and collects a report: texts, choices,
/// screenshots taken from the running game with the form hidden, the recent log if asked, the current save file and
/// further files. Submitting adds the issue and then attaches every piece of it. The game is paused while the form
/// is open. Only a developer build with bug reports switched on makes it (`PopupManager::OpenBugReport`).
///
/// Where no tracker address is set there is nothing to log in to: the form opens at once with its own categories,
/// and a submitted report goes to the report outbox (`BugReportOutbox`), which writes it to the data folder and sends
/// it only where a report address is set.
///
/// The tracker's password is kept only in the device's credential store (`SecureCredentials`), never among the
/// preferences; the login name is remembered there.
#pragma once

#include "data/config/game_flags.h"
#include "engine_api/coroutines/routine.h"
#include "foundation/core/managed_behaviour.h"
#include "foundation/io/bytes.h"
#include "ui/popups/i_bug_report_screen.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace sitework {

class AnimatedButton;
class CanvasGroup;
class Dropdown;
class InputField;
class KnownIssueRow;
class ScreenshotThumbnail;
class ScrollListView;
class Texture2D;
class Transform;
struct TrackerIssue;

/// The entry of the fifth option list that a category starts with.
struct CategoryOption {
    std::string category;
    std::string option;

    static void DescribeFields(FieldTable<CategoryOption>& fields);
};

class BugReportScreen final : public ManagedBehaviour, public IBugReportScreen {
public:
    /// The preference that remembers the login name, and the one where an older build left the password.
    static constexpr std::string_view kLoginNameKey = "BugReportLogin";
    static constexpr std::string_view kLegacyPasswordKey = "BugReportPassword";
    /// The credential the password is kept under.
    static constexpr std::string_view kPasswordCredential = "bug-report-tracker";
    static constexpr int kShortestText = 3;
    static constexpr int kJpegQuality = 75;
    static constexpr int kKnownIssuesPerPage = 10;

    // Configuration of the form, set in its prefab.

    /// The default entry of the fifth option list, by category.
    std::vector<CategoryOption> defaultOptionByCategory;
    /// The names of the machine ids, in id order; filled from the fleet when the form starts. The machine drop-down
    /// lists the same machines in the same order by their display names.
    std::vector<std::string> machineIdNames;
    std::string missionCategory = "Missions";
    std::string secondMissionCategory = "Mission scripts";
    std::string machineCategory = "Machines";
    std::string defaultCategory = "General";
    /// The categories of the construction-site stage areas 1 to 4.
    std::vector<std::string> areaCategories;
    /// Parts of the form that only a tracker fills (its enumerations, the known issues): hidden without one.
    std::vector<Ref<GameObject>> trackerOnly;
    /// Shown only without one, such as a word on where the report goes.
    std::vector<Ref<GameObject>> localOnly;
    std::string tileFieldName = "Tile";
    std::string machineFieldName = "Machine";
    std::string versionFieldName = "Version";
    std::string tileSeparator = ";";
    std::string screenshotPrefix = "screenshot_";
    std::string imageSuffix = ".jpg";
    std::string saveFileName = "save.dat";
    std::string logFileName = "log.txt";
    std::string desktopPlatform = "Desktop";
    std::string otherPlatform = "Console";
    std::string androidPlatform = "Android";
    std::string iosPlatform = "iOS";
    std::string summaryTooShortNotice = "The summary needs at least three letters.";
    std::string descriptionTooShortNotice = "The description needs at least three letters.";
    std::string successNotice = "Thank you: the report is in the tracker.";
    std::string failurePrefix = "The report could not be sent: ";
    std::string failureSuffix = "";
    std::string loginFailurePrefix = "Logging in failed: ";
    std::string loginFailureSuffix = "";
    std::string attachLogLabel = "Attach log";
    std::string detachLogLabel = "Detach log";

    // Set in the prefab.

    Ref<ScrollListView> knownIssuesList;
    Ref<CanvasGroup> formGroup;
    Ref<CanvasGroup> loginGroup;
    Ref<GameObject> detailsArea;
    Ref<GameObject> missionGroup;
    Ref<GameObject> machineGroup;
    Ref<InputField> missionNameInput;
    Ref<Dropdown> machineDropdown;
    /// Submit, close, screenshot, log out, clear, and the log's attach switch.
    Ref<AnimatedButton> submitButton;
    Ref<AnimatedButton> closeButton;
    Ref<AnimatedButton> screenshotButton;
    Ref<AnimatedButton> logoutButton;
    Ref<AnimatedButton> clearButton;
    Ref<AnimatedButton> logButton;
    Ref<ScreenshotThumbnail> screenshotTemplate;
    Ref<Dropdown> categoryDropdown;
    Ref<Dropdown> optionDropdown2;
    Ref<Dropdown> optionDropdown3;
    Ref<Dropdown> optionDropdown4;
    Ref<Dropdown> optionDropdown5;
    Ref<AnimatedButton> loginButton;
    Ref<AnimatedButton> loginCloseButton;
    Ref<InputField> loginNameInput;
    Ref<InputField> passwordInput;
    Ref<InputField> textInput1;
    Ref<InputField> textInput2;
    Ref<InputField> textInput3;
    Ref<InputField> textInput4;
    Ref<Transform> knownIssuesContainer;
    Ref<KnownIssueRow> knownIssueRowPrefab;

    static void DescribeFields(FieldTable<BugReportScreen>& fields);

    void InitializeScreen() override;
    void Show() override;
    void Close();
    void Login();
    void Logout();
    /// Refused with a notice while the summary or the description is shorter than three letters.
    void Submit();
    void CaptureScreenshot();
    void RemoveScreenshot(Ref<ScreenshotThumbnail> thumbnail);
    void ToggleLogAttachment();
    void ClearForm();
    void OnCategoryChanged(int index);
    void OnMachineChanged(int index);
    std::string GetSelectedCategory() const;
    /// The id name of the machine chosen in the drop-down, as the tracker's machine field holds it.
    std::string GetSelectedMachine() const;

    /// The issue as the form stands.
    TrackerIssue BuildIssue() const;
    /// The report's text as the outbox keeps it, for a form without a tracker.
    std::string LocalReportText() const;

    /// Whether a tracker address is set; without one the form keeps its reports locally.
    static bool HasTracker();
    /// A tracker is set and not yet logged in to.
    static bool NeedsLogin();
    /// Reports go to the outbox rather than the tracker.
    static bool IsKeptLocally();
    /// The categories the form offers without a tracker: its own, in the order of its configuration.
    std::vector<std::string> LocalCategories() const;

    bool IsFormInitialized() const { return formInitialized; }
    bool IsPausedByForm() const { return pausedByForm; }
    std::size_t ScreenshotCount() const { return screenshotData.size(); }
    const std::vector<Ref<ScreenshotThumbnail>>& Thumbnails() const { return thumbnails; }
    bool HasLogAttached() const { return !logData.empty(); }
    /// Files a report sends besides the save; none unless something adds them.
    std::vector<std::filesystem::path> extraFiles;

protected:
    void Update() override;

private:
    void InitializeLogin();
    void InitializeForm();
    void ShowGroup(bool form);
    void PreSelect();
    void RefreshDependentFields();
    void RefreshKnownIssues();
    void SelectByName(Dropdown& dropdown, std::string_view name);
    /// Selects the machine in the player's hands, when there is one, in the machine drop-down.
    void SelectCurrentMachine();
    /// The texture is read from the screen; the rest of a capture happens here.
    void FinishScreenshot(std::shared_ptr<Texture2D> texture);
    /// One piece of a report: its name, its type for the tracker and its bytes.
    struct Attachment {
        std::string fileName;
        std::string fileType;
        Bytes bytes;
    };
    std::vector<Attachment> CollectAttachments() const;
    void SendAttachments(int issueId);
    void KeepLocally();
    static Routine CaptureRoutine(Ref<BugReportScreen> form);
    static void FillDropdown(Dropdown& dropdown, const std::vector<std::string>& options);

    bool pausedByForm = false;
    /// The mission's message panel and goal line sit under the popups' first place, where the form is drawn.
    PlayCover playCover;
    bool userChoseCategory = false;
    bool formInitialized = false;
    bool loginInitialized = false;
    std::vector<Ref<ScreenshotThumbnail>> thumbnails;
    std::vector<std::shared_ptr<Texture2D>> screenshotTextures;
    std::vector<std::vector<std::uint8_t>> screenshotData;
    std::vector<std::uint8_t> logData;
};

} // namespace sitework
