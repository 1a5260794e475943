/// A gas-station site, whose ownership is the profile's gas-station map.
#pragma once

#include "career/sites/site_record.h"

namespace sitework {

class GasStationSite final : public SiteRecord {
public:
    explicit GasStationSite(std::int32_t siteNumber) : SiteRecord(siteNumber) {}

    SiteKind GetKind() const override { return SiteKind::GasStation; }

private:
    float GetLivePrice() const override;
    void SetOwned(GameState& profile, bool owned) const override;
};

} // namespace sitework
