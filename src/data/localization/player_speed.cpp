// A speed as the player reads it: in km/h or in mph, as the unit option says.
#include "data/localization/player_speed.h"

#include "data/config/game_options.h"
#include "texts/traffic.h"

namespace sitework {

namespace {

/// The unit option's value for km/h; the other is mph.
constexpr std::int32_t kMetricUnits = 0;

} // namespace

PlayerSpeed PlayerSpeed::FromKmh(float kmh) {
    if (GameOptions::GetUnitSystem() == kMetricUnits) {
        return {kmh, text::kTrafficSpeedUnitKmh};
    }
    return {kmh * kMphPerKmh, text::kTrafficSpeedUnitMph};
}

TextId PlayerSpeed::Unit() {
    return FromKmh(0.0f).unit;
}

} // namespace sitework
