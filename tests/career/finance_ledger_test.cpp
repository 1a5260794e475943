/*
 * Checks how the finance ledger lists categories, adds bookings to its totals and survives being
 * written and read. An entry carries the kind it is listed under, while a booking names a kind of
 * its own, and the tests follow where the two lead to different totals. Amounts are signed, so
 * costs are normally negative and the balance is a plain sum.
 */
#include "career/finance/finance_ledger.h"
#include "data/localization/text_id.h"
#include "data/serializer/binary_reader.h"

#include <gtest/gtest.h>

namespace sitework {

namespace {

using enum LedgerKind;
using enum LedgerCategory;

TEST(FinanceLedger, EveryCategoryHasItsWording) {
    const FinanceLedger ledger;
    for (const LedgerEntry& entry : ledger.GetEntries()) {
        EXPECT_NE(FindTextName(entry.GetCategoryText()), nullptr) << entry.GetCategoryText();
    }
}

TEST(FinanceLedger, ANewLedgerListsEveryCategoryOnceInItsOrder) {
    const FinanceLedger ledger;
    // A new ledger already holds an entry for each category, so later bookings change amounts and
    // the list keeps its length and order.
    ASSERT_EQ(ledger.GetEntries().size(), 21u);
    EXPECT_EQ(ledger.GetEntries().front().GetCategory(), Bonus);
    EXPECT_EQ(ledger.GetEntries().back().GetCategory(), LeasingFee);
    const auto recurringIncome = ledger.GetEntriesOfKind(RecurringIncome);
    ASSERT_EQ(recurringIncome.size(), 1u);
    EXPECT_EQ(recurringIncome[0].GetCategory(), FixedUnitCosts);
    EXPECT_EQ(ledger.GetBalance(), 0);
    EXPECT_EQ(ledger.GetEntries()[3].GetCategoryText(), "LedgerMaterialSale");
}

TEST(FinanceLedger, TheBookingsKindPicksTheTotalTheListingKindTheRecalculation) {
    FinanceLedger ledger;
    ledger.AddEntry(Income, MaterialSale, 500);
    ledger.AddEntry(Income, MaterialSale, 250);
    EXPECT_EQ(ledger.GetIncomeTotal(), 750);
    EXPECT_EQ(ledger.GetBalance(), 750);

    FinanceLedger fixed;
    // Booked as a recurring expense, although the category is listed as recurring income. The
    // booking goes into the expense and recurring totals; Recalculate goes by the listing and
    // moves the -300 to income. The balance is the same either way.
    fixed.AddEntry(RecurringExpense, FixedUnitCosts, -300);
    EXPECT_EQ(fixed.GetExpenseTotal(), -300);
    EXPECT_EQ(fixed.GetRecurringTotal(), -300);
    fixed.Recalculate();
    EXPECT_EQ(fixed.GetIncomeTotal(), -300) << "listed as recurring income";
    EXPECT_EQ(fixed.GetExpenseTotal(), 0);
    EXPECT_EQ(fixed.GetBalance(), -300);

    fixed.AddEntry(Expense, MachinePurchase, 100);
    EXPECT_EQ(fixed.GetEntriesOfKind(Expense)[4].GetAmount(), 100) << "a gain booked as a cost is kept";
    // 40 lies outside the 21 categories. The total stays at the 100 from the booking before, so
    // the amount must be refused before any sum is touched.
    fixed.AddEntry(Expense, static_cast<LedgerCategory>(40), 100);
    EXPECT_EQ(fixed.GetExpenseTotal(), 100) << "an unknown category changes nothing";
}

TEST(FinanceLedger, TotalsWrapAsThirtyTwoBitSums) {
    FinanceLedger ledger;
    ledger.AddEntry(Income, Bonus, 2'147'483'647);
    ledger.AddEntry(Income, Bonus, 1);
    // The largest value plus 1 wraps to the smallest. It is written as a subtraction because
    // 2,147,483,648 doesn't fit the type before the minus sign is applied.
    EXPECT_EQ(ledger.GetIncomeTotal(), -2'147'483'647 - 1);
}

TEST(FinanceLedger, StoredTriplesAreBookedAgainAndTheStoredTotalsKept) {
    // clang-format off
    const Bytes stored = {2, 0, 0, 0,
                          3, 0, 0, 0,  15, 0, 0, 0,  0x9C, 0xFF, 0xFF, 0xFF,
                          3, 0, 0, 0,  15, 0, 0, 0,  0xCE, 0xFF, 0xFF, 0xFF,
                          0x6A, 0xFF, 0xFF, 0xFF,  0, 0, 0, 0,  7, 0, 0, 0};
    // clang-format on
    BinaryReader reader(stored);
    // Two stored bookings of the same category end up added together in one entry. The totals come
    // from the stored values that follow the bookings, not from a new sum.
    const auto ledger = reader.ReadObject<FinanceLedger>();
    EXPECT_EQ(ledger.GetEntries().back().GetAmount(), -150);
    EXPECT_EQ(ledger.GetRecurringTotal(), -150);
    EXPECT_EQ(ledger.GetExpenseTotal(), -150);
    EXPECT_EQ(ledger.GetPeriodNumber(), 7u);

    BinaryWriter writer;
    writer.WriteObject(ledger);
    // Writing covers all 21 categories even though only one was booked: a count of 4 bytes, 12
    // bytes for each entry, and 12 more for two totals and the period number.
    EXPECT_EQ(writer.Written().size(), 4 + 21 * 12 + 12u);
    BinaryReader again(writer.Written());
    EXPECT_EQ(again.ReadObject<FinanceLedger>(), ledger);

    const Bytes hugeCount = {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0};
    BinaryReader damaged(hugeCount);
    // The count promises far more entries than the remaining bytes can hold, so reading must end
    // in a format error and not in a huge allocation or a partly filled ledger.
    EXPECT_THROW(damaged.ReadObject<FinanceLedger>(), FormatError);
}

} // namespace

} // namespace sitework
