#include "screens/fleet/machine_dealer_window.h"

#include "career/finance/economy_manager.h"
#include "career/finance/money_rounding.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/coroutines/routine.h"
#include "engine_api/resources/field_table.h"
#include "foundation/events/event_channel_registry.h"
#include "machines/fleet/fleet_list.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/data/mission_manager.h"
#include "screens/fleet/machine_window_id.h"
#include "texts/fleet.h"
#include "ui/canvas/interface_root.h"
#include "ui/loading/loading_screen.h"
#include "ui/popups/popup_manager.h"
#include "ui/windows/menu_panel.h"

namespace sitework {

namespace {

constexpr TextId kYes{142};
constexpr TextId kNo{143};
constexpr TextId kOk{139};
constexpr TextId kReturnTitle{3524};
constexpr TextId kReturnText{3525};
constexpr TextId kRentTitle{3526};
constexpr TextId kRentText{3527};
constexpr TextId kBuyTitle{2916};
constexpr TextId kBuyText{2917};
constexpr TextId kSellTitle{2918};
constexpr TextId kSellText{2919};
constexpr TextId kShortTitle{2975};
constexpr TextId kShortText{2976};
constexpr TextId kLoanHint{3199};
constexpr TextId kLoanQuestion{3664};
constexpr TextId kMissionTitle{3146};
constexpr TextId kMissionText{3147};
constexpr TextId kLockedTitle{3471};

/// The loading overlay's element flags while the world settles after the menu closes.
constexpr std::int32_t kReloadOverlayFlags = 8;

std::string Money(float value, MoneyColor colour) {
    return ValueTextFormatter::FormatNumber(RoundMoney(value), colour, false, true);
}

Routine WaitOneFrame() {
    co_await NextFrame();
}

} // namespace

void MachineDealerWindow::DescribeFields(FieldTable<MachineDealerWindow>& fields) {
    fields.Inherit<MachineListWindow>();
    fields.Add("filterToggleEnabled", &MachineDealerWindow::filterToggleEnabled);
}
SITEWORK_COMPONENT(MachineDealerWindow);

std::string MachineDealerWindow::MachineName(const MachineRecord& record) {
    return LocalizationManager::GetTextByName(record.modelName);
}

void MachineDealerWindow::Refresh() {
    FillItems(&MachineRecord::IsListed);
}

void MachineDealerWindow::OnOpened() {
    CarouselWindow::OnOpened();
    ShowFilterToggle(filterToggleEnabled);
    EventChannelRegistry::InterfaceEvent.Raise(this, InterfaceEventArgs(kOpenedEvent));
    reloadRequested = false;
}

void MachineDealerWindow::OnClosed() {
    CarouselWindow::OnClosed();
    HideFilterToggle(true);
    EventChannelRegistry::InterfaceEvent.Raise(this, InterfaceEventArgs(kClosedEvent));
    if (reloadRequested) {
        // A machine went far away: the world settles behind the overlay.
        LoadingScreen::Show(WaitOneFrame(), {}, {}, true, kReloadOverlayFlags, true);
    }
    reloadRequested = false;
}

void MachineDealerWindow::SendAway(std::int32_t id, std::int32_t mode) {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    bool farSwitch = false;
    if (fleet && fleet->SendAway(id, mode, farSwitch)) {
        Reload(true);
        if (farSwitch) {
            reloadRequested = true;
        }
    }
}

void MachineDealerWindow::Acquire(std::int32_t id, bool (FleetManager::*acquire)(std::int32_t, std::string_view)) {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    if (fleet && ((*fleet).*acquire)(id, DeliveryPlace())) {
        Reload(true);
    }
}

void MachineDealerWindow::OfferRent(const MachineEntry& entry) {
    if (!entry.record) {
        return;
    }
    const MachineRecord& record = *entry.record;
    const std::int32_t id = record.id;
    const EconomyManager& economy = EconomyManager::Get();
    const std::string yes = Localization::GetText(kYes);
    const std::string no = Localization::GetText(kNo);
    if (record.state == MachineRecord::kRented) {
        GameState* profile = SaveSlotManager::TryGetCurrentGameState();
        const float held = profile ? profile->GetMachineTypeStats(id).timeOwned : 0.0f;
        const std::string amount = Money(economy.GetLeasingFeeForTime(id, held), MoneyColor::Red);
        PopupManager::ShowConfirm(Localization::GetText(kReturnTitle),
                                  Localization::Format(kReturnText, MachineName(record), amount),
                                  {this, [this, id] { SendAway(id, FleetList::kReturnRented); }}, {}, yes, no);
        return;
    }
    const std::string amount = Money(economy.GetLeasingFee(id).value, MoneyColor::None);
    PopupManager::ShowConfirm(Localization::GetText(kRentTitle),
                              Localization::Format(kRentText, MachineName(record), amount),
                              {this, [this, id] { Acquire(id, &FleetManager::SpawnMachineAt); }}, {}, yes, no);
}

void MachineDealerWindow::OfferPurchase(const MachineEntry& entry) {
    if (!entry.record) {
        return;
    }
    const MachineRecord& record = *entry.record;
    const std::int32_t id = record.id;
    const EconomyManager& economy = EconomyManager::Get();
    const std::string yes = Localization::GetText(kYes);
    const std::string no = Localization::GetText(kNo);
    if (record.state != MachineRecord::kNotOwned) {
        const std::string amount = Money(economy.GetMachineSaleValue(id).value, MoneyColor::None);
        PopupManager::ShowConfirm(Localization::GetText(kSellTitle),
                                  Localization::Format(kSellText, MachineName(record), amount),
                                  {this, [this, id] { SendAway(id, FleetList::kSell); }}, {}, yes, no);
        return;
    }
    const std::int32_t price = RoundMoney(economy.GetMachinePrice(id).value);
    const std::string amount = ValueTextFormatter::FormatNumber(price, MoneyColor::None, false, true);
    GameState* profile = SaveSlotManager::TryGetCurrentGameState();
    const std::int32_t money = profile ? profile->GetMoney() : 0;
    if (money >= price) {
        PopupManager::ShowConfirm(Localization::GetText(kBuyTitle),
                                  Localization::Format(kBuyText, MachineName(record), amount),
                                  {this, [this, id] { Acquire(id, &FleetManager::DeliverMachineTo); }}, {}, yes, no);
        return;
    }
    const std::string shortfall = Localization::Format(kShortText, amount);
    const std::int32_t level = profile ? profile->GetLevel() : 0;
    if (level < kLoanOfferLevel) {
        PopupManager::ShowMessageWithButton(Localization::GetText(kShortTitle), shortfall, {},
                                            Localization::GetText(kOk));
        return;
    }
    const std::string text = shortfall + std::string(kMessageSeparator) + Localization::GetText(kLoanHint) +
                             std::string(kMessageSeparator) + Localization::GetText(kLoanQuestion);
    PopupManager::ShowConfirm(Localization::GetText(kShortTitle), text, &MachineDealerWindow::OpenMainPage, {},
                              Localization::GetText(text::kFleetOpenCompanyPage), Localization::GetText(kOk));
}

void MachineDealerWindow::ConfirmMachineMission(const MachineEntry& entry) {
    if (!entry.record) {
        return;
    }
    const std::int32_t missionId = entry.record->id;
    PopupManager::ShowConfirmByIdWithTexts(kMissionTitle, kMissionText,
                                           {this,
                                            [this, missionId] {
                                                if (MissionManager::StartMissionById(missionId, {})) {
                                                    SendToOwner(kCloseCommand);
                                                }
                                            }},
                                           {}, Localization::GetText(kYes), Localization::GetText(kNo));
}

bool MachineDealerWindow::ShowRequirements(const MachineEntry& entry) {
    if (!entry.record || entry.record->IsUnlocked()) {
        return true;
    }
    PopupManager::ShowMessage(Localization::GetText(kLockedTitle), entry.record->GetRequirementText());
    return false;
}

void MachineDealerWindow::OpenMainPage() {
    if (const Ref<MenuPanel> panel = InterfaceRoot::ActiveMenuPanel()) {
        panel->ShowPage(kMainPageId);
    }
}

} // namespace sitework
