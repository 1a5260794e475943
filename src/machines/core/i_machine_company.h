/// What a machine reads of the company that holds it (money, level, stage, its gas stations and workshops), and the
/// statistics that it keeps for each type of machine. The company of the chosen slot answers; with none chosen, each
/// call throws.
#pragma once

#include <cstdint>

namespace sitework {

class IMachineCompany {
public:
    virtual ~IMachineCompany() = default;

    virtual std::int32_t GetMoney() = 0;
    virtual std::int32_t GetLevel() = 0;
    virtual std::int32_t GetEvoStage() = 0;
    virtual std::int32_t GetGasStationCount() = 0;
    virtual std::int32_t GetWorkshopCount() = 0;

    // A type's statistics, made the first time that the type is named.

    virtual bool IsTypeUsed(std::int32_t type) = 0;
    virtual void SetTypeUsed(std::int32_t type, bool used) = 0;
    /// Metres driven.
    virtual void AddTypeDistance(std::int32_t type, float metres) = 0;
    /// Seconds under the player's control.
    virtual void AddTypeOperatingTime(std::int32_t type, float seconds) = 0;
    /// Seconds owned.
    virtual void AddTypeTimeOwned(std::int32_t type, float seconds) = 0;
};

} // namespace sitework
