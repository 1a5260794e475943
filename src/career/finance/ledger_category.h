/// Where a booking of money belongs: its side of the ledger and its category.
#pragma once

#include <cstdint>
#include <string_view>

namespace sitework {

/// Stored as 32 bits.
enum class LedgerKind : std::int32_t {
    Income = 0,
    RecurringIncome = 1,
    Expense = 2,
    RecurringExpense = 3,
};

/// Stored as 32 bits; the names are the keys of the captions, so they stay as they are.
enum class LedgerCategory : std::int32_t {
    MissionReward = 0,
    Bonus = 1,
    MachineSale = 2,
    MaterialSale = 3,
    LoanTaken = 4,
    OtherIncome = 5,
    FixedUnitCosts = 6,
    OtherExpense = 7,
    SitePurchase = 8,
    MachinePurchase = 9,
    Supplies = 10,
    Fine = 11,
    TransportFee = 12,
    LoanRepayment = 13,
    LoanInterest = 14,
    LeasingFee = 15,
    MachineUpkeep = 16,
    ExtraUnitCosts = 17,
    SiteCosts = 18,
    GrantedReward = 19,
    SiteSale = 20,
};

inline constexpr int kLedgerCategoryCount = 21;

/// The enumerator's name; "Unknown" for a number outside the list.
std::string_view LedgerCategoryName(LedgerCategory category);

constexpr bool IsRecurring(LedgerKind kind) {
    return kind == LedgerKind::RecurringIncome || kind == LedgerKind::RecurringExpense;
}

constexpr bool IsIncomeSide(LedgerKind kind) {
    return kind == LedgerKind::Income || kind == LedgerKind::RecurringIncome;
}

} // namespace sitework
