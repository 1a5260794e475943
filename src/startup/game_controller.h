/// The game's central manager in the main scene: it holds the build switches and device facts that `AppConfig`
/// reads, and runs the menu start, which readies the texts, the device facts and the save slots.
#pragma once

#include "foundation/core/manager.h"
#include "foundation/diagnostics/device_info.h"
#include "foundation/events/cloud_events.h"
#include "services/reports/log_capture.h"

#include <memory>
#include <string>

namespace sitework {

class GameLoadingWorld;
class ScheduledTask;

class GameController : public Manager<GameController> {
public:
    /// The menu runs at this rate; the game asks for its own.
    static constexpr int kMenuFrameRate = 30;
    /// The culture that a build with a fixed language shows.
    static constexpr std::string_view kFixedCulture = "en";
    /// The technical settings in the data folder switch the developer menu on, in any build: with the switch of the
    /// developer's tools, `tools=True` in their `[Developer]` section, or with `menu=True` there, which leaves the
    /// tools' windows shut.
    static constexpr std::string_view kDeveloperMenuKey = "menu";
    static bool IsDeveloperMenuSwitchedOn();

    /// A version that a scene gives the game in place of the build's own; left empty, every screen, save and log
    /// shows the build's version.
    std::string versionMajor;
    std::string versionMinor;
    bool debugMenuEnabled = false;
    bool fixedLanguage = false;
    bool remoteLogEnabled = false;
    bool savingDisabled = false;
    /// Turns off the online services and backups; false in every build that players get.
    bool releaseBuild = false;
    bool prefillFirstSlot = false;
    bool bugReportEnabled = false;
    bool developerBonus = false;
    /// A developer's build that lets the loading overlay go without waiting for the world to stream in.
    bool streamingWaitSkipped = false;
    bool sharingEnabled = false;
    bool activatesSocialSdk = true;
    bool saveBlocked = false;
    bool benchmarkRunning = false;
    bool unrestrictedMachines = false;
    bool useAlternativeScene = false;
    bool alternativeSceneUsesSave = false;
    bool isPhone = false;
    bool isWideScreen = false;
    DeviceInfo deviceInfo;
    float fpsSum = 0.0f;
    int fpsFrames = 0;
    /// Seconds.
    float fpsCountdown = 0.25f;
    float fpsInterval = 0.25f;
    float averageFps = 0.0f;
    std::string gameSceneName = "scenes/game";
    std::string alternativeSceneName = "scenes/alternative";
    bool gameSceneLoaded = false;
    bool cloudRestorePending = false;
    bool saveInProgress = false;
    bool cloudUploadPending = false;
    /// Inches.
    float screenDiagonal = 0.0f;
    std::string pendingMessages;
    float lastSaveTime = 0.0f;
    float timeSinceSave = 0.0f;
    /// Why the last save failed, empty once one has been written: told again over the menu after leaving the game.
    std::string saveFailure;
    /// The world that the loading overlay holds still and waits for: there from the game's load until it is left.
    std::shared_ptr<GameLoadingWorld> loadingWorld;

    /// Seconds of real time between two automatic saves.
    static constexpr float kSaveInterval = 600.0f;
    /// Seconds of real time between two looks into the cloud folder during play.
    static constexpr float kCloudPollInterval = 5.0f;
    float cloudPollCountdown = 0.0f;

    /// The slots' refresh, run by the manager framework's start of the scene.
    Routine RefreshRoutine();

    // Saving, pausing and leaving the game.

    /// Asks for a save of the current slot: at once when `immediate`, else at the end of the frame.
    void RequestSave(bool uploadToCloud, bool immediate);
    /// Writes the save now.
    void AutoSave();
    void MarkCloudUpload();
    /// The automatic save's timer, run each frame while in game.
    void CheckSaveTimer();
    void ResetSaveTimer();
    float GetTimeSinceSave() const { return timeSinceSave; }
    /// Pauses or resumes the game (`GameSession::SetPaused`); false when it already was in that state.
    static bool SetPaused(Ref<Trackable> sender, bool paused);
    /// Saves, then returns from the game to the menu behind the loading screen.
    static void LeaveGame(GameController& controller);
    /// Whether a save was asked for and has yet to be written.
    bool IsSaveInProgress() const { return saveInProgress; }

    // Loading.

    /// Loads the game of the selected slot behind the loading screen.
    static void LoadGame(GameController& controller);

    // Housekeeping.

    /// The per-frame work: frame rate, play time and the save timer.
    void OnFrame();
    /// A line for the message that the next load shows.
    void AddMessage(std::string_view line);
    /// Waits on real time, also while the game is paused.
    static Routine WaitUnscaled(float seconds);

    // The rating prompt.

    /// Made once; kept in the tick scheduler between prompts.
    std::shared_ptr<ScheduledTask> ratingTask;
    int ratingPromptCount = 0;
    /// The profile's play time, in seconds, at the last prompt.
    float ratingPlayTime = 0.0f;
    /// Ticks of the scheduler between two looks at whether a prompt is due.
    int ratingTickInterval = 600;
    /// Seconds of play after a prompt before the next.
    int ratingMinPlayTime = 7200;
    bool ratingDone = false;
    static constexpr std::string_view kRatingCountKey = "RatingPromptCount";
    static constexpr std::string_view kRatingPlayTimeKey = "RatingPlayTime";
    static constexpr std::string_view kRatingDoneKey = "RatingDone";
    /// Prompts at most.
    static constexpr int kRatingPrompts = 3;

    /// The game-scene load: the three preferences of the prompt.
    void LoadRatingState();
    /// Puts the prompt into the tick scheduler, unless its prompts are over or no rating page is set.
    void ScheduleRatingPrompt();
    bool RatingDue();
    void ShowRatingPrompt();
    /// The prompt's yes: no more prompts, and the page opens in the browser.
    static void OpenRatingPage();

    /// Whether the last menu start ran the remote log check.
    bool RemoteLogCheckRan() const { return remoteLogCheckRan; }

    static void DescribeFields(FieldTable<GameController>& fields);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;

private:
    Routine MenuStartRoutine();
    Routine SlotRefreshRoutine();
    void OnManagersReady();
    /// Where the player is, for a captured error.
    static CaptureContext CaptureContextNow();
    /// The answers to the menus' `GameSession`: they reach the controller of the moment, if there is one.
    static void SaveForMenus(bool uploadToCloud);
    static void LeaveForMenus();
    /// During play, the cloud folder holds a newer copy of the running slot.
    void OnCloudCopyFound(const CloudDownloadDoneArgs& found);
    Routine SaveAtEndOfFrame();
    Routine LeaveGameJob();
    void OnMenuShown();
    void OnPlayRequested();

    bool remoteLogCheckRan = false;
};

} // namespace sitework
