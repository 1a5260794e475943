// The clock's own runs: fast to midnight, held there and eased back under a stage's fireworks, and the ease back
// to normal speed on its own; and the end of the runs that a Leave cuts short.
#include "audio/core/audio_manager.h"
#include "career/achievements/achievement_manager.h"
#include "engine_api/time/time.h"
#include "foundation/math/math_util.h"
#include "ui/sound/ui_sound_id.h"
#include "world/environment/environment_controller.h"

#include <cmath>
#include <utility>
#include <vector>

namespace sitework {

namespace {
constexpr float kNightSkipSlowing = 0.9f;
constexpr float kMidnightEdge = 0.9999f;
constexpr float kNightSkipEaseRate = 0.59f;
constexpr float kTimeEaseRate = 0.15f;

void PlayInterfaceSound(UISoundId id) {
    if (const Ref<AudioManager> audio = AudioManager::Instance()) {
        audio->PlayUISound(id);
    }
}
} // namespace

void EnvironmentController::PlayStageCelebration(Vector3 position, float seconds) {
    if (celebration.IsRunning()) {
        return;
    }
    celebration.Start(position, seconds - 2);
    StartClockRun(NightSkipRoutine(seconds));
}

void EnvironmentController::StartClockRun(Routine run) {
    std::erase_if(clockRuns, [](const Coroutine& other) { return !other.IsRunning(); });
    clockRuns.push_back(StartCoroutine(std::move(run)));
}

void EnvironmentController::EndClockRuns() {
    if (clockRuns.empty()) {
        return;
    }
    for (const Coroutine& run : clockRuns) {
        run.Stop();
    }
    clockRuns.clear();
    // The clock is left as a finished run leaves it: at its normal speed, wrapping at midnight again, and standing
    // again if it was stopped.
    daySpeed = normalDaySpeed;
    holdTimeOfDayWrap = false;
    timeMoving = false;
}

void EnvironmentController::PlayTimeEase() {
    AchievementManager::Get().AddProgress(AchievementId::SiteSequence, 1);
    StartCoroutine(TimeEaseRoutine());
}

Routine EnvironmentController::NightSkipRoutine(float hold) {
    holdTimeOfDayWrap = true;
    PlayInterfaceSound(UISoundId::ViewEntered);
    while (timeOfDay < kNightSkipSlowing) {
        daySpeed = fastDaySpeed;
        nightWithoutLights = false;
        co_await NextFrame();
    }
    while (timeOfDay < kMidnightEdge) {
        daySpeed = Mathf::Lerp(0, fastDaySpeed, std::sin(10 * (1 - timeOfDay) * Mathf::kPi / 2));
        nightWithoutLights = false;
        co_await NextFrame();
    }
    timeOfDay = 0;
    daySpeed = 0;
    co_await Seconds(hold);
    PlayInterfaceSound(UISoundId::ViewLeft);
    co_await EaseToNormalSpeed(kNightSkipEaseRate);
    holdTimeOfDayWrap = false;
}

Routine EnvironmentController::TimeEaseRoutine() {
    PlayInterfaceSound(UISoundId::ViewEntered);
    co_await EaseToNormalSpeed(kTimeEaseRate);
}

Routine EnvironmentController::EaseToNormalSpeed(float rate) {
    float p = 0;
    while (p < 1) {
        p += Time::UnscaledDeltaTime() * rate;
        daySpeed = Mathf::Lerp(fastDaySpeed, normalDaySpeed, MathUtil::EaseInOutQuad(p, 0, 1));
        nightWithoutLights = false;
        co_await NextFrame();
    }
    daySpeed = normalDaySpeed;
}

} // namespace sitework
