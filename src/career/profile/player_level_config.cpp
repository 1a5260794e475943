#include "career/profile/player_level_config.h"

#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"

namespace sitework {

namespace {

constexpr float kBonusPerGasStation = 0.05f;
constexpr float kFixedBonusShare = 0.05f;

EngineStatic<PlayerLevelConfig> config;

bool ReachesLevel(std::int32_t level) {
    return GameFlags::IsInGame() && SaveSlotManager::GetCurrentSlot() != 0 &&
           SaveSlotManager::GetCurrentGameState().GetLevel() >= level;
}

} // namespace

PlayerLevelConfig& PlayerLevelConfig::Get() {
    return *config;
}

std::int32_t PlayerLevelConfig::GetMaxExperience() const {
    return experienceThresholds.empty() ? 0 : experienceThresholds.back();
}

bool PlayerLevelConfig::IsFeatureUnlockedA() {
    return ReachesLevel(Get().unlockLevelA);
}
bool PlayerLevelConfig::IsFeatureUnlockedB() {
    return ReachesLevel(Get().unlockLevelB);
}
bool PlayerLevelConfig::IsFeatureUnlockedC() {
    return ReachesLevel(Get().unlockLevelC);
}
bool PlayerLevelConfig::IsFeatureUnlockedD() {
    return ReachesLevel(Get().unlockLevelD);
}

std::pair<float, float> PlayerLevelConfig::GetGasStationBonus() {
    const std::int32_t stations = SaveSlotManager::GetGasStationCount();
    return {static_cast<float>(stations) * kBonusPerGasStation, kFixedBonusShare};
}

bool PlayerLevelConfig::Validate() const {
    if (static_cast<std::size_t>(maxLevel) != experienceThresholds.size()) {
        Log::Error("The level table has {} thresholds for {} levels", experienceThresholds.size(), maxLevel);
        return false;
    }
    return true;
}

std::vector<std::int32_t> PlayerLevelConfig::DefaultThresholds() {
    // Each level asks a little more than the one before, so the first levels come within the first missions.
    return {0,      1'000,  2'500,  4'500,  7'000,  10'000, 13'500, 17'500, 22'000, 27'000,
            32'500, 38'500, 45'000, 52'000, 59'500, 67'500, 76'000, 85'000, 94'500, 104'500};
}

} // namespace sitework
