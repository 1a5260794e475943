/// The tuning values of the career: the level thresholds, the perk point limit, the unlock levels and the fines.
#pragma once

#include <cstdint>
#include <vector>

namespace sitework {

template <class T>
class FieldTable;

struct PlayerLevelSettings {
    std::int32_t maxLevel = 20;
    /// Entry i is the experience at which level i + 1 begins; the last is the most experience there is.
    std::vector<std::int32_t> experienceThresholds = DefaultThresholds();
    std::int32_t perkPointLimit = 20;
    std::int32_t unlockLevelA = 10;
    std::int32_t unlockLevelB = 15;
    std::int32_t roadFine = 800;
    std::int32_t speedingFinePerKmh = 13;
    std::int32_t trafficCollisionFine = 400;

    std::int32_t GetMaxLevel() const { return maxLevel; }
    const std::vector<std::int32_t>& GetExperienceThresholds() const { return experienceThresholds; }
    /// 0 for an empty table, which the start-up check reports.
    std::int32_t GetMaxExperience() const { return experienceThresholds.empty() ? 0 : experienceThresholds.back(); }
    std::int32_t GetPerkPointLimit() const { return perkPointLimit; }
    std::int32_t GetRoadFine() const { return roadFine; }
    std::int32_t GetSpeedingFinePerKmh() const { return speedingFinePerKmh; }
    std::int32_t GetTrafficCollisionFine() const { return trafficCollisionFine; }

    /// Logs an error when the table does not have one entry for each level; the table is not changed.
    bool Validate() const;

    /// Each level asks a little more than the one before, so that the first come within the first missions.
    static std::vector<std::int32_t> DefaultThresholds() {
        return {0,      1'000,  2'500,  4'500,  7'000,  10'000, 13'500, 17'500, 22'000, 27'000,
                32'500, 38'500, 45'000, 52'000, 59'500, 67'500, 76'000, 85'000, 94'500, 104'500};
    }

    static void DescribeFields(FieldTable<PlayerLevelSettings>& fields);
};

} // namespace sitework
