// The player's fleet as lists: the records whose machine stands in the world, in spawn order, those at the depot, and
// the machine the player controls.
#include "machines/fleet/fleet_list.h"

#include "career/achievements/achievement_manager.h"
#include "career/finance/economy_manager.h"
#include "career/finance/ledger_category.h"
#include "career/finance/money_rounding.h"
#include "career/perks/perk_modifiers.h"
#include "career/profile/game_state.h"
#include "career/profile/game_state_data.h"
#include "career/profile/machine_type_stats.h"
#include "career/save/save_slot_manager.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/system/log.h"
#include "ground/containers/material_container.h"
#include "ground/tiles/ground_tile.h"
#include "machines/core/i_location_missions.h"
#include "machines/core/i_machine_locations.h"
#include "machines/core/machine.h"
#include "machines/core/machine_services.h"
#include "services/analytics/analytics_events.h"
#include "texts/machines.h"
#include "ui/popups/popup_manager.h"

#include <algorithm>

namespace sitework {

namespace {

/// The tipper, whose load is priced as delivered material rather than at the sale price.
constexpr std::int32_t kTipperTruckId = 6;
/// The material number of a load that has no sale price of its own.
constexpr std::int32_t kUnpricedMaterial = 255;

// Falls back to the id when the model name is empty, so a nameless machine 12 is reported as "12".
std::string TypeName(const MachineRecord& record) {
    return record.modelName.empty() ? std::to_string(record.id) : record.modelName;
}

// Rented, mission and site machines are left out: two at the depot and three in use give 5,
// whatever else stands in the world. `Acquire` calls this after spawning, so a machine just bought
// is already counted.
int CountDepotAndBought(const FleetList& list) {
    return static_cast<int>(list.atDepot.size() +
                            std::count_if(list.inWorld.begin(), list.inWorld.end(), [](const Ref<MachineRecord>& r) {
                                return r && r->state == MachineRecord::kInUse;
                            }));
}

// A rental can advance just the first achievement; the stationary, first-of-type and brand steps
// below are for purchases.
void CountAcquisitionAchievements(MachineRecord& record, std::int32_t kind) {
    AchievementManager& achievements = AchievementManager::Get();
    // The flags are compared as a whole, not bit by bit, so a record that carries another flag as
    // well does not count as drivable here.
    const bool drivable =
        record.kindFlags == MachineRecord::kDrivableA || record.kindFlags == MachineRecord::kDrivableB;
    if (drivable && record.requiredLevel >= 1) {
        achievements.AddProgress(kind == FleetList::kRent ? AchievementId::Rent : AchievementId::Purchase, 1.0f);
    }
    if (kind != FleetList::kPurchase) {
        return;
    }
    if (record.kindFlags == MachineRecord::kNotDriven) {
        achievements.AddProgress(AchievementId::StationaryPurchase, 1.0f);
    }
    // What has been bought before is kept in the profile. Without one, neither the first of a type
    // nor a new brand can be recognised.
    GameState* profile = SaveSlotManager::TryGetCurrentGameState();
    if (!profile) {
        return;
    }
    // A reference into the profile: setting `used` marks the type there, so a second purchase of
    // it adds nothing.
    MachineTypeStats& stats = profile->GetMachineTypeStats(record.id);
    if (!stats.used) {
        achievements.AddProgress(AchievementId::FirstOfType, 1.0f);
        stats.used = true;
    }
    // The list holds the `brand` values of bought machines, not their ids, so two types of one
    // brand make a single entry.
    std::vector<std::int32_t>& brands = profile->GetData().statistics.seenMachineTypes;
    if (std::find(brands.begin(), brands.end(), record.brand) == brands.end()) {
        brands.push_back(record.brand);
        achievements.AddProgress(AchievementId::NewBrand, 1.0f);
    }
}

} // namespace

// The catalogue is borrowed. Both lists refer to elements inside that vector, so it has to outlive
// this object, and its elements must not move while a list holds them.
FleetList::FleetList(std::vector<MachineRecord>* records, PrefabSource prefabs,
                     std::function<Ref<Transform>()> container)
    : records(records), prefabs(std::move(prefabs)), container(std::move(container)) {}

// Answers a reference to the catalogue's own element, so changes made through it are changes to
// the catalogue. Id 0 is logged but still searched for.
Ref<MachineRecord> FleetList::FindRecord(std::int32_t id) const {
    if (id == 0) {
        Log::Error("the fleet was asked for machine id 0");
    }
    if (records) {
        for (MachineRecord& record : *records) {
            if (record.id == id) {
                return &record;
            }
        }
    }
    return {};
}

bool FleetList::IsOwned(std::int32_t id) const {
    const Ref<MachineRecord> record = FindRecord(id);
    return record && record->IsOwned();
}

// Looks through the spawned records alone; a machine at the depot, like an unknown id, gives an
// unset reference.
Ref<Machine> FleetList::GetMachineInWorld(std::int32_t id) const {
    for (const Ref<MachineRecord>& record : inWorld) {
        if (record && record->id == id) {
            return record->machine;
        }
    }
    return {};
}

// Counts by the state in the catalogue, not by the length of `inWorld`, so the fleet limit follows
// `MachineRecord::IsInWorld`. Without a catalogue the count is 0.
int FleetList::CountInWorld() const {
    if (!records) {
        return 0;
    }
    return static_cast<int>(
        std::count_if(records->begin(), records->end(), [](const MachineRecord& r) { return r.IsInWorld(); }));
}

// Neither the fleet limit nor a machine that the record may already have is tested here; a caller
// settles both first. An unknown id or a missing prefab leaves the record and the depot list as
// they were.
Ref<MachineRecord> FleetList::Spawn(std::int32_t id, std::int32_t state, MachineSaveState* saveRecord, bool exactPose,
                                    const Vector3& position, const Quaternion& rotation) {
    const Ref<MachineRecord> record = FindRecord(id);
    if (!record) {
        Log::Warning("the fleet has no machine {}: it is not spawned", id);
        return {};
    }
    const Ref<GameObject> prefab = prefabs ? prefabs(id) : Ref<GameObject>{};
    if (!prefab) {
        Log::Error("machine {} has no prefab: it is not spawned", id);
        return {};
    }
    if (record->state == MachineRecord::kAtDepot) {
        std::erase(atDepot, record);
    }
    // A free placement puts the footprint's centre, not the machine's origin, on the point.
    const Vector3 pose = exactPose ? position : position - rotation * Vector3{0.0f, 0.0f, record->footprintCenter.z};
    // For a free placement at z = 20 without rotation, a footprint centre at z = 1.5 puts the
    // origin at 18.5. The offset is turned with the machine, so it runs along the machine's own
    // forward axis.
    const Ref<GameObject> instance = Instantiate(prefab, pose, rotation, container ? container() : Ref<Transform>{});
    // State and machine are on the record before `Setup` runs below, so a look at the record
    // during the setup finds the new values.
    record->state = state;
    record->machine = instance->GetComponent<Machine>();
    // Ends with the record in neither list and not owned, and the instance without a machine is
    // destroyed again.
    if (!record->machine) {
        Log::Error("the prefab of machine {} has no machine on its root", id);
        Destroy(instance.Get());
        record->state = MachineRecord::kNotOwned;
        return {};
    }
    // Appending keeps the spawn order, on which the choice of the first controlled machine and the
    // cycling through the fleet depend.
    inWorld.push_back(record);
    record->machine->Setup(saveRecord);
    return record;
}

// State and pose both come from the save record, which is also handed on to the machine's setup.
Ref<MachineRecord> FleetList::SpawnFromRecord(MachineSaveState& saveRecord, bool exactPose) {
    return Spawn(saveRecord.id, saveRecord.state, &saveRecord, exactPose, saveRecord.position, saveRecord.rotation);
}

// Sets the state each time but lists the record once, so a repeated call does no harm to the list.
// It neither despawns a machine nor touches `inWorld`, so it is meant for records that have no
// machine standing in the world.
void FleetList::AddToDepot(MachineRecord& record) {
    record.state = MachineRecord::kAtDepot;
    if (std::find(atDepot.begin(), atDepot.end(), Ref<MachineRecord>(&record)) == atDepot.end()) {
        atDepot.push_back(&record);
    }
}

bool FleetList::CanAddMachine(bool showMessage) const {
    if (CanAddMachine()) {
        return true;
    }
    if (showMessage) {
        PopupManager::ShowMessage(Localization::GetText(text::kFleetFullTitle),
                                  Localization::Format(text::kFleetFullText, kMaxInWorld));
    }
    return false;
}

// Checks first, then spawns, places and books, in that order: money, achievements and analytics
// come after the last step that can fail. `kind` doubles as the state of the new record.
bool FleetList::Acquire(std::int32_t id, std::int32_t kind, std::string_view place, bool placeFlag) {
    const Ref<MachineRecord> record = FindRecord(id);
    // A machine at the depot is refused as well; it comes into the world through
    // `FleetManager::RequestMachineAt`.
    if (!record || record->state != MachineRecord::kNotOwned) {
        return false;
    }
    // Comes down to this: a site machine can be acquired as `kSite` and in no other way, while an
    // ordinary record passes with any kind.
    if (record->isSiteMachine != (kind == kSite) && record->isSiteMachine) {
        return false;
    }
    // Mission assignments and site machines do not have to fit under the limit. The refusal is
    // silent, because the callers that want a message ask `CanAddMachine(true)` beforehand.
    if (kind != kMission && !record->isSiteMachine && !CanAddMachine(false)) {
        return false;
    }
    // Nothing is spawned for a place that does not exist: a machine at the origin, unpaid, helps nobody.
    const Ref<Location> location = FindPlace(place, id);
    if (!location) {
        return false;
    }
    // Spawned at the origin for the moment, since the spot search is a method of the machine and
    // needs an instance. `PlaceOrRemove` moves it to its spot or takes it away.
    if (!Spawn(id, kind, nullptr, false, Vector3::Zero(), Quaternion::Identity())) {
        return false;
    }
    // No spot there: the machine goes again and nothing is owed.
    if (!PlaceOrRemove(*record, location, placeFlag, kDismiss)) {
        return false;
    }
    if (kind == kRent || kind == kPurchase) {
        CountAcquisitionAchievements(*record, kind);
    }
    GameState* profile = SaveSlotManager::TryGetCurrentGameState();
    const float playTime = profile ? profile->GetTotalPlayTime() : 0.0f;
    if (kind == kPurchase) {
        // Rounded once, so that the ledger and the analytics name the same amount.
        const std::int32_t price = RoundMoney(EconomyManager::Get().GetMachinePrice(id).value);
        if (profile) {
            profile->CountMachineDelivery();
            profile->AddMoney(-price, LedgerKind::Expense, LedgerCategory::MachinePurchase);
        }
        AnalyticsEvents::MoneySpent(static_cast<float>(price));
        AnalyticsEvents::MachineBought(TypeName(*record), static_cast<float>(price), playTime,
                                       static_cast<float>(CountDepotAndBought(*this)));
    }
    // Starts the time count of this holding for every kind of acquisition. `Remove` sets the mark
    // back to 0 when the machine leaves the fleet.
    if (profile) {
        profile->GetMachineTypeStats(id).periodMark = EconomyManager::Get().GetElapsed();
    }
    // No money is booked for a rental here; the rent is settled in `Remove` when the machine goes
    // back. The count includes the new machine: with two rented before, it reports 3.
    if (kind == kRent) {
        const auto rented = std::count_if(inWorld.begin(), inWorld.end(),
                                          [](const Ref<MachineRecord>& r) { return r && r->state == kRent; });
        AnalyticsEvents::MachineAcquired(TypeName(*record), playTime, static_cast<float>(rented));
    }
    return true;
}

// The cost is asked for before the condition changes, because the economy reads the record's
// present condition through the bridge.
void FleetList::Repair(std::int32_t id, float amount) {
    const Ref<MachineRecord> record = FindRecord(id);
    // Out in the world at the company's workshop, or waiting at the depot.
    const bool inHand = std::find(inWorld.begin(), inWorld.end(), record) != inWorld.end() ||
                        std::find(atDepot.begin(), atDepot.end(), record) != atDepot.end();
    // An unknown id leaves `record` unset, and the searches above merely compare it.
    if (!record || !inHand) {
        return;
    }
    if (const Ref<ILocationMissions> missions = MachineServices::Get().missions) {
        missions->MarkTutorialTaken();
    }
    const std::int32_t cost = RoundMoney(EconomyManager::Get().GetRepairCost(id).value);
    SaveSlotManager::BookToCurrent(-cost, LedgerKind::Expense, LedgerCategory::MachineUpkeep);
    AnalyticsEvents::MoneySpent(static_cast<float>(cost));
    record->ChangeCondition(amount);
}

// A missing location service and an unknown name end alike: one logged error and an unset
// location.
Ref<Location> FleetList::FindPlace(std::string_view place, std::int32_t id) {
    const Ref<IMachineLocations> locations = MachineServices::Get().locations;
    Ref<Location> location = locations ? locations->Lookup(place) : Ref<Location>();
    if (!location) {
        Log::Error("there is no place '{}' for machine {}", place, id);
    }
    return location;
}

// `Acquire` passes `kDismiss`, which leaves the record not owned with nothing charged; a request
// from the depot passes `kToDepot`, which returns the machine there. After false the record has no
// machine any more.
bool FleetList::PlaceOrRemove(MachineRecord& record, const Ref<Location>& location, bool placeFlag,
                              std::int32_t removeKind) {
    if (record.machine &&
        record.machine->TryPlace(location, kAcquirePlacement, false, placeFlag ? Machine::kDecouple : 0, true)) {
        return true;
    }
    PopupManager::ShowToastById(text::kNoFreeSpot, 0, true, kToastSeconds, 0.0f);
    Remove(record.id, removeKind);
    return false;
}

// Takes the machine out of the world or off the depot list first, then settles the money by
// `kind`, and writes the final state last, so the economy still prices the record in its old
// state.
void FleetList::Remove(std::int32_t id, std::int32_t kind) {
    const Ref<MachineRecord> record = FindRecord(id);
    if (!record) {
        return;
    }
    // Without this return, a record already at the depot would reach the branch below that marks
    // it as not owned.
    if (kind == kToDepot && record->state == MachineRecord::kAtDepot) {
        return;
    }
    std::int32_t state = MachineRecord::kNotOwned;
    if (record->IsInWorld()) {
        if (kind == kToDepot) {
            atDepot.push_back(record);
            AchievementManager::Get().AddProgress(AchievementId::Depot, 1.0f);
            AnalyticsEvents::FleetEvent(TypeName(*record));
            record->SetTimeSinceControlled(0.0f);
            state = MachineRecord::kAtDepot;
        }
        // Has to come before the despawn and before the state changes: the sale reads the load
        // beds from the live machine and the right to the money from `record.state`.
        SellMachineLoads(*record, kind);
        std::erase(inWorld, record);
        if (record->machine) {
            // Control is just dropped here, with no successor and no event.
            // `FleetManager::SendAway` therefore hands control over before it removes the machine
            // the player drives.
            if (current == record->machine) {
                current = {};
            }
            record->machine->Despawn();
        }
        record->machine = {};
        record->tags.clear();
    } else if (kind == kToDepot) {
        // Neither in the world nor at the depot, so there is nothing to bring in and nothing to
        // settle.
        record->state = MachineRecord::kNotOwned;
        return;
    } else {
        // A depot machine has no instance and no load to sell; leaving the list is enough before
        // the sale below.
        std::erase(atDepot, record);
    }
    GameState* profile = SaveSlotManager::TryGetCurrentGameState();
    MachineTypeStats* stats = profile ? &profile->GetMachineTypeStats(id) : nullptr;
    // Read now, because the end of this method sets the time back to 0.
    const float held = stats ? stats->timeOwned : 0.0f;
    if (kind == kSell) {
        // Asked while the record still has its old state and condition. The ledger gets the
        // rounded amount, the analytics the exact one.
        const float value = EconomyManager::Get().GetMachineSaleValue(id).value;
        const std::int32_t paid = RoundMoney(value);
        SaveSlotManager::BookToCurrent(paid, LedgerKind::Income, LedgerCategory::MachineSale);
        AnalyticsEvents::MachineSold(TypeName(*record), value, held);
        if (profile) {
            profile->CountMachineSale();
        }
        record->SetCondition(1.0f);
        // Set ahead of the common assignment further down, so that the job offers already find the
        // machine gone when they refresh.
        record->state = state;
        RefreshMachineJobs();
    } else if (kind == kReturnRented) {
        // The whole rent is booked at this point, and it has to be read before `periodMark` is set
        // back below.
        const RentSoFar rent = EconomyManager::Get().GetRentSoFar(id);
        SaveSlotManager::BookToCurrent(-rent.charged, LedgerKind::RecurringExpense, LedgerCategory::LeasingFee);
        AnalyticsEvents::MoneySpent(rent.fee);
        AnalyticsEvents::MachineRemoved(TypeName(*record), rent.fee, rent.heldSeconds);
        // The catalogue reuses this record for the next machine of the type, which starts in full
        // condition.
        record->SetCondition(1.0f);
    }
    record->state = state;
    // A machine at the depot still belongs to the player, so its time runs on; after a sale, a
    // return or a dismissal the next holding starts from 0.
    if (kind != kToDepot && stats) {
        stats->timeOwned = 0.0f;
        stats->periodMark = 0.0f;
    }
}

EngineStatic<Delegate<void()>> FleetList::machineJobsRefresh;

void FleetList::RefreshMachineJobs() {
    (*machineJobsRefresh)();
}

// Prices the beds, pays if the player has a right to the money, and empties the beds in either
// case. A record without a machine gives 0.
std::int32_t FleetList::SellMachineLoads(MachineRecord& record, std::int32_t kind) {
    if (!record.machine) {
        return 0;
    }
    const std::vector<Ref<MaterialContainer>> beds = record.machine->GetComponentsInChildren<MaterialContainer>(true);
    const Ref<ILocationMissions> missions = MachineServices::Get().missions;
    // The running mission's machine gives its load to the mission, not to the player.
    const bool paid = !(missions && missions->IsMissionLoaded() && missions->GetMissionMachineId() == record.id);
    std::int32_t sum = 0;
    float lastAmount = 0.0f;
    if (paid) {
        for (const Ref<MaterialContainer>& bed : beds) {
            const GroundTile* tile = bed ? bed->GetTile() : nullptr;
            const double volume = bed ? bed->GetVolume() : 0.0;
            // An unset bed has no tile and volume 0, so it is skipped here too.
            if (!tile || volume <= 0.0) {
                continue;
            }
            // The whole volume of a bed is priced as the material of its top tile.
            const std::int32_t material = tile->GetTopTile().groundType;
            // The perk scales the amount that is paid for: a volume of 5 at a factor of 1.2 is
            // priced as 6.
            lastAmount = static_cast<float>(volume) * PerkModifiers::Get().GetCapacityFactor();
            // The tipper, a returned rental and the material without a sale price take the plain
            // material value; other loads fetch the sale price.
            const float value = record.id == kTipperTruckId || kind == kReturnRented || material == kUnpricedMaterial
                                    ? EconomyManager::GetMaterialValue(material, lastAmount)
                                    : EconomyManager::Get().GetMaterialSalePrice(material, lastAmount).value;
            sum += RoundMoney(value);
        }
    }
    // `kRent` and `kPurchase` are compared as states, which works because a record's state is the
    // number of its kind. Mission and site machines earn nothing.
    const bool rentedOrOwned = record.state == kRent || record.state == kPurchase;
    // Also keeps a sum of 0 from being announced and booked.
    if (!paid || sum < 1 || !rentedOrOwned) {
        sum = 0;
    } else {
        const std::string money = ValueTextFormatter::FormatMoney(sum, MoneyColor::Green);
        PopupManager::ShowToast(Localization::Format(text::kLoadsSold, money, lastAmount), 0, true, kToastSeconds);
        SaveSlotManager::BookToCurrent(sum, LedgerKind::Income, LedgerCategory::MaterialSale);
    }
    // Runs for unpaid loads too, so no load stays behind in the beds.
    for (const Ref<MaterialContainer>& bed : beds) {
        if (bed) {
            bed->Clear(false);
        }
    }
    return sum;
}

// Clears the fleet without settling anything: loads are not sold, and neither sales nor rents are
// booked. The records themselves stay in the catalogue.
void FleetList::ResetAll() {
    for (const Ref<MachineRecord>& record : inWorld) {
        if (record && record->machine) {
            record->machine->Despawn();
        }
    }
    if (records) {
        // Goes over the whole catalogue, not just the spawned machines, so that depot records are
        // set back as well.
        for (MachineRecord& record : *records) {
            record.machine = {};
            record.state = MachineRecord::kNotOwned;
            record.tags.clear();
            record.ResetUsage();
        }
    }
    inWorld.clear();
    atDepot.clear();
    current = {};
}

} // namespace sitework
