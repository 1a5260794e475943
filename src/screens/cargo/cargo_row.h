/// What one row of the cargo shop shows: the cargo type, the number of pieces the player has picked, and how many
/// the company has, in the world and in the store.
#pragma once

#include <cstdint>

namespace sitework {

struct CargoDefinition;

struct CargoRow {
    /// Buying new pieces; pieces taken from the store.
    enum Mode : std::int32_t { kBuy = 0, kFromStock = 1 };

    CargoRow(const CargoDefinition& cargo, std::int32_t requiredCount, Mode rowMode);

    Mode rowMode = kBuy;
    const CargoDefinition* cargo = nullptr;
    /// Picked with the stepper; never below 0.
    std::int32_t amount = 0;
    std::int32_t requiredCount = 0;
    /// In the world and in the store, when the row was made.
    std::int32_t totalCount = 0;
    std::int32_t worldCount = 0;
    std::int32_t stockCount = 0;
};

} // namespace sitework
