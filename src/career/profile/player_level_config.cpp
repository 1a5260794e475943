// The scene's manager of the career's tuning values, which every reader reaches through `Settings`.
#include "career/profile/player_level_config.h"

#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"

namespace sitework {

namespace {

// Multiplied by the number of gas stations in `GetGasStationBonus`: 3 stations give 3 * 0.05 =
// 0.15, and none give 0.
constexpr float kBonusPerGasStation = 0.05f;
constexpr float kFixedBonusShare = 0.05f;

// Stands in for the manager's settings when no instance exists, so `Settings` can return a
// reference in either case.
EngineStatic<PlayerLevelSettings> defaults;

// False outside the game whatever the level. The profile pointer can be null, so it is tested
// before `GetLevel` is called on it.
bool ReachesLevel(std::int32_t level) {
    const GameState* profile = SaveSlotManager::TryGetCurrentGameState();
    return GameFlags::IsInGame() && profile && profile->GetLevel() >= level;
}

} // namespace

bool PlayerLevelSettings::Validate() const {
    // The cast turns a negative `maxLevel` into a huge unsigned number, so it also counts as a
    // mismatch. The default values pass with 20 levels and 20 thresholds.
    if (static_cast<std::size_t>(maxLevel) != experienceThresholds.size()) {
        Log::Error("The level table has {} thresholds for {} levels", experienceThresholds.size(), maxLevel);
        return false;
    }
    return true;
}

void PlayerLevelSettings::DescribeFields(FieldTable<PlayerLevelSettings>& fields) {
    fields.Add("maxLevel", &PlayerLevelSettings::maxLevel);
    fields.Add("experienceThresholds", &PlayerLevelSettings::experienceThresholds);
    fields.Add("perkPointLimit", &PlayerLevelSettings::perkPointLimit);
    fields.Add("unlockLevelA", &PlayerLevelSettings::unlockLevelA);
    fields.Add("unlockLevelB", &PlayerLevelSettings::unlockLevelB);
    fields.Add("roadFine", &PlayerLevelSettings::roadFine);
    fields.Add("speedingFinePerKmh", &PlayerLevelSettings::speedingFinePerKmh);
    fields.Add("trafficCollisionFine", &PlayerLevelSettings::trafficCollisionFine);
}

// The result refers into the manager or into the static defaults. It does not keep the manager
// alive, so fetch it anew rather than store it.
const PlayerLevelSettings& PlayerLevelConfig::Settings() {
    const Ref<PlayerLevelConfig> instance = Instance();
    return instance ? instance->settings : *defaults;
}

bool PlayerLevelConfig::IsFeatureUnlockedA() {
    return ReachesLevel(Settings().unlockLevelA);
}
bool PlayerLevelConfig::IsFeatureUnlockedB() {
    return ReachesLevel(Settings().unlockLevelB);
}

std::pair<float, float> PlayerLevelConfig::GetGasStationBonus() {
    const std::int32_t stations = SaveSlotManager::GetGasStationCount();
    return {static_cast<float>(stations) * kBonusPerGasStation, kFixedBonusShare};
}

void PlayerLevelConfig::DescribeFields(FieldTable<PlayerLevelConfig>& fields) {
    fields.Inherit<ManagerBase>();
    fields.Flatten(&PlayerLevelConfig::settings);
}
SITEWORK_COMPONENT(PlayerLevelConfig);

Routine PlayerLevelConfig::ValidateRoutine() {
    // The result is dropped on purpose of flow: a mismatch is logged, and start-up goes on with
    // the values as they are.
    settings.Validate();
    co_return;
}

Routine PlayerLevelConfig::OnInitialize() {
    co_await ValidateRoutine();
}

} // namespace sitework
