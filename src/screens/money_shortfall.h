/// What a player short of the money for a purchase or a service is told: what it takes, and from the level at which
/// the bank lends on, the question whether to look at the loans.
#pragma once

#include "engine_api/objects/delegate.h"

#include <cstdint>

namespace sitework {

class MoneyShortfall {
public:
    /// From this level on the message offers the loans.
    static constexpr std::int32_t kLoanOfferLevel = 5;

    /// `openLoans` runs when the player answers yes to the loans.
    static void Show(std::int32_t price, Action openLoans);
};

} // namespace sitework
