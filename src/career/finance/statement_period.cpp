// The profile's side of a finance period's end and of its loan: the running costs charged and booked, the statement
// archived in the ledger history, and a loan taken or paid back.
#include "career/finance/statement_period.h"

#include "career/finance/economy_manager.h"
#include "career/finance/loan_catalogue.h"
#include "career/finance/money_rounding.h"
#include "career/profile/game_state.h"
#include "services/analytics/analytics_events.h"

#include <fmt/format.h>

namespace sitework {

namespace {

using enum LedgerKind;
using enum LedgerCategory;

/// The leasing fee of a machine leased during the period counts only from when it was taken.
std::int32_t ChargedLeasingFee(GameState& profile, const EconomyMachineRecord& record, float period) {
    const EconomyManager& economy = EconomyManager::Get();
    float fee = economy.GetLeasingFee(record.typeId).value;
    const MachineTypeStats& stats = profile.GetMachineTypeStats(record.typeId);
    // A machine owned for less than a period pays from its mark to the period's end: with a period
    // of 600, a mark of 450 and a fee of 1,000 that is 1,000 * 150 / 600 = 250. One owned for
    // longer pays the full fee.
    if (stats.timeOwned < period) {
        fee = fee * (period - stats.periodMark) / period;
    }
    return RoundMoney(fee);
}

} // namespace

std::int32_t StatementPeriod::LoanInterest(const GameState& profile) {
    if (!profile.GetData().HasActiveLoan()) {
        return 0;
    }
    // The profile tells that a loan is active, the catalogue which offer it is. Interest needs
    // both; if either has none, the result is 0.
    const LoanOffer* loan = LoanCatalogue::GetCurrentLoan();
    if (!loan) {
        return 0;
    }
    const EconomyManager& economy = EconomyManager::Get();
    const double period = economy.GetPeriodLength();
    // The factor includes the loan itself, hence the subtraction: 1.1 on 50,000 gives about 5,000.
    double interest = static_cast<double>(loan->GetAmount()) * (economy.GetLoanInterestFactor() - 1.0f);
    // Once the loan has been held for a full period, the time it was taken no longer counts.
    // Before that, 5,000 of interest on a loan taken at 450 of 600 shrinks to 1,250.
    if (loan->GetHeldTime() < period) {
        interest = interest * (period - loan->GetTakenAt()) / period;
    }
    return RoundMoney(interest);
}

FinanceLedger StatementPeriod::BookRunningCosts(GameState& profile) {
    GameStateData& data = profile.GetData();
    const EconomyManager& economy = EconomyManager::Get();
    FinanceLedger statement;
    // The costs go into a separate ledger that starts with the running entries. The profile's own
    // ledger changes only when CloseStatementPeriod stores the result.
    statement.Restore(data.GetLedger().CopyEntries());
    statement.AddEntry(RecurringExpense, FixedUnitCosts,
                       -RoundMoney(static_cast<double>(data.fixedCostUnits) * economy.GetFixedUnitCost().value));
    // Inside this class the bare name LoanInterest means the method, so the category has to be
    // written in full. The method returns a positive sum, negated here because costs are booked as
    // negative amounts.
    statement.AddEntry(RecurringExpense, LedgerCategory::LoanInterest, -LoanInterest(profile));
    for (const EconomyMachineRecord& record : economy.Fleet().GetMachineRecords()) {
        if (record.state == MachineOwnership::NotOwned) {
            continue;
        }
        if (record.state == MachineOwnership::Leased) {
            statement.AddEntry(RecurringExpense, LeasingFee, -RoundMoney(economy.GetLeasingFee(record.typeId).value));
        } else {
            statement.AddEntry(RecurringExpense, MachineUpkeep,
                               -RoundMoney(economy.GetMachineUpkeep(record.typeId, false).value));
        }
    }
    statement.AddEntry(RecurringExpense, ExtraUnitCosts, -RoundMoney(economy.GetUnitCost(data.extraCostUnits).value));
    statement.AddEntry(RecurringExpense, SiteCosts, -RoundMoney(economy.GetSiteCosts()));
    return statement;
}

void StatementPeriod::CloseStatementPeriod(GameState& profile) {
    GameStateData& data = profile.GetData();
    EconomyManager& economy = EconomyManager::Get();
    const float period = economy.GetPeriodLength();
    // Summed in 64 bits so that a large fleet cannot overflow the running total. RoundMoney then
    // limits it to the 32-bit range: 3,000,000,000 would be charged as 2,147,483,647.
    std::int64_t total = 0;
    for (const EconomyMachineRecord& record : economy.Fleet().GetOwnedRecords()) {
        if (record.state == MachineOwnership::Leased) {
            total += ChargedLeasingFee(profile, record, period);
        } else {
            total += RoundMoney(economy.GetMachineUpkeep(record.typeId, false).value);
        }
    }
    for (const EconomyMachineRecord& record : economy.Fleet().GetDepotRecords()) {
        total += RoundMoney(economy.GetMachineUpkeep(record.typeId, false).value);
    }
    total += LoanInterest(profile);
    total += RoundMoney(economy.GetSiteCosts()) + RoundMoney(economy.GetUnitCost(data.extraCostUnits).value);
    const std::int32_t charged = RoundMoney(static_cast<double>(total));

    // Reported before the charge, so the balance sent is the one the player had going into the
    // statement.
    AnalyticsEvents::StatementCosts(fmt::format("{}", data.evoStage), static_cast<float>(-charged),
                                    static_cast<float>(data.money));
    // A shortfall is only reported; the charge below is made either way. A balance equal to the
    // charge is not a shortfall.
    if (data.money < charged) {
        AnalyticsEvents::StatementShortfall(static_cast<float>(data.profileValue));
    }
    data.SetLedger(BookRunningCosts(profile));
    economy.ShowPeriodStatement(charged);
    // Unlike the loan's payments, this passes no kind or category: the running costs already stand
    // in the ledger stored above.
    profile.AddMoney(-charged);

    std::vector<FinanceLedger>& history = data.GetLedgerHistory();
    if (history.empty()) {
        // Entry 0 is the running ledger as of the save, which the next save overwrites: a first statement of a game
        // never saved must not take its place.
        history.emplace_back();
    }
    // The newest statement goes in at entry 1 and pushes older ones back. The running ledger may
    // be reset only after this, or an empty one would be archived.
    history.insert(history.begin() + 1, data.GetLedger());
    data.SetLedger(std::nullopt);
    // Entry 0 comes on top of the limit: a limit of 5 would leave six entries. The oldest
    // statements, at the back, go first.
    while (history.size() > GameStateData::kLedgerHistoryLimit + 1) {
        history.pop_back();
    }
}

void StatementPeriod::TakeLoan(GameState& profile, LoanOffer* offer) {
    if (!offer) {
        RepayLoan(profile);
        return;
    }
    // Only the profile is changed here. LoanInterest charges nothing until
    // LoanCatalogue::SetCurrentLoan has also been given the offer.
    profile.AddMoney(offer->GetAmount(), Income, LoanTaken);
    profile.GetData().activeLoan = offer->GetKey();
    AnalyticsEvents::LoanTaken(offer->GetKey(), static_cast<float>(offer->GetAmount()));
}

void StatementPeriod::RepayLoan(GameState& profile) {
    const LoanOffer* loan = LoanCatalogue::GetCurrentLoan();
    // Worked out while the offer still has its times, which SetCurrentLoan(nullptr) resets below.
    const std::int32_t interest = RoundMoney(EconomyManager::Get().GetLoanRepaymentInterest(loan));
    const std::int32_t amount = loan ? loan->GetAmount() : 0;
    // Loan and interest are booked as one sum: 50,000 with 1,250 of interest gives a single entry
    // of -51,250 under LoanRepayment.
    profile.AddMoney(-(interest + amount), Expense, LoanRepayment);
    profile.GetData().activeLoan.clear();
    LoanCatalogue::SetCurrentLoan(nullptr);
}

} // namespace sitework
