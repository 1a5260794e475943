/// What the economy reads of the fleet and of the cargo types: the narrow views that the machines and the cargo give
/// it, so that every price can be worked out without either of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

enum class MachineOwnership : std::int32_t {
    NotOwned = 0,
    Leased = 1,
    InUse = 2,
    AtDepot = 3,
    OwnedOther = 4,
    OwnedStored = 5,
};

/// A machine type's fleet record as far as money goes; the defaults are those of a type the fleet has never seen.
struct EconomyMachineRecord {
    std::int32_t typeId = 0;
    std::int32_t price = 0;
    /// Money per period before wear, stations and perks.
    std::int32_t upkeepBase = 500;
    std::int32_t transportBase = 100;
    /// 0 worn out to 1 new.
    float condition = 1.0f;
    MachineOwnership state = MachineOwnership::NotOwned;
};

/// The fleet's records; the machines give one when they start.
class IEconomyFleet {
public:
    /// An empty record for a type that the fleet does not know.
    virtual EconomyMachineRecord GetMachineRecord(std::int32_t typeId) const = 0;
    /// Every record in the fleet's order.
    virtual std::vector<EconomyMachineRecord> GetMachineRecords() const = 0;
    /// The records of owned and leased machines.
    virtual std::vector<EconomyMachineRecord> GetOwnedRecords() const = 0;
    /// The machines kept at the depot.
    virtual std::vector<EconomyMachineRecord> GetDepotRecords() const = 0;

protected:
    ~IEconomyFleet() = default;
};

/// One cargo type's price and size.
struct CargoPricing {
    std::string name;
    std::int32_t price = 0;
    /// Lowered by the market changes; 1 is full price.
    float priceFactor = 1.0f;
    /// Load-bed cells in x, y and z.
    std::int32_t cellsX = 1;
    std::int32_t cellsY = 1;
    std::int32_t cellsZ = 1;
    std::int32_t category = 0;
    std::int32_t requiredStage = 1;
};

/// The cargo types in definition order; the cargo manager gives it when it starts.
class IEconomyCargo {
public:
    /// Null for an unknown name.
    virtual CargoPricing* FindDefinition(std::string_view name) = 0;
    virtual std::vector<CargoPricing*> Definitions() = 0;

protected:
    ~IEconomyCargo() = default;
};

} // namespace sitework
