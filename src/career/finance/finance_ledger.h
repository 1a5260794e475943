/// Where the money of one finance period came from and where it went, summed by category.
#pragma once

#include "career/finance/ledger_entry.h"

#include <vector>

namespace sitework {

class BinaryReader;
class BinaryWriter;

/// Moves no money: callers change the cash through the profile and book the same amount here.
class FinanceLedger {
public:
    /// One zero entry for each category; the period is the clock's running one.
    FinanceLedger();

    /// Fresh zero entries in the listed order and the running period; the totals stay.
    void Reset();

    /// Adds to the category's entry, and to the totals of the booking's kind. An unknown category changes nothing;
    /// an amount whose sign does not suit the kind is booked all the same. Both are logged.
    void AddEntry(LedgerKind kind, LedgerCategory category, std::int32_t amount);

    /// The totals again from the entries, each counted by the kind under which it is listed.
    void Recalculate();

    /// Negative or zero.
    std::int32_t GetExpenseTotal() const { return expenseTotal; }
    std::int32_t GetIncomeTotal() const { return incomeTotal; }
    std::int32_t GetRecurringTotal() const { return recurringTotal; }
    std::uint32_t GetPeriodNumber() const { return periodNumber; }
    /// Income less the costs.
    std::int32_t GetBalance() const;

    const std::vector<LedgerEntry>& GetEntries() const { return entries; }
    std::vector<LedgerEntry> CopyEntries() const { return entries; }
    void Restore(std::vector<LedgerEntry> replacement);
    /// The entries listed under `kind`, in order.
    std::vector<LedgerEntry> GetEntriesOfKind(LedgerKind kind) const;

    /// The stored triples are booked afresh, then the stored totals and period replace the computed ones.
    void Read(BinaryReader& reader);
    void Write(BinaryWriter& writer) const;

    bool operator==(const FinanceLedger&) const = default;

private:
    std::vector<LedgerEntry> entries;
    std::int32_t expenseTotal = 0;
    std::int32_t incomeTotal = 0;
    std::int32_t recurringTotal = 0;
    std::uint32_t periodNumber = 0;
};

} // namespace sitework
