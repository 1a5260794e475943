/// One loan of the catalogue in the loans window: its name, its amount, the level it needs, and whether it can be
/// taken now, is held, or waits for another loan to be paid back or for a higher level.
#pragma once

#include "ui/carousel/icon_cell.h"

namespace sitework {

class AnimatedButton;
class LoanOffer;
class Text;

class LoanTierCell : public IconCell<const LoanOffer*> {
public:
    Ref<Text> nameText;
    Ref<Text> amountText;
    Ref<Text> levelText;
    Ref<Text> stateText;
    /// Takes the loan, or pays back the one held; both ask first.
    Ref<AnimatedButton> button;
    /// What the loan costs a period.
    Ref<Text> interestText;

    /// The offer belongs to the loan catalogue, which outlives every window.
    void SetData(const LoanOffer* const& offer, Ref<Trackable> owner) override;

    using IconCellBase::Init;
    bool Init(Ref<Trackable> owner) override;
    void OnClick();
    /// The yes answers of the two questions.
    void TakeLoan();
    void RepayLoan();
    const LoanOffer* GetOffer() const { return offer; }

    static void DescribeFields(FieldTable<LoanTierCell>& fields);

private:
    void ReloadOwner();

    const LoanOffer* offer = nullptr;
};

} // namespace sitework
