// The game's central manager in the main scene: it holds the build switches and device facts that `AppConfig` reads,
// and runs the menu start, which readies the texts, the device facts and the save slots.
#include "startup/game_controller.h"

#include "career/finance/economy_manager.h"
#include "career/hints/tick_scheduler.h"
#include "career/profile/game_state.h"
#include "career/save/cloud_slot_copies.h"
#include "career/save/save_file_store.h"
#include "career/save/save_slot_manager.h"
#include "data/config/app_config.h"
#include "data/config/game_flags.h"
#include "data/config/game_options.h"
#include "data/ini/ini_settings.h"
#include "data/localization/culture.h"
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "data/save/file_failure_text.h"
#include "devtools/log/log_file_writer.h"
#include "devtools/panels/developer_tools.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/application.h"
#include "engine_api/system/log.h"
#include "engine_api/system/screen.h"
#include "engine_api/time/time.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/io/bytes.h"
#include "foundation/io/file_store.h"
#include "machines/core/machine.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "missions/objectives/objective_booking.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_stage.h"
#include "screens/showroom/showroom_screen.h"
#include "screens/slot_summary_window.h"
#include "services/cloud/cloud_document_store.h"
#include "services/reports/crash_reports.h"
#include "services/reports/log_capture.h"
#include "services/social/screenshot_share.h"
#include "services/web/https_transport.h"
#include "startup/game_load_routine.h"
#include "startup/startup_controller.h"
#include "texts/menus.h"
#include "texts/services.h"
#include "ui/loading/loading_screen.h"
#include "ui/popups/popup_manager.h"
#include "ui/popups/screenshot_share_dialog.h"
#include "ui/windows/game_session.h"

#include <cmath>
#include <cstdio>

namespace sitework {

namespace {

constexpr std::int32_t kBusyBit = static_cast<std::int32_t>(GameFlag::Busy);

} // namespace

bool GameController::IsDeveloperMenuSwitchedOn() {
    // The switch of the developer's tools opens the menu too; the menu's own opens it without their windows.
    try {
        return DeveloperTools::IsEnabled() ||
               IniSettings::GetBool(DeveloperTools::kSettingsSection, kDeveloperMenuKey, false);
    } catch (const FormatError& error) {
        Log::Warning("{}", error.what());
        return false;
    }
}

void GameController::Awake() {
    Manager<GameController>::Awake();
    GameSession::Answer({.save = &GameController::SaveForMenus, .leave = &GameController::LeaveForMenus});
    // An exception that nothing catches leaves a crash report for the next start to offer.
    CrashReports::InstallHandler();
    AppConfig::Apply({.debugMenu = debugMenuEnabled || IsDeveloperMenuSwitchedOn(),
                      .fixedCulture = fixedLanguage,
                      .prefillFirstSlot = prefillFirstSlot,
                      .bugReport = bugReportEnabled,
                      .logCapture = remoteLogEnabled,
                      .developerBonus = developerBonus,
                      .streamingWaitSkipped = streamingWaitSkipped,
                      .kioskMode = savingDisabled,
                      .testBuild = releaseBuild,
                      .sharing = sharingEnabled,
                      .activatesSocialSdk = activatesSocialSdk,
                      .analyticsConsent = AppConfig::HasStoredAnalyticsConsent(),
                      .versionName = "Sitework",
                      .versionBuild = versionMajor.empty() ? std::string() : versionMajor + "." + versionMinor});
    GameFlags::SetEventSender(this);
    // The bug-report form attaches the recent log: where the form can be opened, the log is kept from the start.
    if (AppConfig::IsBugReportAllowed()) {
        LogFileWriter::Instance();
    }
}

void GameController::Start() {
    Manager<GameController>::Start();
    // The menu starts from the options that a start gives, until the slots' profiles are read.
    GameFlags::SetLeavingGame(false);
    GameOptions::ResetToDefaults();
    // The per-frame work runs from the first frame on; leaving a game adds it again.
    AddUpdate({this, &GameController::OnFrame});
    SlotSummaryWindow::PlayRequested().Add({this, &GameController::OnPlayRequested});
    // The second expansion stage reached in play is the first moment to ask for a rating.
    TickScheduler::Events().ratingPromptDue.Add({this, &GameController::ScheduleRatingPrompt});
    StartCoroutine(MenuStartRoutine());
}

void GameController::OnDestroy() {
    if (Instance().Get() == this) {
        GameFlags::SetEventSender(nullptr);
    }
}

Routine GameController::MenuStartRoutine() {
    LocalizationManager::LoadTexts(true);
    if (AppConfig::UseFixedCulture()) {
        if (const std::optional<Culture> culture = Culture::FromName(kFixedCulture)) {
            LocalizationManager::LoadCultureTexts(*culture, true);
        }
    }
    Log::Info("analytics consent: {}", AppConfig::HasStoredAnalyticsConsent());
    remoteLogCheckRan = releaseBuild || debugMenuEnabled || remoteLogEnabled;
    if (remoteLogCheckRan) {
        // Nothing is asked without the player's consent and a switch address in the settings.
        LogCapture::SetContextSource(&GameController::CaptureContextNow);
        LogCapture::CheckRemoteEnable();
    }
    Application::SetTargetFrameRate(kMenuFrameRate);
    FileStore::Init();
    // The transfer of companies goes to the addresses the settings give, and to none while they give none.
    HttpsTransport::Install();
    // A picture shared from its popup goes where the sharing puts pictures, when the player allows it.
    *ScreenshotShareDialog::uploader = [](const std::shared_ptr<Texture2D>& picture, const std::string& comment) {
        ScreenshotShare::Upload(picture, comment);
    };

    const int width = Screen::Width();
    const int height = Screen::Height();
    AppConfig::ApplyScreen(width, height, Screen::Dpi());
    screenDiagonal = AppConfig::GetScreenDiagonal();
    isPhone = isPhone || AppConfig::IsSmallScreen();
    isWideScreen = isWideScreen || AppConfig::IsWideScreen();

    deviceInfo = DeviceInfo::Collect();
    const std::string report = deviceInfo.BuildReport(true);
    AppConfig::SetDeviceReport(report);
    Log::Info("{}", report);
    std::printf("%s\n", AppConfig::GetVersionText().c_str());
    std::fflush(stdout);

    SaveSlotManager::Init();
    ObjectiveBooking::Listen();
    // The whole word is written so that no busy-changed event is raised.
    GameFlags::Set(GameFlags::Get() & ~kBusyBit);
    ManagerBase::OnAllInitialized().Add({this, &GameController::OnManagersReady});
    EventChannelRegistry::CloudDownloadDone.Add({this, &GameController::OnCloudCopyFound});
    co_await NextFrame();
}

void GameController::OnManagersReady() {
    Log::Info("managers of the main scene are ready");
}

Routine GameController::RefreshRoutine() {
    return SlotRefreshRoutine();
}

Routine GameController::SlotRefreshRoutine() {
    co_await LateInitializeAll();
    co_await InitializeAll();
    SaveSlotManager::RefreshSlots();
    co_await PrepareAll();
}

void GameController::RequestSave(bool uploadToCloud, bool immediate) {
    if (AppConfig::IsKioskMode()) {
        return;
    }
    if (uploadToCloud && GameFlags::IsInGame()) {
        MarkCloudUpload();
    }
    ResetSaveTimer();
    if (cloudRestorePending) {
        Log::Warning("no save: a cloud copy of the slot waits for the player's answer");
        return;
    }
    if (saveInProgress && !immediate) {
        Log::Warning("no save: one is already on its way");
        return;
    }
    if (GameFlags::IsShowroomActive() || !FleetManager::GetCurrentMachine()) {
        Log::Warning("no save: the showroom is open or no machine is controlled");
        return;
    }
    if (saveBlocked) {
        Log::Warning("no save: saving is blocked");
        return;
    }
    saveInProgress = true;
    // A save on quitting or on suspension cannot wait for a frame's end that may never come: it is written now,
    // also when a deferred one is pending, which then finds nothing left to do.
    if (immediate) {
        AutoSave();
    } else {
        StartCoroutine(SaveAtEndOfFrame());
    }
}

Routine GameController::SaveAtEndOfFrame() {
    co_await EndOfFrame();
    if (saveInProgress) {
        AutoSave();
    }
}

void GameController::AutoSave() {
    saveInProgress = false;
    const SaveResult result = SaveFileStore::TrySaveGame();
    if (!result.saved) {
        // The game goes on; the player knows that the company on the disk is the one of the last save. The first
        // failure after a save that worked waits its turn among the messages and stays until it is read: a toast
        // would be gone behind the loading overlay or the question that a new company starts with.
        const bool first = saveFailure.empty();
        saveFailure = result.message;
        const std::string told = WithDataFolder(Localization::Format(text::kMenuSaveFailed, saveFailure));
        if (first) {
            PopupManager::ShowMessage(Localization::GetText(text::kSaveFailedTitle), told);
        } else {
            PopupManager::ShowToast(told);
        }
        return;
    }
    saveFailure.clear();
    if (cloudUploadPending && SaveSlotManager::GetCurrentGameState().cloudSync) {
        cloudUploadPending = false;
        CloudSlotCopies::UploadSlotToCloud(SaveSlotManager::GetCurrentSlot());
    }
}

void GameController::MarkCloudUpload() {
    if (const GameState* profile = SaveSlotManager::TryGetCurrentGameState(); profile && profile->cloudSync) {
        cloudUploadPending = true;
    }
}

void GameController::CheckSaveTimer() {
    timeSinceSave = Time::UnscaledTime() - lastSaveTime;
    if (timeSinceSave >= kSaveInterval) {
        RequestSave(true, false);
    }
}

void GameController::ResetSaveTimer() {
    lastSaveTime = Time::UnscaledTime();
    timeSinceSave = 0.0f;
}

bool GameController::SetPaused(Ref<Trackable> sender, bool paused) {
    return GameSession::SetPaused(sender, paused);
}

void GameController::SaveForMenus(bool uploadToCloud) {
    if (const Ref<GameController> controller = Instance()) {
        controller->RequestSave(uploadToCloud, false);
    }
}

void GameController::LeaveForMenus() {
    if (const Ref<GameController> controller = Instance()) {
        LeaveGame(*controller);
    }
}

void GameController::LeaveGame(GameController& controller) {
    controller.RequestSave(true, false);
    GameFlags::SetInGame(false);
    GameFlags::SetLeavingGame(true);
    LoadingScreen::Show(controller.LeaveGameJob(), {&controller, &GameController::OnMenuShown}, {}, false, kLoadingHint,
                        false);
}

Routine GameController::LeaveGameJob() {
    GameFlags::SetLeavingGame(false);
    // The save is written before the managers let go of what it holds.
    while (saveInProgress) {
        co_await NextFrame();
    }
    co_await DeactivateAll();
    // The popups still up or waiting their turn belong to the game left behind, and so do the notices that its pieces
    // gave as they were taken down (a load's straps let go): the menu comes up clear of them.
    if (const Ref<PopupManager> popups = PopupManager::Instance()) {
        popups->CloseAllViews();
    }
    loadingWorld.reset();
    EconomyManager::Get().Stop();
    AddUpdate({this, &GameController::OnFrame});
    // The menu shows the options that a start gives; the company keeps its own for when it is played again.
    if (GameState* profile = SaveSlotManager::TryGetCurrentGameState()) {
        profile->SetOptionsAside();
    }
    GameOptions::ResetToDefaults();
    pendingMessages.clear();
    co_await NextFrame();
}

void GameController::OnPlayRequested() {
    LoadGame(*this);
}

void GameController::OnMenuShown() {
    GameLoadRoutine::ShowMenu(true);
    // A save that failed is told again once the menu is up, where it stays until read: the slot holds the company of
    // the last save that was written, and the player may be about to quit.
    if (!saveFailure.empty()) {
        PopupManager::ShowMessage(Localization::GetText(text::kSlotNoticeTitle),
                                  WithDataFolder(Localization::Format(text::kMenuSaveFailed, saveFailure)));
    }
}

void GameController::OnApplicationQuit() {
    if (GameFlags::IsInGame()) {
        // The showroom holds the machine in hand aside and takes no save; a game quit from it closes it first, so that
        // what was played since the last save is kept.
        if (const Ref<ShowroomScreen> showroom = ShowroomScreen::Instance();
            showroom && GameFlags::IsShowroomActive()) {
            showroom->Hide();
        }
        RequestSave(true, true);
    }
    LogCapture::SendPending();
}

void GameController::OnApplicationPause(bool paused) {
    if (paused && GameFlags::IsInGame()) {
        RequestSave(true, true);
    }
    if (paused) {
        LogCapture::SendPending();
    }
}

CaptureContext GameController::CaptureContextNow() {
    CaptureContext where;
    if (const Ref<Machine> machine = FleetManager::GetCurrentMachine()) {
        where.machine = machine->GetGameObject().Name();
    }
    if (const Ref<Mission> mission = MissionManager::GetCurrentMission()) {
        if (mission->GetData()) {
            where.mission = mission->GetData()->name;
        }
        if (const Ref<MissionStage> stage = mission->GetCurrentStage()) {
            where.stage = stage->GetName();
        }
    }
    return where;
}

void GameController::LoadGame(GameController& controller) {
    if (SaveSlotManager::GetCurrentSlot() == 0) {
        Log::Info("no slot is selected: the game is not loaded");
        return;
    }
    LoadingScreen::Show(GameLoadRoutine::Run(controller), {}, {}, false,
                        kLoadingMessage | kLoadingHint | kLoadingProgressBar, false);
}

void GameController::OnFrame() {
    const float frameTime = Time::UnscaledDeltaTime();
    fpsCountdown -= frameTime;
    // A frame of no time says nothing of the rate; its sample would make the average infinite.
    if (frameTime > 0.0f) {
        fpsSum += Time::TimeScale() / frameTime;
        ++fpsFrames;
    }
    if (fpsCountdown <= 0.0f) {
        if (fpsFrames > 0) {
            averageFps = fpsSum / static_cast<float>(fpsFrames);
        }
        fpsCountdown = fpsInterval;
        fpsSum = 0.0f;
        fpsFrames = 0;
    }
    if (GameFlags::IsInGame()) {
        if (GameState* profile = SaveSlotManager::TryGetCurrentGameState()) {
            profile->UpdatePlayTime();
        }
        if (!saveBlocked && !AppConfig::IsKioskMode()) {
            CheckSaveTimer();
        }
        // The finance period runs on game time: a pause stops it.
        EconomyManager::Get().Tick(Time::DeltaTime());
        // A copy of the running slot that a sync tool brings into the cloud folder is noticed now and then.
        if (CloudDocumentStore::IsSet() && (cloudPollCountdown -= frameTime) <= 0.0f) {
            cloudPollCountdown = kCloudPollInterval;
            CloudDocumentStore::Poll();
        }
    }
    CloudSlotCopies::Tick();
    LogCapture::Tick();
}

void GameController::OnCloudCopyFound(const CloudDownloadDoneArgs& found) {
    if (!GameFlags::IsInGame() || cloudRestorePending) {
        return;
    }
    // Saves wait for the player's answer, so that the copy in the folder is not overwritten unseen.
    cloudRestorePending = true;
    PopupManager::ShowConfirm(
        Localization::GetText(text::kCloudTitle),
        Localization::Format(text::kNewerCloudCopyText, found.time.ToString("%Y-%m-%d %H:%M")),
        {this, [this] { cloudRestorePending = false; }}, {this, [this] { cloudRestorePending = false; }},
        Localization::GetText(text::kNewerCloudCopyOk), Localization::GetText(text::kNewerCloudCopyLater));
}

void GameController::AddMessage(std::string_view line) {
    if (!pendingMessages.empty()) {
        pendingMessages += "\n";
    }
    pendingMessages += line;
}

Routine GameController::WaitUnscaled(float seconds) {
    const float endTime = Time::UnscaledTime() + seconds;
    while (Time::UnscaledTime() < endTime) {
        co_await NextFrame();
    }
}

void GameController::DescribeFields(FieldTable<GameController>& fields) {
    fields.Inherit<ManagerBase>();
    fields.Add("versionMajor", &GameController::versionMajor);
    fields.Add("versionMinor", &GameController::versionMinor);
    fields.Add("debugMenuEnabled", &GameController::debugMenuEnabled);
    fields.Add("fixedLanguage", &GameController::fixedLanguage);
    fields.Add("remoteLogEnabled", &GameController::remoteLogEnabled);
    fields.Add("savingDisabled", &GameController::savingDisabled);
    fields.Add("releaseBuild", &GameController::releaseBuild);
    fields.Add("prefillFirstSlot", &GameController::prefillFirstSlot);
    fields.Add("bugReportEnabled", &GameController::bugReportEnabled);
    fields.Add("developerBonus", &GameController::developerBonus);
    fields.Add("streamingWaitSkipped", &GameController::streamingWaitSkipped);
    fields.Add("sharingEnabled", &GameController::sharingEnabled);
    fields.Add("activatesSocialSdk", &GameController::activatesSocialSdk);
    fields.Add("useAlternativeScene", &GameController::useAlternativeScene);
    fields.Add("alternativeSceneUsesSave", &GameController::alternativeSceneUsesSave);
    fields.Add("gameSceneName", &GameController::gameSceneName);
    fields.Add("alternativeSceneName", &GameController::alternativeSceneName);
    fields.Add("fpsInterval", &GameController::fpsInterval);
}

SITEWORK_COMPONENT(GameController);

} // namespace sitework
