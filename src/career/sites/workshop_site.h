/// A workshop site, whose ownership is the profile's workshop map.
#pragma once

#include "career/sites/site_record.h"

namespace sitework {

class WorkshopSite final : public SiteRecord {
public:
    explicit WorkshopSite(std::int32_t siteNumber) : SiteRecord(siteNumber) {}

    SiteKind GetKind() const override { return SiteKind::Workshop; }

private:
    float GetLivePrice() const override;
    void SetOwned(GameState& profile, bool owned) const override;
};

} // namespace sitework
