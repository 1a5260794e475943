// Where the money of one finance period came from and where it went, summed by category.
#include "career/finance/finance_ledger.h"

#include "career/finance/finance_clock.h"
#include "data/save/save_section_checks.h"
#include "data/serializer/binary_reader.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace sitework {

// A save is taken only when this section decodes whole.
SITEWORK_REGISTER(SaveSectionChecks::Register(SaveSection::Ledgers,
                                              &SaveSectionChecks::First<std::vector<FinanceLedger>>));

namespace {

using enum LedgerKind;
using enum LedgerCategory;

/// The order in which a ledger lists its entries.
constexpr std::array<std::pair<LedgerKind, LedgerCategory>, kLedgerCategoryCount> kListing{{
    {Income, Bonus},
    {Income, LoanTaken},
    {Income, MachineSale},
    {Income, MaterialSale},
    {Income, MissionReward},
    {Income, OtherIncome},
    {Income, GrantedReward},
    {Income, SiteSale},
    {RecurringIncome, FixedUnitCosts},
    {Expense, OtherExpense},
    {Expense, TransportFee},
    {Expense, SitePurchase},
    {Expense, LoanRepayment},
    {Expense, MachinePurchase},
    {Expense, Fine},
    {Expense, Supplies},
    {RecurringExpense, SiteCosts},
    {RecurringExpense, LoanInterest},
    {RecurringExpense, ExtraUnitCosts},
    {RecurringExpense, MachineUpkeep},
    {RecurringExpense, LeasingFee},
}};

/// A triple is three 32-bit numbers.
constexpr std::size_t kStoredEntrySize = 12;

/// The totals wrap as 32-bit sums do; they are never clamped.
void AddWrapping(std::int32_t& sum, std::int32_t amount) {
    // Adding as unsigned keeps an overflow defined, where signed addition would not be: 2147483647
    // plus 1 becomes -2147483648.
    sum = static_cast<std::int32_t>(static_cast<std::uint32_t>(sum) + static_cast<std::uint32_t>(amount));
}

} // namespace

FinanceLedger::FinanceLedger() {
    // Only the entries and the period are filled here; the totals start at zero from their member
    // initialisers.
    Reset();
}

void FinanceLedger::Reset() {
    entries.clear();
    entries.reserve(kListing.size());
    for (const auto& [kind, category] : kListing) {
        entries.emplace_back(kind, category, 0);
    }
    // The counter reads 0 while the clock has no source, so a ledger made before then carries
    // period 0.
    periodNumber = FinanceClock::Read().counter;
}

void FinanceLedger::AddEntry(LedgerKind kind, LedgerCategory category, std::int32_t amount) {
    // The search goes by category alone, which is enough because the listing holds each category
    // once. The entry keeps its listed kind even when the booking names another.
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [category](const LedgerEntry& each) { return each.GetCategory() == category; });
    // Leaving before any total is touched keeps the totals free of money that no entry holds.
    if (entry == entries.end()) {
        Log::Info("Ledger: no category {} to book {} to", static_cast<int>(category), amount);
        return;
    }
    std::int32_t entryAmount = entry->GetAmount();
    AddWrapping(entryAmount, amount);
    entry->SetAmount(entryAmount);
    // Recurring money is counted twice on purpose: a RecurringExpense of -500 lowers this total
    // and the expense total by 500 each. The recurring total is therefore a share of the other two
    // and must not be added to them.
    if (IsRecurring(kind)) {
        AddWrapping(recurringTotal, amount);
    }
    if (IsIncomeSide(kind)) {
        AddWrapping(incomeTotal, amount);
        if (amount < 0) {
            Log::Info("Ledger: a cost of {} booked as income to {}", amount, LedgerCategoryName(category));
        }
    } else {
        AddWrapping(expenseTotal, amount);
        if (amount > 0) {
            Log::Info("Ledger: a gain of {} booked as expense to {}", amount, LedgerCategoryName(category));
        }
    }
}

void FinanceLedger::Recalculate() {
    expenseTotal = 0;
    incomeTotal = 0;
    recurringTotal = 0;
    for (const LedgerEntry& entry : entries) {
        if (IsRecurring(entry.GetKind())) {
            AddWrapping(recurringTotal, entry.GetAmount());
        }
        // The result can differ from the running totals: a Fine booked as Income raised the income
        // total in AddEntry, but counts as expense here.
        AddWrapping(IsIncomeSide(entry.GetKind()) ? incomeTotal : expenseTotal, entry.GetAmount());
    }
}

std::int32_t FinanceLedger::GetBalance() const {
    // Costs are held as negative amounts, so the sign is dropped before subtracting: income 1000
    // and expenses -300 give 700.
    return incomeTotal - std::abs(expenseTotal);
}

void FinanceLedger::Restore(std::vector<LedgerEntry> replacement) {
    // The replacement also decides what can be booked later, since AddEntry finds only categories
    // present here. The period number stays as it was.
    entries = std::move(replacement);
    Recalculate();
}

std::vector<LedgerEntry> FinanceLedger::GetEntriesOfKind(LedgerKind kind) const {
    std::vector<LedgerEntry> found;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(found),
                 [kind](const LedgerEntry& entry) { return entry.GetKind() == kind; });
    return found;
}

void FinanceLedger::Read(BinaryReader& reader) {
    *this = FinanceLedger();
    for (std::size_t left = reader.ReadLength(kStoredEntrySize); left > 0; --left) {
        // Kind and category are read in statements of their own because the evaluation order of
        // function arguments is unspecified, and the stored order must hold.
        const auto kind = static_cast<LedgerKind>(reader.ReadInt32());
        const auto category = static_cast<LedgerCategory>(reader.ReadInt32());
        AddEntry(kind, category, reader.ReadInt32());
    }
    // The recurring total is not stored; it keeps the sum that the bookings above gave it.
    expenseTotal = reader.ReadInt32();
    incomeTotal = reader.ReadInt32();
    periodNumber = reader.ReadUInt32();
}

void FinanceLedger::Write(BinaryWriter& writer) const {
    // Read expects exactly this sequence: count, triples, expense total, income total, period. A
    // change to either method needs the same change in the other.
    writer.WriteLength(entries.size());
    for (const LedgerEntry& entry : entries) {
        writer.WriteInt32(static_cast<std::int32_t>(entry.GetKind()));
        writer.WriteInt32(static_cast<std::int32_t>(entry.GetCategory()));
        writer.WriteInt32(entry.GetAmount());
    }
    writer.WriteInt32(expenseTotal);
    writer.WriteInt32(incomeTotal);
    writer.WriteUInt32(periodNumber);
}

} // namespace sitework
