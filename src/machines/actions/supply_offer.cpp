// Selling the player what a machine runs on: a tank filled for money, after a question that names the amount and the
// price.
#include "machines/actions/supply_offer.h"

#include "career/finance/economy_manager.h"
#include "career/finance/money_rounding.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "machines/parts/fill_container.h"
#include "services/analytics/analytics_events.h"
#include "texts/common.h"
#include "texts/digging.h"
#include "texts/machines.h"
#include "ui/popups/popup_manager.h"

#include <fmt/format.h>

#include <cmath>

namespace sitework {

namespace {

constexpr std::int32_t kFuelMaterial = FillContainer::kTankMaterial;
/// What the supplier's silo gives and the tipper carries.
constexpr std::int32_t kGravelMaterial = 4;

} // namespace

std::string SupplyOffer::MaterialName(std::int32_t material) {
    switch (material) {
    case kGravelMaterial: return Localization::GetText(text::kMaterialGravel);
    case kRefillMaterial: return Localization::GetText(text::kMaterialBinder);
    case kFuelMaterial: return Localization::GetText(text::kMaterialFuel);
    default: return Localization::GetText(text::kMaterialLoose);
    }
}

std::string SupplyOffer::AmountText(float units) {
    const double tenths = std::round(static_cast<double>(units) * 10.0) / 10.0;
    return tenths == std::floor(tenths) ? fmt::format("{:.0f}", tenths) : fmt::format("{:.1f}", tenths);
}

std::string SupplyOffer::MoneyText(std::int32_t value) {
    return ValueTextFormatter::FormatMoney(value);
}

std::optional<SupplyQuote> SupplyOffer::QuoteRefuel(const FillContainer& tank) {
    if (tank.GetFillLevel() > kFullFuel) {
        return std::nullopt;
    }
    const float missing = (1.0f - tank.GetFillLevel()) * tank.GetCapacity();
    return SupplyQuote{missing, RoundMoney(EconomyManager::GetMaterialValue(kFuelMaterial, missing))};
}

void SupplyOffer::OfferRefuel(Ref<FillContainer> tank, Action after) {
    if (!tank) {
        return;
    }
    const std::optional<SupplyQuote> quote = QuoteRefuel(*tank);
    if (!quote) {
        return;
    }
    Offer(quote->amount, kFuelMaterial, quote->price, [tank, after = std::move(after)] {
        if (tank) {
            tank->SetFillLevel(1.0f);
        }
        if (after) {
            after();
        }
    });
}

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
    auto buy = [price, fill = std::move(fill)] {
        GameState* books = SaveSlotManager::TryGetCurrentGameState();
        if (!books) {
            return;
        }
        books->AddMoney(-price, LedgerKind::Expense, LedgerCategory::Supplies);
        AnalyticsEvents::MoneySpent(static_cast<float>(price));
        fill();
    };
    PopupManager::ShowConfirm(
        Localization::GetText(text::kRefillTitle),
        Localization::Format(text::kRefillText, AmountText(amount), MaterialName(material), MoneyText(price)),
        std::move(buy), {}, Localization::GetText(text::kConfirm), Localization::GetText(text::kCancel));
}

} // namespace sitework
