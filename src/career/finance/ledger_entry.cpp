// The sum booked to one category of a finance ledger.
#include "career/finance/ledger_entry.h"

#include <array>

namespace sitework {

namespace {
// Turns a ledger category into its name, and the name into the key of its caption. The category's
// numeric value is the index into the table, so the names must stay in the enumeration's order.
constexpr std::array<std::string_view, kLedgerCategoryCount> kCategoryNames{
    "MissionReward",  "Bonus",         "MachineSale",  "MaterialSale",    "LoanTaken",     "OtherIncome",
    "FixedUnitCosts", "OtherExpense",  "SitePurchase", "MachinePurchase", "Supplies",      "Fine",
    "TransportFee",   "LoanRepayment", "LoanInterest", "LeasingFee",      "MachineUpkeep", "ExtraUnitCosts",
    "SiteCosts",      "GrantedReward", "SiteSale",
};
} // namespace

std::string_view LedgerCategoryName(LedgerCategory category) {
    // A negative value becomes a huge index here, so one comparison rejects both ends of the
    // range.
    const auto index = static_cast<std::size_t>(category);
    return index < kCategoryNames.size() ? kCategoryNames[index] : "Unknown";
}

std::string LedgerEntry::GetCategoryText() const {
    // The name Fine gives the key LedgerFine; a category outside the table gives LedgerUnknown.
    return std::string(kTextKeyPrefix) + std::string(LedgerCategoryName(category));
}

} // namespace sitework
