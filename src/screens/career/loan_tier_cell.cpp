// One loan of the catalogue in the loans window: its name, its amount, the level it needs, and whether it can be taken
// now, is held, or waits for another loan to be paid back or for a higher level.
#include "screens/career/loan_tier_cell.h"

#include "career/finance/economy_manager.h"
#include "career/finance/loan_catalogue.h"
#include "career/finance/money_rounding.h"
#include "career/finance/statement_period.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"
#include "texts/career_menu.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/popup_manager.h"
#include "ui/windows/ui_window.h"

#include <fmt/format.h>

#include <array>

namespace sitework {

// Shows one offer of the catalogue and makes its button take or repay the loan, each behind a
// question. SetData keeps the offer's pointer and fills the texts; OnClick asks the catalogue
// again which loan is current and doesn't rely on the label shown. TakeLoan and RepayLoan run from
// the yes answers, change the current profile and then reload the owning window, so that its cells
// show the new state. Init adds the click handler only when the base returns false, which keeps
// one click from being handled twice.
bool LoanTierCell::Init(Ref<Trackable> newOwner) {
    if (IconCellBase::Init(newOwner)) {
        return true;
    }
    if (button) {
        button->GetClickEvent().Add({this, &LoanTierCell::OnClick});
    }
    return false;
}

void LoanTierCell::SetData(const LoanOffer* const& entry, Ref<Trackable> owner) {
    IconCell::SetData(entry, owner);
    // Kept for the click and its answers. The entry must not be null, as the next line
    // dereferences it; the reference declared there hides this member for the rest of the method.
    this->offer = entry;
    const LoanOffer& offer = *entry;
    // The loan's name is the text named as its key without the dots: "loan.small" is LoanSmall.
    std::string name = offer.GetKey();
    std::erase(name, '.');
    nameText->SetText(LocalizationManager::GetTextByName(name));
    amountText->SetText(ValueTextFormatter::FormatMoney(offer.GetAmount(), MoneyColor::Green));
    levelText->SetText(Localization::Format(text::kLoanLevel, offer.GetRequiredLevel()));
    // Indexed by the number of the offer's state, so the order here has to follow LoanOfferState.
    // A new state needs its text at the matching place.
    static constexpr std::array<TextId, 4> kStates{text::kLoanAvailable, text::kLoanHeld, text::kLoanBlocked,
                                                   text::kLoanLevelTooLow};
    const auto state = static_cast<std::size_t>(offer.GetState());
    // A state past the table leaves the text empty. A negative one does too, as it turns into a
    // very large unsigned number.
    stateText->SetText(state < kStates.size() ? Localization::GetText(kStates[state]) : std::string());
    // The factor includes the loan itself: 1.08 leaves a rate of 0.08, shown as "8", and on an
    // amount of 50000 that is 4000 before RoundMoney.
    const float rate = EconomyManager::Get().GetLoanInterestFactor() - 1.0f;
    if (interestText) {
        interestText->SetText(Localization::Format(
            text::kLoanInterest, fmt::format("{:.0f}", rate * 100.0f),
            ValueTextFormatter::FormatMoney(RoundMoney(rate * static_cast<float>(offer.GetAmount())))));
    }
    if (button) {
        // Compares addresses, not keys, so the cell has to be given the catalogue's own object; a
        // copy of the held offer would show as not held.
        const bool held = LoanCatalogue::GetCurrentLoan() == &offer;
        button->SetLabel(Localization::GetText(held ? text::kLoanRepay : text::kLoanTake));
        // A loan that cannot be taken keeps its button, which tells why.
        button->SetEnabled(held || offer.GetState() == LoanOfferState::Available, true);
    }
}

void LoanTierCell::OnClick() {
    if (!offer) {
        return;
    }
    // The held loan is dealt with first and returns, so the switch below sees only offers that are
    // not the current loan.
    if (LoanCatalogue::GetCurrentLoan() == offer) {
        const GameState& profile = SaveSlotManager::GetCurrentGameState();
        // The amount alone decides, as the bank asks for it; the interest is charged on top.
        if (profile.GetMoney() < offer->GetAmount()) {
            PopupManager::ShowMessage(Localization::GetText(text::kLoanShortTitle),
                                      Localization::GetText(text::kLoanShortText));
            return;
        }
        // Rounded before it is added, so the three figures in the question agree: an amount of
        // 50000 with interest of 4000 gives a total of 54000.
        const std::int32_t interest = RoundMoney(EconomyManager::Get().GetLoanRepaymentInterest(offer));
        PopupManager::ShowConfirmDefault(
            Localization::GetText(text::kLoanRepayTitle),
            Localization::Format(text::kLoanRepayText, ValueTextFormatter::FormatMoney(offer->GetAmount()),
                                 ValueTextFormatter::FormatMoney(interest),
                                 ValueTextFormatter::FormatMoney(offer->GetAmount() + interest)),
            {this, &LoanTierCell::RepayLoan});
        return;
    }
    // The two refusals explain themselves: a blocked loan repeats the text of its row, and one
    // above the player's level names the level needed.
    switch (offer->GetState()) {
    case LoanOfferState::Available:
        PopupManager::ShowConfirmDefault(Localization::GetText(text::kLoanTakeTitle),
                                         Localization::GetText(text::kLoanTakeText), {this, &LoanTierCell::TakeLoan});
        break;
    case LoanOfferState::Blocked:
        PopupManager::ShowMessage(Localization::GetText(text::kLoanLockedTitle),
                                  Localization::GetText(text::kLoanBlocked));
        break;
    case LoanOfferState::LevelTooLow:
        PopupManager::ShowMessage(Localization::GetText(text::kLoanLockedTitle),
                                  Localization::Format(text::kLoanLockedText, offer->GetRequiredLevel()));
        break;
    // Held ends here without a message, since the current loan was answered above.
    default: break;
    }
}

void LoanTierCell::TakeLoan() {
    // The cell holds a pointer to const, while taking the loan needs one that can be changed, so
    // the offer is looked up again by its key. If it isn't found, nothing is taken.
    LoanOffer* taken = offer ? LoanCatalogue::Get().FindOffer(offer->GetKey()) : nullptr;
    if (!taken) {
        return;
    }
    StatementPeriod::TakeLoan(SaveSlotManager::GetCurrentGameState(), taken);
    // Has to come before the reload, because SetData reads the current loan to choose between the
    // repay and take labels.
    LoanCatalogue::SetCurrentLoan(taken);
    ReloadOwner();
}

void LoanTierCell::RepayLoan() {
    // Works from the profile alone; this cell's offer is not passed on.
    StatementPeriod::RepayLoan(SaveSlotManager::GetCurrentGameState());
    ReloadOwner();
}

void LoanTierCell::ReloadOwner() {
    // If the owner is not a window, the loan's change still stands and just the refresh is left
    // out.
    if (const Ref<UIWindow> window = Owner().As<UIWindow>()) {
        window->Reload(true);
    }
}

void LoanTierCell::DescribeFields(FieldTable<LoanTierCell>& fields) {
    fields.Inherit<IconCellBase>();
    fields.Require("nameText", &LoanTierCell::nameText);
    fields.Require("amountText", &LoanTierCell::amountText);
    fields.Require("levelText", &LoanTierCell::levelText);
    fields.Require("stateText", &LoanTierCell::stateText);
    fields.Add("button", &LoanTierCell::button);
    fields.Add("interestText", &LoanTierCell::interestText);
}

SITEWORK_COMPONENT(LoanTierCell);

} // namespace sitework
