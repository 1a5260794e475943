// The weather presets over the days: the clear pause, the running preset's channels, and the restore from a save.
#include "world/environment/weather_cycle.h"

#include "engine_api/math/random.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sitework {

namespace {
/// No random change while a preset runs.
constexpr float kNoCountdown = std::numeric_limits<float>::max();
/// The game's frame, over which the wetness of a restored preset is played again.
constexpr float kFrame = 1.0f / 30.0f;
/// The most frames of a course played again: a day of play.
constexpr double kLongestReplay = 30.0 * 60 * 60 * 24;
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

void WeatherCycle::Restore(std::int32_t index, float blend, float timeToNextWeather, float daySpeed,
                           float normalDaySpeed, const Object& owner) {
    timeToNext = timeToNextWeather;
    if (index == -1) {
        return;
    }
    if (index >= 0 && index < static_cast<std::int32_t>(weatherPresets.size())) {
        Start(index, blend);
        rain.level = WetnessAt(*current, blend, daySpeed, normalDaySpeed);
        return;
    }
    Log::Error(owner, "the saved weather {} is none of the {} presets; the sky clears", index, weatherPresets.size());
    // The countdown saved beside a running preset never runs out: draw a pause of its own.
    if (timeToNext >= kNoCountdown || !std::isfinite(timeToNext)) {
        timeToNext = DrawPause(normalDaySpeed);
    }
}

float WeatherCycle::WetnessAt(const WeatherPreset& preset, float blend, float daySpeed, float normalDaySpeed) const {
    // The save keeps no wetness, and none is needed: a preset starts long after the last one dried off, so the
    // ground is what its own rain has made of it so far. Its course is played again from the start on dry ground, a
    // frame at a time as the frames played it.
    WeatherPreset course = preset;
    course.Start(0);
    const double progressPerFrame = static_cast<double>(course.rate) * kFrame * daySpeed / normalDaySpeed;
    if (!(progressPerFrame > 0) || !std::isfinite(progressPerFrame)) {
        return 0;
    }
    const double frames = std::min(std::floor(blend / progressPerFrame), kLongestReplay);
    if (!(frames > 0)) {
        return 0;
    }
    // A course longer than that starts dry a day before the blend: the rain has long since made its mark by then.
    course.Start(static_cast<float>(std::max(0.0, blend - frames * progressPerFrame)));
    AccumulatingWeatherChannel ground = rain;
    ground.level = 0;
    ground.SetPreset(&course);
    for (int frame = 0; frame < static_cast<int>(frames); ++frame) {
        course.Advance(kFrame * daySpeed / normalDaySpeed);
        ground.Evaluate(kFrame, 0);
    }
    return ground.level;
}

} // namespace sitework
