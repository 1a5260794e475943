// Joins the fleet and the economy both ways while the fleet lives: the economy prices machines from the fleet's
// records, and the machines charge their transport and read their wear and repair rates through the economy.
#include "machines/fleet/fleet_economy_bridge.h"

#include "career/finance/economy_manager.h"
#include "career/finance/economy_records.h"
#include "career/finance/ledger_category.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "engine_api/objects/trackable.h"
#include "machines/core/i_machine_economy.h"
#include "machines/core/machine_services.h"
#include "machines/fleet/fleet_manager.h"

namespace sitework {

namespace {

// Translates the fleet's states into the economy's own ownership values. A state without a case of
// its own, not owned among them, comes out as `NotOwned`, so a new record state needs a case here
// before the economy can tell it apart.
MachineOwnership OwnershipOf(std::int32_t state) {
    switch (state) {
    case MachineRecord::kRented: return MachineOwnership::Leased;
    case MachineRecord::kInUse: return MachineOwnership::InUse;
    case MachineRecord::kAtDepot: return MachineOwnership::AtDepot;
    case MachineRecord::kOnMission: return MachineOwnership::OwnedOther;
    case MachineRecord::kAtSite: return MachineOwnership::OwnedStored;
    default: return MachineOwnership::NotOwned;
    }
}

// Takes a snapshot: price, condition and state are those of the moment of the call, and later
// changes to the record show only when the economy asks again.
EconomyMachineRecord ToEconomy(const MachineRecord& record) {
    EconomyMachineRecord priced;
    priced.typeId = record.id;
    priced.price = record.price;
    priced.upkeepBase = record.saleValueBase;
    priced.transportBase = record.transportFactor;
    priced.condition = record.GetCondition();
    priced.state = OwnershipOf(record.state);
    return priced;
}

// Keeps the order of the list but drops unset references, so the result can be shorter than the
// input.
std::vector<EconomyMachineRecord> ToEconomy(const std::vector<Ref<MachineRecord>>& records) {
    std::vector<EconomyMachineRecord> priced;
    for (const Ref<MachineRecord>& record : records) {
        if (record) {
            priced.push_back(ToEconomy(*record));
        }
    }
    return priced;
}

} // namespace

/// The two views in one object, so that both go when the fleet goes.
class FleetEconomyBridge::Connection final : public Trackable, public IEconomyFleet, public IMachineEconomy {
public:
    explicit Connection(FleetManager& fleet) : fleet(&fleet) {}

    // Searches the whole catalogue, owned or not. An id without a record gives a
    // default-constructed value instead of an error.
    EconomyMachineRecord GetMachineRecord(std::int32_t typeId) const override {
        for (const MachineRecord& record : fleet->records) {
            if (record.id == typeId) {
                return ToEconomy(record);
            }
        }
        return {};
    }

    // Includes the machines that the player does not own; `state` tells them apart.
    std::vector<EconomyMachineRecord> GetMachineRecords() const override {
        std::vector<EconomyMachineRecord> all;
        for (const MachineRecord& record : fleet->records) {
            all.push_back(ToEconomy(record));
        }
        return all;
    }

    // Taken from the list of spawned machines, so rented, mission and site machines are in it too.
    // Machines at the depot come from `GetDepotRecords`.
    std::vector<EconomyMachineRecord> GetOwnedRecords() const override {
        return ToEconomy(fleet->GetFleetList().inWorld);
    }

    std::vector<EconomyMachineRecord> GetDepotRecords() const override {
        return ToEconomy(fleet->GetFleetList().atDepot);
    }

    float GetTransportFee(int machineId, float distance) override {
        return EconomyManager::Get().GetTransportFee(machineId, distance);
    }

    // Takes the fee as a positive amount and books it negated: 50 becomes an expense of -50. Zero
    // and negative fees stop here, as a negative one would otherwise add money, and with slot 0
    // the game state is not touched.
    void ChargeTransportFee(int fee) override {
        if (fee <= 0 || SaveSlotManager::GetCurrentSlot() == 0) {
            return;
        }
        SaveSlotManager::GetCurrentGameState().AddMoney(-fee, LedgerKind::Expense, LedgerCategory::TransportFee);
    }

    float GetRepairRatePerMinute() override { return EconomyManager::Get().GetRepairRatePerMinute().value; }
    float GetDrivingWearPerMinute() override { return EconomyManager::Get().GetWearPerMinuteControlled(); }
    float GetInUseWearPerMinute() override { return EconomyManager::Get().GetWearPerMinuteUncontrolled(); }

private:
    Ref<FleetManager> fleet;
};

// The connection is made in the initialiser list because both registrations in the body hand out
// its address.
FleetEconomyBridge::FleetEconomyBridge(FleetManager& fleet) : connection(std::make_unique<Connection>(fleet)) {
    // The economy keeps a shared view; it must not outlive the connection, so it holds one that asks through it.
    EconomyManager::Get().SetFleet(std::shared_ptr<const IEconomyFleet>(connection.get(), [](const IEconomyFleet*) {}));
    // This entry does not own the connection either, so the destructor has to withdraw it.
    MachineServices::Get().economy = connection.get();
}

// The body runs before the member `connection` is destroyed, so the economy and the machines let
// go of the object while it still exists.
FleetEconomyBridge::~FleetEconomyBridge() {
    EconomyManager::Get().SetFleet(nullptr);
    // The entry is cleared only while it still points at this connection; one that somebody else
    // has put there since stays.
    if (MachineServices::Get().economy.Get() == static_cast<IMachineEconomy*>(connection.get())) {
        MachineServices::Get().economy = {};
    }
}

} // namespace sitework
