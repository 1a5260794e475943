// The weather: presets that start after a random clear pause, run their course and end, and their restore from the
// save.
#include "engine_api/math/random.h"
#include "engine_api/system/log.h"
#include "world/environment/environment_controller.h"

#include <limits>

namespace sitework {

namespace {
/// No random change while a preset runs.
constexpr float kNoCountdown = std::numeric_limits<float>::max();
} // namespace

float EnvironmentController::GetWeatherBlend() const {
    return currentWeatherIndex == -1 || !currentWeatherPreset ? 0 : currentWeatherPreset->GetProgress();
}

void EnvironmentController::StartWeatherPreset(std::int32_t index, float blend) {
    currentWeatherPreset = &weatherPresets.at(static_cast<std::size_t>(index));
    currentWeatherIndex = index;
    wind.SetPreset(currentWeatherPreset);
    clouds.SetPreset(currentWeatherPreset);
    fog.SetPreset(currentWeatherPreset);
    rain.SetPreset(currentWeatherPreset);
    currentWeatherPreset->Start(blend);
    timeToNextWeather = kNoCountdown;
    Log::Info("the weather turns: {}", currentWeatherPreset->presetName);
}

void EnvironmentController::EndWeatherPreset() {
    wind.SetPreset(nullptr);
    clouds.SetPreset(nullptr);
    fog.SetPreset(nullptr);
    rain.SetPreset(nullptr);
    currentWeatherPreset = nullptr;
    currentWeatherIndex = -1;
    timeToNextWeather = Random::Range(minWeatherPause * normalDaySpeed, maxWeatherPause * normalDaySpeed);
}

void EnvironmentController::StartRandomWeather() {
    if (weatherPresets.empty()) {
        return;
    }
    StartWeatherPreset(Random::Range(0, static_cast<int>(weatherPresets.size())), 0);
}

void EnvironmentController::ClearWeatherPreset() {
    currentWeatherPreset = nullptr;
    currentWeatherIndex = -1;
}

void EnvironmentController::SetWeather(std::int32_t index, float blend, float timeToNext) {
    timeToNextWeather = timeToNext;
    if (index == -1) {
        return;
    }
    if (index >= 0 && index < static_cast<std::int32_t>(weatherPresets.size())) {
        StartWeatherPreset(index, blend);
        return;
    }
    Log::Error(*this, "the saved weather {} is none of the {} presets; the sky clears", index, weatherPresets.size());
    // The countdown saved beside a running preset never runs out: draw a pause of its own.
    if (timeToNextWeather >= kNoCountdown || !std::isfinite(timeToNextWeather)) {
        timeToNextWeather = Random::Range(minWeatherPause * normalDaySpeed, maxWeatherPause * normalDaySpeed);
    }
}

} // namespace sitework
