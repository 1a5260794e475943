// Day and night: lamps and traffic lights at every change of phase, and the window-light code of the buildings.
#include "engine_api/math/random.h"
#include "engine_api/rendering/shader.h"
#include "world/environment/environment_controller.h"
#include "world/shading/shader_ids.h"

#include <algorithm>

namespace sitework {

namespace {
/// The window-light code's factor at night.
constexpr std::int32_t kNightFactor = 29;
/// The window-light code holds at most this many factors beside the night's.
constexpr int kMaxWindowFactors = 5;
/// Before this time of day and after the evening one, windows light up.
constexpr float kWindowsOffAfter = 0.19f;
constexpr float kWindowsOnAfter = 0.77f;
} // namespace

void EnvironmentController::ApplyDayPhase() {
    const bool night = !IsDaylight(daylight);
    props.SwitchLamps(night);
    const int phase = static_cast<int>(night ? DayPhase::Night : DayPhase::Day);
    // A jump of the clock applies the phase at once; the frame's own check then finds nothing left to do.
    dayPhase = phase;
    // A copy: a listener may take itself off.
    const std::vector<DayPhaseListener> listeners = lightSources;
    for (const DayPhaseListener& listener : listeners) {
        if (listener) {
            listener(phase);
        }
    }
    if (!skipNextNightCheck && night) {
        nightWithoutLights = machineLightsOffCheck && machineLightsOffCheck();
    }
    if (!night) {
        if (nightWithoutLights && nightDrivenWithoutLights) {
            nightDrivenWithoutLights();
        }
        nightWithoutLights = false;
    }
    Shader::Globals().SetFloat(ShaderIds::nightId, night ? 1.0f : 0.0f);
    skipNextNightCheck = false;
}

void EnvironmentController::AddDayPhaseListener(DayPhaseListener listener) {
    if (std::find(lightSources.begin(), lightSources.end(), listener) == lightSources.end()) {
        lightSources.push_back(std::move(listener));
    }
}

void EnvironmentController::RemoveDayPhaseListener(const DayPhaseListener& listener) {
    std::erase(lightSources, listener);
}

void EnvironmentController::RollWindowLights() {
    windowLightCode = 1;
    if (timeOfDay < kWindowsOffAfter || timeOfDay > kWindowsOnAfter) {
        const int n = Mathf::TruncateToInt(windowLightCountCurve.Evaluate(daylight));
        const int count = std::max(1, std::min(n, kMaxWindowFactors));
        // From four factors on, the last two are one shared draw: 3 a little more often than 2.
        const std::int32_t shared = n >= 4 ? (Random::LooksGenerator().Range(0, 20) <= 10 ? 3 : 2) : 0;
        for (int i = 0; i < count; ++i) {
            const int index = 4 - i;
            windowLightCode *= n >= 4 && index <= 1 ? shared : windowLightFactors[static_cast<std::size_t>(index)];
        }
    }
    if (!IsDaylight(daylight)) {
        windowLightCode *= kNightFactor;
    }
}

} // namespace sitework
