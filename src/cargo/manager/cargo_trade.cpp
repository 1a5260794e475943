// The buying, delivering, storing and selling of cargo, and the money that each moves.
#include "cargo/manager/cargo_trade.h"

#include "career/achievements/achievement_manager.h"
#include "career/finance/economy_manager.h"
#include "career/finance/economy_records.h"
#include "career/save/save_slot_manager.h"
#include "cargo/manager/cargo_manager.h"
#include "cargo/piece/cargo_component.h"
#include "cargo/piece/cargo_instance.h"
#include "cargo/receivers/cargo_holder.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/math/mathf.h"
#include "engine_api/system/log.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "machines/parts/fill_container.h"
#include "services/analytics/analytics_events.h"
#include "texts/machines.h"
#include "ui/popups/popup_manager.h"

namespace sitework {

namespace {

/// Money paid for each unit of content in a tank that goes into the store.
constexpr float kTankContentPrice = 500.0f;

/// The fee follows the destination's number: full to a place, none into the store, reduced into a load bed, and
/// none for the other kinds, which the economy does not price.
DeliveryMode ModeOf(CargoDestination destination) {
    // No table stands between the two enums, so renumbering a destination changes the fee that is
    // asked for.
    return static_cast<DeliveryMode>(destination);
}

} // namespace

// The input is checked first, then pieces are made one by one, and the charge covers those that
// were really made. Running out of room is not a failure: asked for 5 at a place with room for 3,
// the result reports 3 spawned with the failed flag still false.
SpawnResult CargoTrade::SpawnCargo(const std::string& name, std::int32_t count, CargoDestination destination,
                                   std::string locationName, Ref<CargoHolder> holder, const std::string& missionTag,
                                   const std::string& stepId, const Vector3& position, Quaternion rotation,
                                   bool charge) {
    SpawnResult result{count, 0, false, {}};
    const CargoDefinition* definition = cargo.GetDefinition(name);
    if (!definition) {
        result.failed = true;
        result.message = "There is no cargo type called " + name;
        return result;
    }
    const Ref<LocationManager> locations = LocationManager::Instance();
    // After this block the location manager is known to exist and to know the place, which is why
    // the matching case below uses it without a check.
    if (destination == CargoDestination::AtLocation) {
        if (locationName.empty()) {
            const Ref<Location> current = locations ? locations->GetCurrentLocation() : Ref<Location>();
            if (!current) {
                result.failed = true;
                result.message = "No place is given and none is current";
                return result;
            }
            locationName = current->name;
        }
        if (!locations || !locations->HasLocation(locationName)) {
            result.failed = true;
            result.message = "There is no place called " + locationName;
            return result;
        }
    }
    switch (destination) {
    case CargoDestination::AtLocation:
        for (std::int32_t i = 0; i < count; ++i) {
            const CargoSlot slot = locations->GetCargoSpawnPose(name, locationName);
            // A zero position is taken as no room left, which ends the loop. The slot is asked for
            // afresh for each piece, after the one before it has been created.
            if (slot.position == Vector3::Zero()) {
                break;
            }
            cargo.CreateInstance(name, {}, stepId, missionTag, slot.position, slot.rotation, 0.0f);
            ++result.spawned;
        }
        break;
    case CargoDestination::ToStore:
        AddToStore(name, count);
        // Stored pieces are only a number and need no room, so the full count is taken as spawned.
        result.spawned += count;
        break;
    case CargoDestination::IntoHolder:
        if (!holder) {
            result.failed = true;
            result.message = "There is no load bed to take the cargo";
            return result;
        }
        for (std::int32_t i = 0; i < count; ++i) {
            // The bed may refuse a piece; just the accepted ones are counted, and so paid for.
            result.spawned += holder->AddCargo(*definition, missionTag, stepId) ? 1 : 0;
            if (result.spawned > 0) {
                AchievementManager::Get().AddProgress(AchievementId::Loading, 1.0f);
            }
        }
        break;
    case CargoDestination::NearPosition:
        // No earlier check covers the location manager for this destination, so the loop condition
        // does; without one nothing is spawned.
        for (std::int32_t i = 0; i < count && locations; ++i) {
            const PoseValue pose = locations->FindCargoSpawnPose(name, position.x, 0.0f, position.z);
            // Position and rotation must both be zero to mean no room, so a pose at the world's
            // origin with a real rotation still counts.
            if (pose.position == Vector3::Zero() && pose.rotation == Quaternion::Zero()) {
                break;
            }
            cargo.CreateInstance(name, {}, stepId, missionTag, pose.position, pose.rotation, 0.0f);
            ++result.spawned;
        }
        break;
    case CargoDestination::AtPose:
        if (rotation.w == 0.0f) {
            rotation = Quaternion::Identity();
        }
        for (std::int32_t i = 0; i < count; ++i) {
            // The place is tested again for each piece, since they all share one pose and the
            // piece just made may now fill it.
            if (cargo.IsPlaceFree(name, position, rotation)) {
                // The mission tag goes with the piece, so that the mission's clean-up finds it.
                cargo.CreateInstance(name, {}, stepId, missionTag, position, rotation, 0.0f);
                ++result.spawned;
            }
        }
        break;
    }
    bool toSpecialLocation = false;
    // This flag only affects the fee. For a spawn at a place, the name was filled in above when
    // the caller left it empty; for the other destinations it is just what the caller passed.
    if (destination != CargoDestination::ToStore && !locationName.empty() && locations) {
        const Ref<Location> location = locations->FindLocation(locationName);
        toSpecialLocation = location && static_cast<std::int32_t>(location->kind) == CargoManager::kSpecialLocationKind;
    }
    if (charge) {
        ChargeSpawnCost(*definition, result.spawned, destination, toSpecialLocation);
    }
    return result;
}

// Price and fee are booked as two expenses, so that the ledger keeps them in separate categories,
// while analytics gets one unrounded sum. A price of 120.4 and a fee of 30 book -120 and -30 and
// report 150.4.
void CargoTrade::ChargeSpawnCost(const CargoDefinition& definition, std::int32_t count, CargoDestination destination,
                                 bool toSpecialLocation) {
    const EconomyManager& economy = EconomyManager::Get();
    const float price = economy.GetCargoPrice(definition.name, count).value;
    const float fee = economy.GetDeliveryFee(definition.name, count, ModeOf(destination), toSpecialLocation);
    if (price > 0.0f) {
        SaveSlotManager::BookToCurrent(-Mathf::RoundToInt(price), LedgerKind::Expense, LedgerCategory::Supplies);
        SaveSlotManager::BookToCurrent(-Mathf::RoundToInt(fee), LedgerKind::Expense, LedgerCategory::TransportFee);
        AnalyticsEvents::MoneySpent(price + fee);
    }
    RequestAutoSave();
}

void CargoTrade::AddToStore(std::string_view name, std::int32_t count) {
    cargo.store.Add(name, count);
}

// All or nothing: asked to sell 5 with 4 stored, it sells none and returns 0. The result is the
// number of pieces sold, not the money.
std::int32_t CargoTrade::SellFromStore(const std::string& name, std::int32_t count) {
    const std::int32_t* stored = cargo.store.Find(name);
    if (!stored) {
        Log::Warning("The store holds no cargo of type {}", name);
        return 0;
    }
    if (*stored < count) {
        Log::Warning("The store holds too few pieces to sell");
        return 0;
    }
    cargo.store.Add(name, -count);
    // An entry at 0 would still be found by Has and still be listed, so it is taken out. The
    // pointer from Find is not used past this point, as erasing moves the entries.
    if (cargo.store.Count(name) == 0) {
        cargo.store.Erase(name);
    }
    // The total is rounded once, not each piece: 3 pieces at 1.4 make 4.2 and pay 4, where
    // rounding each first would pay 3.
    const std::int32_t money =
        Mathf::RoundToInt(static_cast<float>(count) * EconomyManager::Get().GetCargoSalePrice(name).value);
    SaveSlotManager::BookToCurrent(money, LedgerKind::Income, LedgerCategory::MaterialSale);
    RequestAutoSave();
    return count;
}

std::int32_t CargoTrade::DeliverFromStore(const std::string& name, std::int32_t count, std::string locationName,
                                          CargoDestination destination, Ref<CargoHolder> holder, bool charge) {
    const Ref<LocationManager> locations = LocationManager::Instance();
    // The place is settled before the split by destination, so a delivery into a load bed also
    // needs a given or current place that is known.
    if (locationName.empty()) {
        const Ref<Location> current = locations ? locations->GetCurrentLocation() : Ref<Location>();
        if (!current) {
            Log::Info("Cargo is delivered to no place: none is current");
            return 0;
        }
        locationName = current->name;
    }
    if (!locations || !locations->HasLocation(locationName)) {
        Log::Info("Cargo cannot be delivered to the unknown place {}", locationName);
        return 0;
    }
    const CargoDefinition* definition = cargo.GetDefinition(name);
    if (!cargo.store.Has(name) || !definition) {
        return 0;
    }
    std::int32_t delivered = 0;
    // The stock is reduced only after the loop, so the pieces already delivered are subtracted
    // here. With 3 stored and 5 asked for, the third success makes this 3 - 3 = 0 and the loop
    // ends.
    for (std::int32_t i = 0; i < count && cargo.store.Count(name) - delivered > 0; ++i) {
        if (destination == CargoDestination::IntoHolder) {
            if (!holder) {
                Log::Info("Cargo cannot be delivered without a load bed");
                // The holder does not change during the loop, so this can only happen on the first
                // pass, before anything has been delivered.
                return 0;
            }
            delivered += holder->AddCargo(*definition, {}, {}) ? 1 : 0;
        } else if (destination == CargoDestination::AtLocation) {
            const CargoSlot slot = locations->GetCargoSpawnPose(name, locationName);
            if (slot.position == Vector3::Zero()) {
                break;
            }
            // The empty id, step and mission make this an ordinary piece that belongs to no
            // mission, so it can be stored again later.
            cargo.CreateInstance(name, {}, {}, {}, slot.position, slot.rotation, 0.0f);
            ++delivered;
        }
    }
    cargo.store.Add(name, -delivered);
    if (charge) {
        const float fee = EconomyManager::Get().GetDeliveryFee(name, delivered, ModeOf(destination), false);
        SaveSlotManager::BookToCurrent(-Mathf::RoundToInt(fee), LedgerKind::Expense, LedgerCategory::TransportFee);
        AnalyticsEvents::MoneySpent(fee);
    }
    if (delivered > 0) {
        RequestAutoSave();
    }
    return delivered;
}

// Mission pieces and held ones are turned away silently, as is a null reference. A caller that
// wants a held piece stored has to release it first, as CargoComponent::StoreAction does.
void CargoTrade::StorePiece(Ref<CargoInstance> instance) {
    if (!instance || instance->record.missionBound || instance->IsHooked() || instance->IsAttached() ||
        instance->IsLoaded()) {
        return;
    }
    // The content of a tank is bought off the player as it goes into the store; a piece out of sight is fetched
    // first, so that its tank holds the saved level.
    if (instance->record.materialAmount > 0.0f) {
        cargo.SpawnObject(*instance, false);
    }
    // Tested after the fetch above, because the tank is reached through the component, which only
    // a live piece has.
    if (instance->IsLive() && instance->component->HasMaterial()) {
        const Ref<FillContainer> tank = instance->component->GetMaterialContainer();
        // The fill level is a share of the capacity: a tank of 8 units at 0.5 holds 4 units, which
        // pay 4 * 500 = 2000.
        const float content = tank->GetFillLevel() * tank->GetCapacity();
        const std::int32_t money = Mathf::RoundToInt(content * kTankContentPrice);
        if (money > 0) {
            PopupManager::ShowToast(Localization::Format(text::kLoadsSold,
                                                         ValueTextFormatter::FormatMoney(money, MoneyColor::Green),
                                                         content),
                                    0, true, CargoManager::kNoticeSeconds);
            SaveSlotManager::BookToCurrent(money, LedgerKind::Income, LedgerCategory::MaterialSale);
        }
    }
    // The name is read and counted before the piece is destroyed below.
    AddToStore(instance->GetName(), 1);
    cargo.DestroyPiece(instance->GetId());
}

// Loose pieces are gathered first and stored afterwards, because storing destroys them and the
// registry must not change while it is being walked. A held piece is only released here: it is
// neither stored nor counted in the result, and is left for a later call.
std::int32_t CargoTrade::StoreAllOfName(std::string_view name) {
    std::vector<Ref<CargoInstance>> collected;
    for (const auto& piece : cargo.pieces) {
        if (piece->record.missionBound || piece->GetName() != name) {
            continue; // pieces of other types stay where they are, held or not
        }
        if (!piece->IsLoose()) {
            if (piece->IsLive()) {
                piece->component->ReleaseFromReceiver();
            }
            continue;
        }
        collected.emplace_back(piece.get());
    }
    for (const Ref<CargoInstance>& piece : collected) {
        StorePiece(piece);
    }
    // One save request serves the whole batch; StorePiece makes none of its own.
    if (!collected.empty()) {
        RequestAutoSave();
    }
    return static_cast<std::int32_t>(collected.size());
}

void CargoTrade::RequestAutoSave() {
    // With no handler set, the request is simply dropped.
    if (*CargoManager::autoSaveRequest) {
        (*CargoManager::autoSaveRequest)();
    }
}

} // namespace sitework
