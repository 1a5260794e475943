// What the profile tells the rest of the game: money and level changes, sites, perks and play time.
#include "career/profile/profile_events.h"

#include "engine_api/system/engine_static.h"
#include "services/game_services/game_services_manager.h"

namespace sitework {

namespace {
EngineStatic<ProfileEvents> events;
} // namespace

ProfileEvents& ProfileEvents::Get() {
    return *events;
}

void ProfileEvents::ConnectGameServices() {
    events->toRewardScore = &GameServicesManager::ToRewardScore;
}

} // namespace sitework
