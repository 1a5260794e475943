/*
 * Checks the money side of a statement period: loans and their interest, running costs, and the
 * history of closed ledgers. The fixture starts a period of 3,600 seconds, so the amounts can be
 * followed by hand. Costs are first booked into a statement, and closing the period then charges
 * the cash, files the statement and starts a new running ledger. What is booked and what is
 * charged can differ, so the tests check the two apart.
 */
#include "career/finance/loan_catalogue.h"
#include "career/finance/statement_period.h"
#include "economy_fixture.h"

#include <gtest/gtest.h>

namespace sitework::test {

namespace {

using enum LedgerCategory;

// Gives the first entry of the category, not a sum. 0 can mean that nothing was booked.
std::int32_t Booked(const FinanceLedger& ledger, LedgerCategory category) {
    for (const LedgerEntry& entry : ledger.GetEntries()) {
        if (entry.GetCategory() == category) {
            return entry.GetAmount();
        }
    }
    return 0;
}

class StatementPeriodTest : public EconomyTest {
protected:
    StatementPeriodTest() { economy().Start(1, 3600.0f, 0.0f, 1.0f); }

    /// A loan of 50,000 taken at the given time of the period.
    LoanOffer& TakeLoanAt(float takenAt) {
        LoanOffer& offer = LoanCatalogue::Get().GetOffers(100)[0];
        // Progress is a fraction of the period: 900 seconds are 0.25. It is set first, so that the
        // loan is taken at that moment.
        economy().SetProgress(takenAt / 3600.0f);
        StatementPeriod::TakeLoan(profile, &offer);
        // The current loan and the offer handed back are the same object, so a held time set by a
        // test counts for the loan.
        LoanCatalogue::SetCurrentLoan(&offer);
        return offer;
    }
};

TEST_F(StatementPeriodTest, ALoanTakenDuringThePeriodPaysInterestOnlyForTheRest) {
    const std::int32_t before = profile.GetMoney();
    LoanOffer& loan = TakeLoanAt(900.0f);
    ASSERT_EQ(loan.GetAmount(), 50'000) << "the fixture's loan";
    EXPECT_EQ(profile.GetMoney(), before + 50'000);
    EXPECT_EQ(Booked(profile.GetData().GetLedger(), LoanTaken), 50'000);
    EXPECT_TRUE(profile.GetData().HasActiveLoan());

    // A full period costs 2,000, which is 4% of 50,000. Taken at 900, the loan is held for 2,700
    // of 3,600 seconds: 2,000 * 0.75 = 1,500.
    loan.SetHeldTime(2700.0f);
    EXPECT_EQ(StatementPeriod::LoanInterest(profile), 1'500);
    loan.SetHeldTime(3600.0f);
    EXPECT_EQ(StatementPeriod::LoanInterest(profile), 2'000) << "a full period";
}

TEST_F(StatementPeriodTest, RepayingTakesTheAmountAndTheRunningInterest) {
    LoanOffer& loan = TakeLoanAt(0.0f);
    economy().SetProgress(0.5f);
    // Interest goes by the time held, not by the progress: 540 / 3600 * 2,000 = 300, so 50,300 is
    // due. Half a period would have cost 1,000.
    loan.SetHeldTime(540.0f);
    const std::int32_t before = profile.GetMoney();
    StatementPeriod::RepayLoan(profile);
    EXPECT_EQ(profile.GetMoney(), before - 50'300);
    EXPECT_EQ(Booked(profile.GetData().GetLedger(), LoanRepayment), -50'300);
    EXPECT_FALSE(profile.GetData().HasActiveLoan());
    EXPECT_EQ(LoanCatalogue::GetCurrentLoan(), nullptr);
    EXPECT_EQ(StatementPeriod::LoanInterest(profile), 0);
}

TEST_F(StatementPeriodTest, LeasedMachinesAreChargedForTheirPartButBookedInFull) {
    AddMachine(3, 100'000, MachineOwnership::Leased);
    MachineTypeStats stats = profile.GetMachineTypeStats(3);
    // Owned for 1,800 of the 3,600 seconds, so half of the fee will be charged.
    stats.periodMark = 1800.0f;
    stats.timeOwned = 1800.0f;
    profile.SetMachineTypeStats(stats);
    AddMachine(4, 60'000, MachineOwnership::InUse);
    // The same machine is now in the fleet and in the depot. It is charged for both, but booked
    // once.
    fleet->depot.push_back(fleet->records.back());
    profile.GetData().extraCostUnits = 2;
    profile.GetData().fixedCostUnits = 3;
    profile.GetData().money = 100'000;

    // Booking gives back a statement and moves no money: 10,000 for the lease, 1,000 for each
    // extra unit and 100 for each fixed one.
    const FinanceLedger statement = StatementPeriod::BookRunningCosts(profile);
    EXPECT_EQ(Booked(statement, LeasingFee), -10'000);
    EXPECT_EQ(Booked(statement, MachineUpkeep), -500);
    EXPECT_EQ(Booked(statement, ExtraUnitCosts), -2'000);
    EXPECT_EQ(Booked(statement, FixedUnitCosts), -300);
    EXPECT_EQ(Booked(statement, LedgerCategory::LoanInterest), 0);
    EXPECT_EQ(Booked(profile.GetData().GetLedger(), LeasingFee), 0) << "the running ledger stays";

    StatementPeriod::CloseStatementPeriod(profile);
    // Half the leasing fee, the upkeep of the machine and of the depot's copy, two extra units; the fixed units are
    // booked but not charged.
    EXPECT_EQ(profile.GetMoney(), 100'000 - 5'000 - 500 - 500 - 2'000);
    EXPECT_EQ(TakeStatementDialogs(), 1);
}

TEST_F(StatementPeriodTest, AStatementBeyondTheCashLeavesNothing) {
    profile.GetData().money = 1'000;
    profile.GetData().evoStage = 2;
    StatementPeriod::CloseStatementPeriod(profile);
    // The cash stops at zero and does not turn into a debt.
    EXPECT_EQ(profile.GetMoney(), 0);
    TakeStatementDialogs();
}

TEST_F(StatementPeriodTest, TheFirstStatementOfAGameNeverSavedKeepsEntryZeroForTheRunningLedger) {
    GameStateData& data = profile.GetData();
    data.GetLedger().AddEntry(LedgerKind::Income, MissionReward, 700);
    ASSERT_TRUE(data.GetLedgerHistory().empty());
    StatementPeriod::CloseStatementPeriod(profile);
    // Entry 0 is set aside for the running ledger even though no save has filled it yet.
    ASSERT_EQ(data.GetLedgerHistory().size(), 2u);
    EXPECT_EQ(Booked(data.GetLedgerHistory()[1], MissionReward), 700) << "the statement is entry 1";

    data.GetLedger().AddEntry(LedgerKind::Income, MissionReward, 40);
    // Storing overwrites entry 0, so a statement filed there would be lost with the next save.
    data.StoreRunningLedger();
    EXPECT_EQ(Booked(data.GetLedgerHistory()[0], MissionReward), 40) << "the save's running ledger";
    EXPECT_EQ(Booked(data.GetLedgerHistory()[1], MissionReward), 700) << "the statement outlives the save";
    TakeStatementDialogs();
}

TEST_F(StatementPeriodTest, TheHistoryKeepsTheRunningLedgerAndTheFiveNewestStatements) {
    GameStateData& data = profile.GetData();
    for (int period = 1; period <= 7; ++period) {
        // Each period books its own number, so an amount tells which statement it is.
        data.GetLedger().AddEntry(LedgerKind::Income, MissionReward, period);
        StatementPeriod::CloseStatementPeriod(profile);
    }
    // One running ledger and five statements, 7 down to 3; those of periods 1 and 2 have dropped
    // out.
    ASSERT_EQ(data.GetLedgerHistory().size(), 6u);
    EXPECT_EQ(Booked(data.GetLedgerHistory()[1], MissionReward), 7) << "newest first";
    EXPECT_EQ(Booked(data.GetLedgerHistory()[5], MissionReward), 3);
    EXPECT_EQ(Booked(data.GetLedger(), MissionReward), 0) << "a fresh running ledger";
    EXPECT_EQ(TakeStatementDialogs(), 7);
}

} // namespace

} // namespace sitework::test
