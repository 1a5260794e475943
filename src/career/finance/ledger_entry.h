/// The sum booked to one category of a finance ledger.
#pragma once

#include "career/finance/ledger_category.h"

#include <string>

namespace sitework {

class LedgerEntry {
public:
    /// The caption of a category is looked up under this prefix and the category's name.
    static constexpr std::string_view kTextKeyPrefix = "Ledger";

    LedgerEntry(LedgerKind kind, LedgerCategory category, std::int32_t amount)
        : kind(kind), category(category), amount(amount) {}

    /// The kind under which the ledger lists the category, whatever kind a booking gives.
    LedgerKind GetKind() const { return kind; }
    LedgerCategory GetCategory() const { return category; }
    /// Income positive, costs negative.
    std::int32_t GetAmount() const { return amount; }
    void SetAmount(std::int32_t value) { amount = value; }

    std::string GetCategoryText() const;

    bool operator==(const LedgerEntry&) const = default;

private:
    LedgerKind kind;
    LedgerCategory category;
    std::int32_t amount;
};

} // namespace sitework
