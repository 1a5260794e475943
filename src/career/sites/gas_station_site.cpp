// A gas-station site, whose ownership is the profile's gas-station map.
#include "career/sites/gas_station_site.h"

#include "career/profile/game_state.h"
#include "career/sites/site_prices.h"

namespace sitework {

float GasStationSite::GetLivePrice() const {
    return SitePrices::Get(SiteKind::GasStation);
}

void GasStationSite::SetOwned(GameState& profile, bool owned) const {
    profile.GetData().SetGasStationOwned(GetRequiredStage(), owned);
}

} // namespace sitework
