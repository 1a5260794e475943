/// One loan of the catalogue in the loans window: its name, its amount, the level it needs, and whether it can be
/// taken now, is held, or waits for another loan to be paid back or for a higher level.
#pragma once

#include "career/finance/loan_offer.h"
#include "ui/carousel/icon_cell.h"

namespace sitework {

class Text;

class LoanTierCell : public IconCell<const LoanOffer*> {
public:
    Ref<Text> nameText;
    Ref<Text> amountText;
    Ref<Text> levelText;
    Ref<Text> stateText;

    /// The offer belongs to the loan catalogue, which outlives every window.
    void SetData(const LoanOffer* const& offer, Ref<Trackable> owner) override;

    static void DescribeFields(FieldTable<LoanTierCell>& fields);
};

} // namespace sitework
