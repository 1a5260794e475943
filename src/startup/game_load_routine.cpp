// The way from the menu into a game: behind the loading screen it loads the game scene once, sets up its managers,
// spawns the fleet, restores what the save holds and hands control of the machine to the player.
#include "startup/game_load_routine.h"

#include "camera_input/camera/game_camera_controller.h"
#include "career/achievements/achievement_catalogue.h"
#include "career/achievements/achievement_manager.h"
#include "career/finance/economy_manager.h"
#include "career/perks/perk_tree.h"
#include "career/profile/game_state.h"
#include "career/profile/game_state_data.h"
#include "career/profile/profile_reporter.h"
#include "career/save/save_file_store.h"
#include "career/save/save_slot_manager.h"
#include "cargo/manager/cargo_manager.h"
#include "data/config/game_flags.h"
#include "data/config/game_settings.h"
#include "data/localization/localization.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/scene_manager.h"
#include "engine_api/system/log.h"
#include "engine_api/system/preferences.h"
#include "foundation/core/manager_base.h"
#include "ground/render/ground_plot.h"
#include "ground/surfaces/ground_kind_registry.h"
#include "hud/interface/ui_manager.h"
#include "locations/collectibles/hidden_collectibles.h"
#include "locations/core/location_manager.h"
#include "locations/job_sites/job_site_registry.h"
#include "locations/stages/construction_stages.h"
#include "machines/core/machine.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/data/mission_manager.h"
#include "startup/game_controller.h"
#include "startup/game_loading_world.h"
#include "startup/startup_controller.h"
#include "texts/game.h"
#include "texts/menus.h"
#include "traffic/manager/traffic_manager.h"
#include "ui/canvas/interface_root.h"
#include "ui/loading/loading_screen.h"
#include "ui/popups/popup_manager.h"
#include "ui/windows/menu_panel.h"
#include "ui/windows/ui_window.h"
#include "world/environment/environment_controller.h"
#include "world/streaming/asset_streamer.h"
#include "world/streaming/grid_streaming_manager.h"
#include "world/streaming/world_detail_streamer.h"

#include <fmt/format.h>

namespace sitework {

namespace {

void Step(TextId text, float progress) {
    LoadingScreen::SetMessage(Localization::GetText(text));
    LoadingScreen::SetProgress(progress);
}

/// What a manager calls when it has changed something that must be kept: a save of the slot at the end of the frame.
Action SaveAtEndOfFrame(bool uploadToCloud) {
    return Action([uploadToCloud] {
        if (const Ref<GameController> controller = GameController::Instance()) {
            controller->RequestSave(uploadToCloud, false);
        }
    });
}

} // namespace

void GameLoadRoutine::ShowMenu(bool shown) {
    if (const Ref<UIManager> ui = UIManager::Instance()) {
        if (ui->menuPanel) {
            ui->menuPanel->SetActive(shown);
            // The window left open when the game began shows the company as it was then, so it is filled again
            // with what the game has changed since.
            const Ref<MenuPanel> panel = ui->menuPanel->GetComponent<MenuPanel>();
            // The menu waits hidden behind the game: it gives up window slot A there, or the game would count as
            // being under a menu from start to end, and takes the slot again when it comes back.
            if (panel && panel->IsOpen()) {
                if (shown) {
                    InterfaceRoot::SetActiveMenuPanel(panel);
                } else if (InterfaceRoot::ActiveMenuPanel() == panel) {
                    InterfaceRoot::SetActiveMenuPanel({});
                }
            }
            if (shown && panel && panel->HasCurrentPage() && panel->GetCurrentPage()->IsOpen()) {
                panel->GetCurrentPage()->Reload(true);
            }
        }
    }
}

void GameLoadRoutine::RestoreAchievements() {
    AchievementManager& achievements = AchievementManager::Get();
    if (achievements.Count() == 0) {
        achievements.Initialise(AchievementCatalogue::Defaults());
    }
    achievements.LoadFromSave();
}

void GameLoadRoutine::RestoreBooks(GameState& profile) {
    // A company that was never saved keeps the books it has; a saved one continues the running ledger of its save
    // and keeps its closed statements.
    if (profile.isNewGame || !std::filesystem::is_regular_file(SaveSlotManager::GetCurrentSaveFilePath())) {
        return;
    }
    profile.GetData().SetLedgerHistory(
        SaveFileStore::ReadSectionValue<std::vector<FinanceLedger>>(SaveSection::Ledgers));
}

void GameLoadRoutine::StartPeriodClock(const GameState& profile) {
    EconomyManager& economy = EconomyManager::Get();
    if (profile.isNewGame) {
        economy.Restart();
    } else {
        economy.Start(profile.GetSavedPeriodCounter(), profile.GetSavedPeriodLength(),
                      profile.GetData().savedPendingLength, profile.GetSavedPeriodElapsed());
    }
}

Routine GameLoadRoutine::RestoreCargoStage() {
    // The loaded machines have put back the pieces on their beds; the free ones and the store come from the save.
    if (const Ref<CargoManager> cargo = CargoManager::Instance()) {
        *CargoManager::autoSaveRequest = SaveAtEndOfFrame(false);
        cargo->LoadFromSave(false);
    }
    co_return;
}

Routine GameLoadRoutine::RestoreMissionStage() {
    const Ref<MissionManager> missions = MissionManager::Instance();
    if (!missions) {
        co_return;
    }
    *MissionManager::autoSaveRequest = SaveAtEndOfFrame(false);
    // The mission of the save comes back at its stage; machines a mission held without one go back to the fleet.
    const Coroutine restore = missions->StartCoroutine(missions->CreateRestoreRoutine());
    co_await restore;
    MissionManager::ReturnMissionMachines();
}

Routine GameLoadRoutine::Run(GameController& controller) {
    const Ref<GameController> owner = &controller;
    GameState& profile = SaveSlotManager::GetCurrentGameState();
    const bool firstStart = profile.isNewGame && profile.name.empty();
    // A company played again from its page after it was left plays with its own options, not the menu's.
    profile.TakeOptionsBack();
    ShowMenu(false);
    co_await LoadSceneStage(owner);
    // The game scene's managers are set up by the run that the first of them started when the scene woke; a second
    // run beside it would set up again each one that the first has not finished yet. A later load finds them ready.
    co_await ManagerBase::WaitForAllInitialized();
    RestoreAchievements();
    // A level gained is kept at once, and goes to the cloud store with the slot.
    *ProfileReporter::autoSaveRequest = SaveAtEndOfFrame(true);

    Step(text::kLoadStartWorld, kWorldProgress);
    StartWorld(*owner, profile);

    // The device's graphics settings, once the world streams: the camera and the world pieces that apply them are up.
    GameSettings::LoadFromPrefs();
    // The saved hour before the machines: each machine's lamps start as the day is at it and take their saved switch,
    // which a night falling after them would put back on. The clock then stands until the player has the machine, as
    // at the first start of the scene: a game played again after one left would otherwise run the day on behind the
    // overlay, and a turn of the day met there would be turned back at the hand-over.
    if (const Ref<EnvironmentController> environment = EnvironmentController::Instance()) {
        environment->SetReady(false);
        environment->SetTimeOfDay(profile.GetData().timeOfDay);
    }
    Step(text::kLoadBringMachines, kFleetProgress);
    const Ref<FleetManager> fleet = FleetManager::Instance();
    if (!fleet) {
        Log::Error("the game scene has no fleet manager");
        co_return;
    }
    co_await owner->StartCoroutine(fleet->CreateSpawnRoutine(owner->useAlternativeScene));
    fleet->ScheduleIdlePrompt();
    owner->LoadRatingState();
    if (profile.GetEvoStage() > 1) {
        owner->ScheduleRatingPrompt();
    }

    Step(text::kLoadRestoreCargo, kCargoProgress);
    co_await RestoreCargoStage();

    LoadingScreen::SetProgress(kMissionProgress);
    co_await RestoreMissionStage();

    if (!owner->useAlternativeScene) {
        StartPeriodClock(profile);
        Step(text::kLoadRestoreBooks, kEconomyProgress);
        Step(text::kLoadAlmostReady, kDoneProgress);
        co_await StreamingWaitStage();
        PerkTree::RestoreFrom(profile);
    }

    // Activation of every manager, then control goes to the player.
    co_await owner->PrepareAll();
    HandOver(*owner, profile);
    if (firstStart || profile.isNewGame) {
        Log::Info("a new game: it is saved at once");
        owner->RequestSave(false, false);
    }
}

Routine GameLoadRoutine::LoadSceneStage(Ref<GameController> owner) {
    if (!owner->gameSceneLoaded) {
        Step(text::kLoadSiteScene, kSceneProgress);
        // The menu scene stays beside the game: the controller, the interface and the loading screen live there.
        const std::string scene = owner->useAlternativeScene ? owner->alternativeSceneName : owner->gameSceneName;
        const AsyncOperation load = SceneManager::LoadSceneAsync(scene, LoadMode::Additive);
        while (!load.IsDone()) {
            const std::string message =
                fmt::format("{} {}", Localization::GetText(text::kLoadSiteProgress), load.Progress() * 100.0f);
            LoadingScreen::SetMessage(message);
            co_await NextFrame();
        }
        // The wheels ask what they roll on from the first frame of play.
        GroundKindRegistry::Build();
    }
    owner->gameSceneLoaded = true;
}

void GameLoadRoutine::StartWorld(const GameController& controller, GameState& profile) {
    GameCameraController::ShowWorld();
    if (const Ref<WorldDetailStreamer> detail = WorldDetailStreamer::Instance()) {
        detail->ScanScene();
    }
    if (const Ref<GridStreamingManager> streaming = GridStreamingManager::Instance()) {
        streaming->StartStreaming();
    }

    RestoreBooks(profile);
    // The places keep their unlocks from the save, and the site its scenery, before the machines come.
    if (const Ref<LocationManager> locations = LocationManager::Instance()) {
        *HiddenCollectibles::autoSaveRequest = SaveAtEndOfFrame(false);
        locations->ReadLocationsSection();
        locations->ReadCollectiblesSection();
        if (!controller.useAlternativeScene) {
            profile.SetSiteStage(
                ConstructionStages::SiteStageOfFinishedWork(profile.GetSiteStage(), profile.GetCompletedMissions()));
        }
        locations->SetSiteStage(profile.GetSiteStage(), true);
    }
    // The ground laid into the scene for good comes first: a job site over it borrows it, and a job restored there
    // works it.
    if (const Ref<GroundPlot> plot = GroundPlot::Instance()) {
        plot->Lay();
    }
    // The job sites take their stored states before a mission is restored onto one.
    if (const Ref<JobSiteRegistry> jobSites = JobSiteRegistry::Instance()) {
        jobSites->StartGame();
        jobSites->ReadSaveSection();
        jobSites->SetDebugMarkers(false);
    }
}

Routine GameLoadRoutine::StreamingWaitStage() {
    // The streamer may never report idle; after a while it is enough that nothing is pending. One that has not
    // started yet (its scheduler runs from the activation that follows) loads nothing however long it is waited for.
    const Ref<AssetStreamer> streamer = AssetStreamer::Instance();
    for (int frame = 0; streamer && streamer->IsStreaming() && !streamer->IsIdle() && frame <= kStreamWaitFrames;
         ++frame) {
        co_await NextFrame();
    }
}

void GameLoadRoutine::HandOver(GameController& controller, GameState& profile) {
    // From here on the overlay holds the player's machine still and waits for the town around it.
    controller.loadingWorld = std::make_shared<GameLoadingWorld>();
    if (const Ref<Machine> current = FleetManager::GetCurrentMachine()) {
        current->Activate();
    } else {
        Log::Warning("the game starts with no machine under control");
    }
    if (const Ref<EnvironmentController> environment = EnvironmentController::Instance()) {
        const GameStateData& stored = profile.GetData();
        // The clock has stood since the hour was set before the machines; only a job's step restored since may have
        // moved it, and the hour saved is the one the player left.
        environment->SetTimeOfDay(stored.timeOfDay);
        environment->SetWeather(stored.weatherIndex, stored.weatherBlend, stored.timeToNextWeather);
        environment->SetReady(!controller.useAlternativeScene);
        environment->StartCoroutine(environment->Grading().FadeIn(environment->Grading().GetFadeDuration()));
    }
    GameFlags::SetInGame(true);
    // The town's traffic starts once the world has streamed in and the machines stand in it.
    if (const Ref<TrafficManager> traffic = TrafficManager::Instance()) {
        traffic->Restart();
    }
    profile.CommitPlayTime(false);
    if (const std::filesystem::path kept = SaveFileStore::TakeKeptCopy(); !kept.empty()) {
        controller.AddMessage(Localization::Format(text::kSlotPartLostNotice, SaveSlotManager::GetCurrentSlot(),
                                                   kept.filename().string()));
    }
    if (!controller.pendingMessages.empty()) {
        PopupManager::ShowMessage(Localization::GetText(text::kLoadMessagesTitle), controller.pendingMessages);
    }
    controller.ResetSaveTimer();
    Log::Info("shader warm-up: {} shaders in {} s", Preferences::GetInt(StartupController::kWarmupCountKey, 0),
              Preferences::GetFloat(StartupController::kWarmupSecondsKey, 0.0f));
}

} // namespace sitework
