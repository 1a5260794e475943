// A place of a site where the player sells loose material: machines that dump material into it add amounts of one
// material, and three seconds after the last addition it pays what it collected at the material's sale price.
#include "locations/installations/material_deposit.h"

#include "career/finance/economy_manager.h"
#include "career/finance/ledger_category.h"
#include "career/save/save_file_store.h"
#include "career/save/save_slot_manager.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/events/event_channel_registry.h"
#include "locations/core/location_manager.h"
#include "machines/core/i_location_missions.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "texts/installations.h"
#include "ui/popups/popup_manager.h"

#include <cmath>

namespace sitework {

void MaterialDeposit::Init() {
    payTime = kNever;
    LocationBoundBehaviour::Init();
    // A save written in the three seconds before the payment (Leave and quitting save at once) would keep the load
    // out of the body without what it fetched.
    payBeforeSave = SaveFileStore::Events().copyEnvironment.Subscribe([this](GameStateData& /*profile*/) {
        if (collectedAmount > 0) {
            Pay();
        }
    });
}

void MaterialDeposit::OnLocationEvent(const MachineLocationChangedArgs& args) {
    if (IsOwnLocation(args) && args.entered) {
        // A machine that drives in starts a new sale: what was left unpaid is dropped.
        payTime = kNever;
        materialType = kNoMaterial;
        collectedAmount = 0;
    }
    LocationBoundBehaviour::OnLocationEvent(args);
}

void MaterialDeposit::AddMaterial(std::uint8_t type, float amount) {
    collectedAmount += amount;
    materialType = type;
    payTime = Time::Now() + payDelay;
    SubscribeUpdate(LocationManager::Instance());
}

void MaterialDeposit::OnManagedUpdate() {
    if (Time::Now() > payTime && collectedAmount > 0) {
        UnsubscribeUpdate();
        Pay();
        payTime = kNever;
    }
}

bool MaterialDeposit::IsMissionMachineControlled() {
    const Ref<ILocationMissions> missions = LocationManager::GetMissions();
    if (!missions || !missions->IsMissionLoaded()) {
        return false;
    }
    const Ref<Machine> current = IMachineFleet::GetCurrentMachine();
    const Ref<MachineRecord> record = current ? current->GetRecord() : Ref<MachineRecord>{};
    return record && record->id == missions->GetMissionMachineId();
}

void MaterialDeposit::Pay() {
    if (IsMissionMachineControlled()) {
        return; // kept, and paid once another machine is driven
    }
    const float price = EconomyManager::Get().GetMaterialSalePrice(materialType, collectedAmount).value;
    // To the nearest whole amount, halves to even.
    const auto value = static_cast<std::int32_t>(std::nearbyint(price));
    PopupManager::ShowToast(Localization::GetText(text::kMaterialSold) +
                                ValueTextFormatter::FormatNumber(value, MoneyColor::BySign, false, true),
                            0, true, kNoticeSeconds);
    if (!SaveSlotManager::BookToCurrent(value, LedgerKind::Income, LedgerCategory::MaterialSale)) {
        Log::Error(*this, "No company's books to enter the sale of {} in", value);
    }
    materialType = kNoMaterial;
    collectedAmount = 0;
}

void MaterialDeposit::Teardown() {
    LocationBoundBehaviour::Teardown();
    if (collectedAmount > 0) {
        Pay();
    }
    materialType = kNoMaterial;
    payTime = kNever;
    collectedAmount = 0;
}

void MaterialDeposit::DescribeFields(FieldTable<MaterialDeposit>& fields) {
    fields.Inherit<LocationBoundBehaviour>();
    fields.Add("payDelay", &MaterialDeposit::payDelay);
}

SITEWORK_COMPONENT(MaterialDeposit);

} // namespace sitework
