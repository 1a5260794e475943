/// The tuning of the career: the level thresholds, the perk point limit, the unlock levels and the fines.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace sitework {

class PlayerLevelConfig {
public:
    std::int32_t maxLevel = 20;
    /// Entry i is the experience at which level i + 1 begins; the last is the most experience there is.
    std::vector<std::int32_t> experienceThresholds = DefaultThresholds();
    std::int32_t perkPointLimit = 20;
    std::int32_t unlockLevelA = 10;
    std::int32_t unlockLevelB = 15;
    std::int32_t unlockLevelC = 5;
    std::int32_t unlockLevelD = 10;
    std::int32_t unlockLevelE = 15;
    std::int32_t roadFine = 800;
    std::int32_t speedingFinePerKmh = 13;
    std::int32_t trafficCollisionFine = 400;

    /// The one in force: the scene's once it has given its values, else these defaults.
    static PlayerLevelConfig& Get();

    std::int32_t GetMaxLevel() const { return maxLevel; }
    const std::vector<std::int32_t>& GetExperienceThresholds() const { return experienceThresholds; }
    /// 0 for an empty table, which `Validate` reports.
    std::int32_t GetMaxExperience() const;
    std::int32_t GetPerkPointLimit() const { return perkPointLimit; }
    std::int32_t GetUnlockLevelA() const { return unlockLevelA; }
    std::int32_t GetUnlockLevelB() const { return unlockLevelB; }
    std::int32_t GetUnlockLevelC() const { return unlockLevelC; }
    std::int32_t GetUnlockLevelD() const { return unlockLevelD; }
    std::int32_t GetUnlockLevelE() const { return unlockLevelE; }
    std::int32_t GetRoadFine() const { return roadFine; }
    std::int32_t GetSpeedingFinePerKmh() const { return speedingFinePerKmh; }
    std::int32_t GetTrafficCollisionFine() const { return trafficCollisionFine; }

    /// Only in game, from the unlock level on, for the current profile.
    static bool IsFeatureUnlockedA();
    static bool IsFeatureUnlockedB();
    static bool IsFeatureUnlockedC();
    static bool IsFeatureUnlockedD();

    /// The machine value bonus of the owned gas stations, and the fixed second share.
    static std::pair<float, float> GetGasStationBonus();

    /// Logs an error when the table does not have one entry for each level; the table is not changed.
    bool Validate() const;

    static std::vector<std::int32_t> DefaultThresholds();
};

} // namespace sitework
