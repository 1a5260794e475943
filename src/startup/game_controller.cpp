#include "startup/game_controller.h"

#include "career/save/save_slot_manager.h"
#include "data/config/app_config.h"
#include "data/config/game_flags.h"
#include "data/localization/culture.h"
#include "data/localization/localization_manager.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/application.h"
#include "engine_api/system/log.h"
#include "engine_api/system/screen.h"
#include "foundation/io/file_store.h"
#include "startup/startup_controller.h"

#include <cstdio>

namespace sitework {

namespace {

constexpr std::int32_t kBusyBit = static_cast<std::int32_t>(GameFlag::Busy);

} // namespace

void GameController::Awake() {
    Manager<GameController>::Awake();
    AppConfig::Apply({.debugMenu = debugMenuEnabled,
                      .fixedCulture = fixedLanguage,
                      .prefillFirstSlot = prefillFirstSlot,
                      .bugReport = bugReportEnabled,
                      .logCapture = remoteLogEnabled,
                      .developerBonus = developerBonus,
                      .kioskMode = savingDisabled,
                      .testBuild = releaseBuild,
                      .sharing = sharingEnabled,
                      .activatesSocialSdk = activatesSocialSdk,
                      .analyticsConsent = StartupController::HasAnalyticsConsent(),
                      .versionName = "Sitework",
                      .versionBuild = versionMajor + "." + versionMinor});
    GameFlags::SetEventSender(this);
}

void GameController::Start() {
    Manager<GameController>::Start();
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
    Log::Info("analytics consent: {}", StartupController::HasAnalyticsConsent());
    remoteLogCheckRan = releaseBuild || debugMenuEnabled || remoteLogEnabled;
    if (remoteLogCheckRan) {
        // The remote log capture has no address in a player's build: there is nothing to enable.
        Log::Info("remote log capture: no address is set");
    }
    Application::SetTargetFrameRate(kMenuFrameRate);
    FileStore::Init();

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
    std::printf("Sitework %s.%s\n", versionMajor.c_str(), versionMinor.c_str());
    std::fflush(stdout);

    SaveSlotManager::Init();
    // The whole word is written so that no busy-changed event is raised.
    GameFlags::Set(GameFlags::Get() & ~kBusyBit);
    ManagerBase::OnAllInitialized().Add({this, &GameController::OnManagersReady});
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
