/// The cloud cover: slow noise of its own, drawn towards the preset's clouds over the event's envelope.
#pragma once

#include "world/weather/weather_channel.h"

namespace sitework {

class NoiseWeatherChannel final : public WeatherChannel {
public:
    NoiseWeatherChannel() { value = 0.7f; }

    void Evaluate(float frameTime, float time) override;
};

} // namespace sitework
