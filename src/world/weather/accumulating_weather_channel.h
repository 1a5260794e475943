/// The rain, and the wetness that it leaves: `level` rises while it rains and the ground dries at `decayRate` per
/// second after, always within 0..1.
#pragma once

#include "world/weather/weather_channel.h"

namespace sitework {

class AccumulatingWeatherChannel final : public WeatherChannel {
public:
    void Evaluate(float frameTime, float time) override;

    float decayRate = 0.1f; ///< Per second: dry ground ten seconds after the rain.
    float gainRate = 1.0f;  ///< Per second of full rain.
    float level = 0;
};

} // namespace sitework
