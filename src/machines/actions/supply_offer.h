/// Selling the player what a machine runs on: a tank filled for money, after a question that names the amount and
/// the price. The on-site service of a perk and the company's gas station sell fuel at the same price.
#pragma once

#include "engine_api/objects/delegate.h"
#include "engine_api/objects/ref.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sitework {

class FillContainer;

struct SupplyQuote {
    float amount = 0.0f;
    std::int32_t price = 0;
};

class SupplyOffer {
public:
    /// Above this share of its maximum a tank counts as full and a refuel offers nothing.
    static constexpr float kFullFuel = 0.95f;
    /// What a refill buys for a group of tanks.
    static constexpr std::int32_t kRefillMaterial = 123;

    /// The fuel missing from the tank and what it costs; none while the tank counts as full.
    static std::optional<SupplyQuote> QuoteRefuel(const FillContainer& tank);
    /// Asks before filling the tank; `after` runs once it is filled.
    static void OfferRefuel(Ref<FillContainer> tank, Action after = {});
    /// Asks before selling `amount` cubic metres of `material` at `price`, then books the price and runs `fill`; a
    /// player short of the money is told what it takes instead.
    static void Offer(float amount, std::int32_t material, std::int32_t price, Action fill);
    /// The material as the questions name it.
    static std::string MaterialName(std::int32_t material);
    /// An amount of `material` as the questions name it, in the unit system of the options: fuel in whole litres or
    /// gallons, any other material in cubic metres or yards to a tenth. Contents are measured in cubic metres.
    static std::string AmountText(float cubicMetres, std::int32_t material);
    /// Money as the questions name it.
    static std::string MoneyText(std::int32_t value);
};

} // namespace sitework
