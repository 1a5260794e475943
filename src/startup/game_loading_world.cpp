// Answers the loading overlay for the game's world: it freezes and releases the player's machine, asks the town's
// streamers whether they have settled and refreshes the environment.
#include "startup/game_loading_world.h"

#include "data/config/app_config.h"
#include "machines/core/machine.h"
#include "machines/fleet/fleet_manager.h"
#include "ui/loading/loading_screen.h"
#include "world/environment/environment_controller.h"
#include "world/streaming/asset_streamer.h"
#include "world/streaming/world_detail_streamer.h"

namespace sitework {

// The answers are worked out afresh at each call from the current machine and the streamers; the
// object keeps no state of its own, so a machine switched in between is picked up by the next
// call. A missing asset streamer reads as finished in both questions: idle, with nothing pending.
GameLoadingWorld::GameLoadingWorld() {
    LoadingScreen::SetWorld(this);
}

GameLoadingWorld::~GameLoadingWorld() {
    // A newer world may already be registered: when HandOver replaces a world that the controller
    // still holds, the new one is constructed before the old one is destroyed. Without this test
    // the old one would unregister its successor.
    if (LoadingScreen::World().Get() == this) {
        LoadingScreen::SetWorld(nullptr);
    }
}

bool GameLoadingWorld::FreezePlayerMachine() {
    const Ref<Machine> machine = FleetManager::GetCurrentMachine();
    if (!machine || !machine->IsActive()) {
        return false;
    }
    if (!machine->IsSupportDeployed()) {
        machine->Parts().FreezeChain(true);
    }
    // True means that there is an active machine, not that its chain was frozen: one on its
    // supports gets the same answer.
    return true;
}

void GameLoadingWorld::ReleasePlayerMachine() {
    const Ref<Machine> machine = FleetManager::GetCurrentMachine();
    if (machine && !machine->IsSupportDeployed() && !machine->IsParked()) {
        machine->Parts().FreezeChain(false);
    }
}

void GameLoadingWorld::ForceStreamingRefresh() {
    if (const Ref<WorldDetailStreamer> detail = WorldDetailStreamer::Instance()) {
        detail->ForceRefresh();
    }
}

bool GameLoadingWorld::IsStreamingIdle() const {
    const Ref<AssetStreamer> streamer = AssetStreamer::Instance();
    return !streamer || streamer->IsIdle();
}

bool GameLoadingWorld::HasPendingStreamingRequests() const {
    const Ref<AssetStreamer> streamer = AssetStreamer::Instance();
    return streamer && !streamer->LoadRequests().empty();
}

void GameLoadingWorld::RefreshEnvironment() {
    if (const Ref<EnvironmentController> environment = EnvironmentController::Instance()) {
        environment->StartCoroutineTask();
    }
}

bool GameLoadingWorld::SkipsStreamingWait() const {
    return AppConfig::IsStreamingWaitSkipped();
}

} // namespace sitework
