/// Where the site records find their prices: the economy's prices after perks.
#pragma once

#include "career/sites/site_record.h"

#include <functional>

namespace sitework {

/// The economy gives its prices here when it starts; until then the prices before perks hold. Main thread only.
class SitePrices {
public:
    using Source = std::function<float(SiteKind kind)>;

    static constexpr float kBasePrice = 25'000.0f;

    static void SetSource(Source source);
    static float Get(SiteKind kind);
};

} // namespace sitework
