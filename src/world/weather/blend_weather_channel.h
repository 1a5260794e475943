/// The fog: the preset's fog over the event's envelope, none between events.
#pragma once

#include "world/weather/weather_channel.h"

namespace sitework {

class BlendWeatherChannel final : public WeatherChannel {
public:
    void Evaluate(float frameTime, float time) override;

    float GetSquared() const { return value * value; }
};

} // namespace sitework
