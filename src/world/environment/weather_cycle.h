/// The weather over the days: presets that start after a random clear pause, run their course and end, and their
/// restore from the save; the wind, fog, rain and cloud channels follow the running preset.
#pragma once

#include "world/weather/accumulating_weather_channel.h"
#include "world/weather/blend_weather_channel.h"
#include "world/weather/noise_weather_channel.h"
#include "world/weather/weather_preset.h"
#include "world/weather/wind_system.h"

#include <cstdint>
#include <vector>

namespace sitework {

class Object;
template <class T>
class FieldTable;

class WeatherCycle {
public:
    static void DescribeFields(FieldTable<WeatherCycle>& fields);

    /// Every channel without a preset, and a clear pause drawn. Pauses count in days at the normal day speed.
    void Reset(float normalDaySpeed);
    /// A frame of environment time: the running preset goes on and ends, or the pause runs down and a random
    /// preset starts; then the channels follow.
    void Advance(float dt, float daySpeed, float normalDaySpeed, float elapsedDays);
    /// From the save; an index that names no preset is logged against the owner and clears the sky. A preset
    /// restored part way through its course finds the ground as wet as its rain had made it by then.
    void Restore(std::int32_t index, float blend, float timeToNext, float daySpeed, float normalDaySpeed,
                 const Object& owner);

    std::int32_t GetIndex() const { return currentIndex; }
    float GetBlend() const;
    float GetTimeToNext() const { return timeToNext; }
    const WindSystem& Wind() const { return wind; }
    const BlendWeatherChannel& Fog() const { return fog; }
    const AccumulatingWeatherChannel& Rain() const { return rain; }
    const NoiseWeatherChannel& Clouds() const { return clouds; }

private:
    void Start(std::int32_t index, float blend);
    void End(float normalDaySpeed);
    float DrawPause(float normalDaySpeed) const;
    float WetnessAt(const WeatherPreset& preset, float blend, float daySpeed, float normalDaySpeed) const;

    std::vector<WeatherPreset> weatherPresets;
    float minWeatherPause = 600; ///< Seconds at normal day speed.
    float maxWeatherPause = 1800;

    WindSystem wind;
    BlendWeatherChannel fog;
    AccumulatingWeatherChannel rain;
    NoiseWeatherChannel clouds;
    WeatherPreset* current = nullptr;
    std::int32_t currentIndex = -1;
    float timeToNext = 0; ///< Days of environment time.
};

} // namespace sitework
