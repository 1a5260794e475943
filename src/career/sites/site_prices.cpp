// Where the site records find their prices: the economy's prices after perks.
#include "career/sites/site_prices.h"

#include "engine_api/system/engine_static.h"

namespace sitework {

namespace {
struct PriceState {
    SitePrices::Source source;
};
EngineStatic<PriceState> state;
} // namespace

void SitePrices::SetSource(Source source) {
    state->source = std::move(source);
}

float SitePrices::Get(SiteKind kind) {
    return state->source ? state->source(kind) : kBasePrice;
}

} // namespace sitework
