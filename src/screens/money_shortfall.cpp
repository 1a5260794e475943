// What a player short of the money for a purchase or a service is told: what it takes, and from the level at which the
// bank lends on, the question whether to look at the loans.
#include "screens/money_shortfall.h"

#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "texts/common.h"
#include "texts/fleet.h"
#include "texts/machines.h"
#include "ui/popups/popup_manager.h"

#include <string>
#include <string_view>

namespace sitework {

namespace {
constexpr std::string_view kSeparator = " ";
}

void MoneyShortfall::Show(std::int32_t price, Action openLoans) {
    const std::string message =
        Localization::Format(text::kTransportFeeMissing, ValueTextFormatter::FormatMoney(price));
    const GameState* profile = SaveSlotManager::TryGetCurrentGameState();
    if (!profile || profile->GetLevel() < kLoanOfferLevel) {
        PopupManager::ShowMessageWithButton(Localization::GetText(text::kTransportFeeTitle), message, {},
                                            Localization::GetText(text::kOk));
        return;
    }
    PopupManager::ShowConfirm(Localization::GetText(text::kTransportFeeTitle),
                              message + std::string(kSeparator) + Localization::GetText(text::kFleetLoanHint) +
                                  std::string(kSeparator) + Localization::GetText(text::kFleetLoanQuestion),
                              std::move(openLoans), {}, Localization::GetText(text::kYes),
                              Localization::GetText(text::kNo));
}

} // namespace sitework
