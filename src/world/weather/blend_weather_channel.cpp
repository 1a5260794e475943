// The fog: the preset's fog over the event's envelope, none between events.
#include "world/weather/blend_weather_channel.h"

#include "engine_api/math/mathf.h"
#include "world/weather/weather_preset.h"

namespace sitework {

void BlendWeatherChannel::Evaluate(float /*frameTime*/, float /*time*/) {
    value = preset ? Mathf::Lerp(0, preset->GetValue2(), preset->GetEnvelope()) : 0;
}

} // namespace sitework
