/// The three loans that the player can take, one at a time, and the one that is held.
#pragma once

#include "career/finance/loan_offer.h"

#include <array>
#include <string_view>

namespace sitework {

/// The money side of a loan is the profile's; this keeps the offers and which one is current. Main thread only.
class LoanCatalogue {
public:
    static LoanCatalogue& Get();

    /// The offers in order, their states refreshed for the current profile's level.
    std::array<LoanOffer, 3>& GetOffers();
    /// The same for a given level.
    std::array<LoanOffer, 3>& GetOffers(std::int32_t playerLevel);
    /// Null for a key that no offer has.
    LoanOffer* FindOffer(std::string_view key);

    static LoanOffer* GetCurrentLoan();
    /// Null clears the loan and every offer's times. An offer becomes current with the clock's present time as the
    /// time it was taken; its held time stays.
    static void SetCurrentLoan(LoanOffer* offer);

private:
    LoanCatalogue();

    std::array<LoanOffer, 3> offers;
    LoanOffer* current = nullptr;

    friend struct LoanCatalogueHolder;
};

} // namespace sitework
