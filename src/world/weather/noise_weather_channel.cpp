// The cloud cover: slow noise of its own, drawn towards the preset's clouds over the event's envelope.
#include "world/weather/noise_weather_channel.h"

#include "engine_api/math/mathf.h"
#include "world/weather/weather_preset.h"

namespace sitework {

void NoiseWeatherChannel::Evaluate(float /*frameTime*/, float time) {
    const float calm = Mathf::PerlinNoise(time * 20, 4.56f) * 0.4f;
    value = preset ? Mathf::Lerp(calm, preset->GetValue3(), preset->GetEnvelope()) : calm;
}

} // namespace sitework
