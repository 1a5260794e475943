// The rain, and the wetness that it leaves: `level` rises while it rains and the ground dries at `decayRate` per second
// after, always within 0..1.
#include "world/weather/accumulating_weather_channel.h"

#include "engine_api/math/mathf.h"
#include "world/weather/weather_preset.h"

namespace sitework {

void AccumulatingWeatherChannel::Evaluate(float frameTime, float /*time*/) {
    value = preset ? preset->GetValue4() : 0;
    level = Mathf::Clamp01(level + value * gainRate * frameTime - decayRate * frameTime);
}

} // namespace sitework
