#include "screens/career/loan_tier_cell.h"

#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"
#include "texts/career_menu.h"

#include <array>

namespace sitework {

void LoanTierCell::SetData(const LoanOffer* const& entry, Ref<Trackable> owner) {
    IconCell::SetData(entry, owner);
    const LoanOffer& offer = *entry;
    // The loan's name is the text named as its key without the dots: "loan.small" is LoanSmall.
    std::string name = offer.GetKey();
    std::erase(name, '.');
    nameText->SetText(LocalizationManager::GetTextByName(name));
    amountText->SetText(ValueTextFormatter::FormatNumber(offer.GetAmount(), MoneyColor::Green, true, true));
    levelText->SetText(Localization::Format(text::kLoanLevel, offer.GetRequiredLevel()));
    static constexpr std::array<TextId, 4> kStates{text::kLoanAvailable, text::kLoanHeld, text::kLoanBlocked,
                                                   text::kLoanLevelTooLow};
    const auto state = static_cast<std::size_t>(offer.GetState());
    stateText->SetText(state < kStates.size() ? Localization::GetText(kStates[state]) : std::string());
}

void LoanTierCell::DescribeFields(FieldTable<LoanTierCell>& fields) {
    fields.Inherit<IconCellBase>();
    fields.Require("nameText", &LoanTierCell::nameText);
    fields.Require("amountText", &LoanTierCell::amountText);
    fields.Require("levelText", &LoanTierCell::levelText);
    fields.Require("stateText", &LoanTierCell::stateText);
}

SITEWORK_COMPONENT(LoanTierCell);

} // namespace sitework
