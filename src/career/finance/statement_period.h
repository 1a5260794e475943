/// The profile's side of a finance period's end and of its loan: the running costs charged and booked, the statement
/// archived in the ledger history, and a loan taken or paid back.
#pragma once

#include "career/finance/finance_ledger.h"

#include <cstdint>

namespace sitework {

class GameState;
class LoanOffer;

/// Main thread only; prices come from the economy, the machines from its fleet.
class StatementPeriod {
public:
    /// The loan's interest for the running period, prorated for a loan taken during it; 0 without a loan.
    static std::int32_t LoanInterest(const GameState& profile);
    /// The running ledger's entries with the period's running costs booked on top; the running ledger stays.
    static FinanceLedger BookRunningCosts(GameState& profile);
    /// Charges the period's running costs, shows the statement and archives it after the running ledger.
    static void CloseStatementPeriod(GameState& profile);
    /// Null pays the held loan back.
    static void TakeLoan(GameState& profile, LoanOffer* offer);
    /// The amount and the interest run up in this period.
    static void RepayLoan(GameState& profile);
};

} // namespace sitework
