// The machine dealer of the career menu: every machine of the catalogue on a tile, to be rented, bought, sold again or
// sent back, or tried in its own mission.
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
#include "missions/data/mission_availability.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "screens/fleet/machine_window_id.h"
#include "texts/career_menu.h"
#include "texts/common.h"
#include "texts/fleet.h"
#include "texts/machines.h"
#include "texts/mission_basics.h"
#include "ui/canvas/interface_root.h"
#include "ui/loading/loading_screen.h"
#include "ui/popups/popup_manager.h"
#include "ui/windows/menu_panel.h"

#include <utility>

namespace sitework {

namespace {

/// The loading overlay's element flags while the world settles after the menu closes.
constexpr std::int32_t kReloadOverlayFlags = kLoadingPlainBackground;

// Rounds before formatting, for amounts that come as fractions. The purchase offer rounds and
// formats separately because it also needs the rounded number for its comparison.
std::string Money(float value, MoneyColor colour) {
    return ValueTextFormatter::FormatNumber(RoundMoney(value), colour, false, true);
}

// Ends after a single frame. OnClosed gives it to the loading screen as the work to wait for.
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
    // The filter page uses the same test for the dealer's features, so a feature it enables
    // belongs to a machine that is listed here.
    FillItems(&MachineRecord::IsListed);
}

void MachineDealerWindow::OnOpened() {
    CarouselWindow::OnOpened();
    ShowFilterToggle(filterToggleEnabled);
    EventChannelRegistry::InterfaceEvent.Raise(this, InterfaceEventArgs(kOpenedEvent));
    // Each visit starts without a pending overlay; SendAway sets the flag and OnClosed uses it up.
    reloadRequested = false;
}

void MachineDealerWindow::OnClosed() {
    CarouselWindow::OnClosed();
    HideFilterToggle(true);
    EventChannelRegistry::InterfaceEvent.Raise(this, InterfaceEventArgs(kClosedEvent));
    // The overlay waits until the window closes, so the player can go on dealing, and several far
    // switches in one visit lead to one overlay.
    if (reloadRequested) {
        // A machine went far away: the world settles behind the overlay.
        LoadingScreen::Show(WaitOneFrame(), {}, {}, true, kReloadOverlayFlags, true);
    }
    reloadRequested = false;
}

// The name and the amount are written into the text here, before the player answers, so the
// actions passed in need only the machine's id.
void MachineDealerWindow::ConfirmOffer(TextId titleId, TextId textId, const MachineRecord& record,
                                       const std::string& amount, Action agreed) {
    PopupManager::ShowConfirm(Localization::GetText(titleId), Localization::Format(textId, MachineName(record), amount),
                              std::move(agreed), {}, Localization::GetText(text::kYes),
                              Localization::GetText(text::kNo));
}

void MachineDealerWindow::SendAway(std::int32_t id, std::int32_t mode) {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    bool farSwitch = false;
    // The list is renewed only when the fleet accepted; a refusal leaves it as it was.
    if (fleet && fleet->SendAway(id, mode, farSwitch)) {
        ReloadInPlace();
        if (farSwitch) {
            // Set but not cleared here: if one machine goes far away and the next does not, the
            // overlay is still due on closing.
            reloadRequested = true;
        }
    }
}

// Renting passes SpawnMachineAt and buying passes DeliverMachineTo; the rest of the path is the
// same for both. The delivery place is read now, after the player has agreed.
void MachineDealerWindow::Acquire(std::int32_t id, bool (FleetManager::*acquire)(std::int32_t, std::string_view)) {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    // The inner parentheses are needed: a call binds tighter than the member pointer operator, so
    // without them the pointer itself would be called.
    if (fleet && ((*fleet).*acquire)(id, DeliveryPlace())) {
        ReloadInPlace();
    }
}

void MachineDealerWindow::OfferRent(const MachineEntry& entry) {
    if (!entry.record) {
        return;
    }
    const MachineRecord& record = *entry.record;
    // The callbacks below capture this number instead of the entry or the record reference, which
    // need not outlive the call.
    const std::int32_t id = record.id;
    const EconomyManager& economy = EconomyManager::Get();
    // A tile has one button for both directions, and the state decides which: a running rent leads
    // to the return offer with the rent so far, otherwise the leasing fee is quoted.
    if (record.state == MachineRecord::kRented) {
        const std::string amount =
            ValueTextFormatter::FormatNumber(economy.GetRentSoFar(id).charged, MoneyColor::Red, false, true);
        ConfirmOffer(text::kMachineReturnTitle, text::kMachineReturnText, record, amount,
                     {this, [this, id] { SendAway(id, FleetList::kReturnRented); }});
        return;
    }
    const std::string amount = Money(economy.GetLeasingFee(id).value, MoneyColor::None);
    ConfirmOffer(text::kFleetRentTitle, text::kFleetRentText, record, amount,
                 {this, [this, id] { Acquire(id, &FleetManager::SpawnMachineAt); }});
}

void MachineDealerWindow::OfferPurchase(const MachineEntry& entry) {
    if (!entry.record) {
        return;
    }
    const MachineRecord& record = *entry.record;
    const std::int32_t id = record.id;
    const EconomyManager& economy = EconomyManager::Get();
    if (record.state != MachineRecord::kNotOwned) {
        const std::string amount = Money(economy.GetMachineSaleValue(id).value, MoneyColor::None);
        ConfirmOffer(text::kFleetSellTitle, text::kFleetSellText, record, amount,
                     {this, [this, id] { SendAway(id, FleetList::kSell); }});
        return;
    }
    // Rounded before the comparison, so that the player is judged by the same whole number that
    // the offer shows.
    const std::int32_t price = RoundMoney(economy.GetMachinePrice(id).value);
    const std::string amount = ValueTextFormatter::FormatNumber(price, MoneyColor::None, false, true);
    GameState* profile = SaveSlotManager::TryGetCurrentGameState();
    // Without a profile both money and level count as 0, so a machine with a price above zero ends
    // in the plain shortfall message.
    const std::int32_t money = profile ? profile->GetMoney() : 0;
    // Exactly enough is enough: at a price of 12000, a company with 12000 gets the purchase offer
    // and one with 11999 the shortfall.
    if (money >= price) {
        ConfirmOffer(text::kFleetBuyTitle, text::kFleetBuyText, record, amount,
                     {this, [this, id] { Acquire(id, &FleetManager::DeliverMachineTo); }});
        return;
    }
    // The amount in this text is the full price, not the difference that is missing.
    const std::string shortfall = Localization::Format(text::kTransportFeeMissing, amount);
    const std::int32_t level = profile ? profile->GetLevel() : 0;
    // At level 4 the player gets a message with one button; at level 5 the same text is followed
    // by the loan hint and a question that can open the company page.
    if (level < kLoanOfferLevel) {
        PopupManager::ShowMessageWithButton(Localization::GetText(text::kTransportFeeTitle), shortfall, {},
                                            Localization::GetText(text::kOk));
        return;
    }
    const std::string text = shortfall + std::string(kMessageSeparator) + Localization::GetText(text::kFleetLoanHint) +
                             std::string(kMessageSeparator) + Localization::GetText(text::kFleetLoanQuestion);
    // The action for agreeing is a static function, so it is not tied to this window. The second
    // button only says OK and has no action.
    PopupManager::ShowConfirm(Localization::GetText(text::kTransportFeeTitle), text, &MachineDealerWindow::OpenMainPage,
                              {}, Localization::GetText(text::kFleetOpenCompanyPage), Localization::GetText(text::kOk));
}

void MachineDealerWindow::ConfirmMachineMission(const MachineEntry& entry) {
    if (!entry.record) {
        return;
    }
    // A machine's own mission is looked up under the machine's id, so the two sets of numbers must
    // stay in step.
    const std::int32_t missionId = entry.record->id;
    // A training played on a machine of the fleet, which lends none, could not go past its first task without one:
    // the card says what is missing, as the board's card of a training does, and no job starts.
    if (const std::shared_ptr<MissionData> mission = MissionManager::GetMissionInfoById(missionId)) {
        // With two machines still needed, the message names 2 and the method ends before the
        // question. If no mission is found under the id, the check is skipped and the question is
        // still asked; StartMissionById then decides.
        if (const std::int32_t missing = mission->GetAvailability().MachinesStillNeeded(); missing > 0) {
            PopupManager::ShowMessage(Localization::GetText(text::kMissionLockedTitle),
                                      Localization::Format(text::kMissionLockedTraining, missing));
            return;
        }
    }
    PopupManager::ShowConfirmByIdWithTexts(text::kFleetMissionTitle, text::kMissionMachineJob,
                                           {this,
                                            [this, missionId] {
                                                // The menu closes only when the mission started;
                                                // otherwise the player stays in the dealer.
                                                if (MissionManager::StartMissionById(missionId, {})) {
                                                    SendToOwner(kCloseToHud);
                                                }
                                            }},
                                           {}, Localization::GetText(text::kYes), Localization::GetText(text::kNo));
}

bool MachineDealerWindow::ShowRequirements(const MachineEntry& entry) {
    // An entry without a record passes as unlocked and shows no message. The offers test the
    // record themselves, so nothing is dealt for such an entry.
    if (!entry.record || entry.record->IsUnlocked()) {
        return true;
    }
    PopupManager::ShowMessage(Localization::GetText(text::kFleetLockedTitle), entry.record->GetRequirementText());
    return false;
}

void MachineDealerWindow::OpenMainPage() {
    // Does nothing when no menu panel is active, which can be so by the time the player answers.
    if (const Ref<MenuPanel> panel = InterfaceRoot::ActiveMenuPanel()) {
        panel->ShowPage(kMainPageId);
    }
}

} // namespace sitework
