// A workshop site, whose ownership is the profile's workshop map.
#include "career/sites/workshop_site.h"

#include "career/profile/game_state.h"
#include "career/sites/site_prices.h"

namespace sitework {

float WorkshopSite::GetLivePrice() const {
    return SitePrices::Get(SiteKind::Workshop);
}

void WorkshopSite::SetOwned(GameState& profile, bool owned) const {
    profile.GetData().SetWorkshopOwned(GetRequiredStage(), owned);
}

} // namespace sitework
