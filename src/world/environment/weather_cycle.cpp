// The weather presets over the days: the clear pause, the running preset's channels, and the restore from a save.
#include "world/environment/weather_cycle.h"

#include "engine_api/math/random.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"

#include <cmath>
#include <limits>

namespace sitework {

namespace {
/// No random change while a preset runs.
constexpr float kNoCountdown = std::numeric_limits<float>::max();
} // namespace

void WeatherCycle::DescribeFields(FieldTable<WeatherCycle>& fields) {
    fields.Add("weatherPresets", &WeatherCycle::weatherPresets);
    fields.Add("minWeatherPause", &WeatherCycle::minWeatherPause);
    fields.Add("maxWeatherPause", &WeatherCycle::maxWeatherPause);
}

float WeatherCycle::DrawPause(float normalDaySpeed) const {
    return Random::Range(minWeatherPause * normalDaySpeed, maxWeatherPause * normalDaySpeed);
}

void WeatherCycle::Reset(float normalDaySpeed) {
    current = nullptr;
    currentIndex = -1;
    wind.SetPreset(nullptr);
    fog.SetPreset(nullptr);
    rain.SetPreset(nullptr);
    clouds.SetPreset(nullptr);
    timeToNext = DrawPause(normalDaySpeed);
}

void WeatherCycle::Advance(float dt, float daySpeed, float normalDaySpeed, float elapsedDays) {
    if (current) {
        current->Advance(dt * daySpeed / normalDaySpeed);
        if (current->GetProgress() >= 1) {
            End(normalDaySpeed);
        }
    } else {
        timeToNext -= dt * daySpeed;
        if (timeToNext < 0 && !weatherPresets.empty()) {
            Start(Random::Range(0, static_cast<int>(weatherPresets.size())), 0);
        }
    }
    wind.Evaluate(dt, elapsedDays);
    rain.Evaluate(dt, elapsedDays);
    fog.Evaluate(dt, elapsedDays);
    clouds.Evaluate(dt, elapsedDays);
}

float WeatherCycle::GetBlend() const {
    return currentIndex == -1 || !current ? 0 : current->GetProgress();
}

void WeatherCycle::Start(std::int32_t index, float blend) {
    current = &weatherPresets.at(static_cast<std::size_t>(index));
    currentIndex = index;
    wind.SetPreset(current);
    clouds.SetPreset(current);
    fog.SetPreset(current);
    rain.SetPreset(current);
    current->Start(blend);
    timeToNext = kNoCountdown;
    Log::Info("the weather turns: {}", current->presetName);
}

void WeatherCycle::End(float normalDaySpeed) {
    wind.SetPreset(nullptr);
    clouds.SetPreset(nullptr);
    fog.SetPreset(nullptr);
    rain.SetPreset(nullptr);
    current = nullptr;
    currentIndex = -1;
    timeToNext = DrawPause(normalDaySpeed);
}

void WeatherCycle::Restore(std::int32_t index, float blend, float timeToNextWeather, float normalDaySpeed,
                           const Object& owner) {
    timeToNext = timeToNextWeather;
    if (index == -1) {
        return;
    }
    if (index >= 0 && index < static_cast<std::int32_t>(weatherPresets.size())) {
        Start(index, blend);
        return;
    }
    Log::Error(owner, "the saved weather {} is none of the {} presets; the sky clears", index, weatherPresets.size());
    // The countdown saved beside a running preset never runs out: draw a pause of its own.
    if (timeToNext >= kNoCountdown || !std::isfinite(timeToNext)) {
        timeToNext = DrawPause(normalDaySpeed);
    }
}

} // namespace sitework
