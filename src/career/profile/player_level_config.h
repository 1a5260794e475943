/// The scene's manager of the career's tuning values, which every reader reaches through `Settings`.
#pragma once

#include "career/profile/player_level_settings.h"
#include "foundation/core/manager.h"

#include <utility>

namespace sitework {

class PlayerLevelConfig : public Manager<PlayerLevelConfig> {
public:
    PlayerLevelSettings settings;

    /// The scene's values; the defaults where no scene holds the manager, as in the menus and in tests.
    static const PlayerLevelSettings& Settings();

    /// Only in game, from the unlock level on, for the current profile.
    static bool IsFeatureUnlockedA();
    static bool IsFeatureUnlockedB();

    /// The machine value bonus of the owned gas stations, and the fixed second share.
    static std::pair<float, float> GetGasStationBonus();

    static void DescribeFields(FieldTable<PlayerLevelConfig>& fields);

    /// Checks the table against the levels, then yields once.
    Routine ValidateRoutine();

protected:
    Routine OnInitialize() override;
};

} // namespace sitework
