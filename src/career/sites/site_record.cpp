// One workshop or gas station that the player can buy: its price, running cost and whether it is open or owned.
#include "career/sites/site_record.h"

#include "career/profile/game_state.h"
#include "career/profile/profile_events.h"
#include "engine_api/math/mathf.h"

namespace sitework {

namespace {
// Derives every amount of a site from one live price and moves the site between locked, available
// and owned. Buy and Sell each change three things together: the profile's money, its ownership
// map and the state kept here.
constexpr float kRunningCostShare = 0.1f;
constexpr float kSaleShare = 0.5f;
} // namespace

std::int32_t SiteRecord::GetPrice() const {
    return Mathf::RoundToInt(GetLivePrice());
}

std::int32_t SiteRecord::GetRunningCost() const {
    // Works from the rounded price, not the live one: a price of 25,000 gives 2,500 here and
    // 12,500 as sale value.
    return Mathf::RoundToInt(static_cast<float>(GetPrice()) * kRunningCostShare);
}

std::int32_t SiteRecord::GetSaleValue() const {
    return Mathf::RoundToInt(static_cast<float>(GetPrice()) * kSaleShare);
}

bool SiteRecord::IsLocked(std::int32_t evoStage) {
    // For a site of stage 3 looked at in stage 2, this is true while it is still Locked and false
    // once it has been Available or Owned.
    if (evoStage < requiredStage) {
        return state == SiteState::Locked;
    }
    if (!IsOwned()) {
        // The query itself opens the site, so GetState can still say Locked until this has been
        // called.
        state = SiteState::Available;
    }
    return false;
}

void SiteRecord::Buy(GameState& profile) {
    // Read once, so the charge and the event carry the same figure.
    const std::int32_t price = GetPrice();
    profile.AddMoney(-price, LedgerKind::Expense, LedgerCategory::SitePurchase);
    SetOwned(profile, true);
    SetState(SiteState::Owned);
    ProfileEvents::Get().sitePurchased.Raise(*this, price);
}

void SiteRecord::Sell(GameState& profile) {
    const std::int32_t value = GetSaleValue();
    profile.AddMoney(value, LedgerKind::Income, LedgerCategory::SiteSale);
    SetOwned(profile, false);
    SetState(SiteState::Available);
    // Raised last, so listeners find the money paid and the ownership already given up.
    ProfileEvents::Get().siteSold.Raise(*this, value);
}

} // namespace sitework
