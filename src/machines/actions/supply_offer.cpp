// Selling the player what a machine runs on: a tank filled for money, after a question that names the amount and the
// price.
#include "machines/actions/supply_offer.h"

#include "career/finance/economy_manager.h"
#include "career/finance/money_rounding.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_options.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "machines/parts/fill_container.h"
#include "services/analytics/analytics_events.h"
#include "texts/common.h"
#include "texts/digging.h"
#include "texts/machines.h"
#include "ui/popups/popup_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {

constexpr std::int32_t kFuelMaterial = FillContainer::kTankMaterial;
/// What the supplier's silo gives and the tipper carries.
constexpr std::int32_t kGravelMaterial = 4;
/// The unit option's value for metric units; the other is imperial.
constexpr std::int32_t kMetricUnits = 0;
// Factors from the metric measure to the displayed one; amounts stay in cubic metres until they
// are turned into text, and prices never pass through these.
constexpr double kLitresPerCubicMetre = 1000.0;
constexpr double kLitresPerGallon = 3.785411784;
constexpr double kCubicMetresPerCubicYard = 0.764554857984;

} // namespace

// An id without a case of its own still gets the general loose-material text, so a question can be
// worded for any material.
std::string SupplyOffer::MaterialName(std::int32_t material) {
    switch (material) {
    case kGravelMaterial: return Localization::GetText(text::kMaterialGravel);
    case kRefillMaterial: return Localization::GetText(text::kMaterialBinder);
    case kFuelMaterial: return Localization::GetText(text::kMaterialFuel);
    default: return Localization::GetText(text::kMaterialLoose);
    }
}

// Fuel goes from cubic metres to litres first, then to gallons if needed: 0.2 becomes 200 litres,
// or 52.8 gallons, shown as 53.
std::string SupplyOffer::AmountText(float cubicMetres, std::int32_t material) {
    const double volume = static_cast<double>(cubicMetres);
    const bool metric = GameOptions::GetUnitSystem() == kMetricUnits;
    if (material == kFuelMaterial) {
        // A tank's worth is hundreds of litres: whole ones, and never none for a little that is missing.
        const double litres = volume * kLitresPerCubicMetre;
        const double shown = std::max(1.0, std::round(metric ? litres : litres / kLitresPerGallon));
        return Localization::Format(metric ? text::kAmountLitres : text::kAmountGallons, fmt::format("{:.0f}", shown));
    }
    const double inUnit = metric ? volume : volume / kCubicMetresPerCubicYard;
    // To a tenth without a trailing zero; an amount below a twentieth keeps the hundredths that it has.
    double shown = std::round(inUnit * 10.0) / 10.0;
    // 2.04 rounds to 2.0 and prints as "2", while 2.37 prints as "2.4".
    std::string number = shown == std::floor(shown) ? fmt::format("{:.0f}", shown) : fmt::format("{:.1f}", shown);
    // 0.03 would round to 0 tenths and read as nothing, so it becomes "0.03"; 0.004 is raised to
    // "0.01". A true zero skips this and stays "0".
    if (shown == 0.0 && inUnit > 0.0) {
        shown = std::max(0.01, std::round(inUnit * 100.0) / 100.0);
        number = fmt::format("{:.2f}", shown);
    }
    return Localization::Format(metric ? text::kAmountCubicMetres : text::kAmountCubicYards, number);
}

std::string SupplyOffer::MoneyText(std::int32_t value) {
    return ValueTextFormatter::FormatMoney(value);
}

std::optional<SupplyQuote> SupplyOffer::QuoteRefuel(const FillContainer& tank) {
    // The comparison is strict, so a tank at exactly the limit still gets a quote.
    if (tank.GetFillLevel() > kFullFuel) {
        return std::nullopt;
    }
    // The fill level is a share of capacity: at 0.25 of a capacity of 0.4, the missing amount is
    // 0.3 cubic metres. The price is worked out for that amount and then rounded.
    const float missing = (1.0f - tank.GetFillLevel()) * tank.GetCapacity();
    return SupplyQuote{missing, RoundMoney(EconomyManager::GetMaterialValue(kFuelMaterial, missing))};
}

// With no tank, or one that counts as full, this returns without a question and `after` does not
// run.
void SupplyOffer::OfferRefuel(Ref<FillContainer> tank, Action after) {
    if (!tank) {
        return;
    }
    const std::optional<SupplyQuote> quote = QuoteRefuel(*tank);
    if (!quote) {
        return;
    }
    // The amount and price are fixed here, before the question. The callback holds its own
    // reference to the tank and tests it again, as it runs only on confirmation.
    Offer(quote->amount, kFuelMaterial, quote->price, [tank, after = std::move(after)] {
        if (tank) {
            tank->SetFillLevel(1.0f);
        }
        if (after) {
            after();
        }
    });
}

// The money check comes before the amount check, so a player who is short sees the message even
// for an empty amount. Having exactly the price is enough; without a current game state the money
// counts as 0.
void SupplyOffer::Offer(float amount, std::int32_t material, std::int32_t price, Action fill) {
    const GameState* profile = SaveSlotManager::TryGetCurrentGameState();
    const std::int32_t money = profile ? profile->GetMoney() : 0;
    if (money < price) {
        PopupManager::ShowMessage(Localization::GetText(text::kTransportFeeTitle),
                                  Localization::Format(text::kTransportFeeMissing, MoneyText(price)));
        return;
    }
    if (amount <= 0) {
        return;
    }
    // The game state is looked up again on confirmation instead of keeping the earlier pointer. If
    // there is none, nothing is booked and `fill` does not run.
    auto buy = [price, fill = std::move(fill)] {
        GameState* books = SaveSlotManager::TryGetCurrentGameState();
        if (!books) {
            return;
        }
        // The ledger takes the expense as a negative sum, the analytics event as a positive one.
        books->AddMoney(-price, LedgerKind::Expense, LedgerCategory::Supplies);
        AnalyticsEvents::MoneySpent(static_cast<float>(price));
        // Called without a test, unlike the optional `after` of a refuel, so callers must pass a
        // real action.
        fill();
    };
    // Money and contents change only inside `buy`; showing the question alters neither.
    PopupManager::ShowConfirm(
        Localization::GetText(text::kRefillTitle),
        Localization::Format(text::kRefillText, AmountText(amount, material), MaterialName(material), MoneyText(price)),
        std::move(buy), {}, Localization::GetText(text::kConfirm), Localization::GetText(text::kCancel));
}

} // namespace sitework
