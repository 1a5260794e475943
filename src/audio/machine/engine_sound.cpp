// A machine's engine, heard from a table of clips recorded at a few engine speeds, each under low and under high load.
#include "audio/machine/engine_sound.h"

#include "audio/core/audio_manager.h"
#include "audio/core/audio_source_handle.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"

#include <algorithm>
#include <utility>

namespace sitework {
namespace {

// The smoothing rates are per step of a 50 Hz physics clock.
constexpr float kStepsPerSecond = 50;

double Square(double value) {
    return value * value;
}

} // namespace

// The list holds the addresses of the members, so a handle made here is stored in the member
// itself. Handles that are already assigned are not initialised again. The four row handles get
// their clips later, in the updates that use them.
void EngineSound::Init() {
    ManagedBehaviour::Init();
    for (Ref<AudioSourceHandle>* handle : {&lowerLowLoad, &upperLowLoad, &lowerHighLoad, &upperHighLoad, &idle}) {
        if (!*handle) {
            *handle = &GetGameObject().AddComponent<AudioSourceHandle>();
            (*handle)->Init();
        }
    }
    SubscribeUpdate(AudioManager::Instance());
    if (idleClip) {
        idle->SetClip(idleClip);
    }
}

void EngineSound::OnManagedUpdate() {
    // Feeding the smoothed values back as targets holds the sound where it is; an rpm still below
    // minRpm is drawn up to it.
    if (selfDriven) {
        UpdateSound(smoothedRpm, throttle, smoothedLoad);
    }
    ManagedBehaviour::OnManagedUpdate();
}

// Touches no handle, so the change is first heard through the next `UpdateSound`. If that also
// asks for minRpm, idle gets full weight and the first row none.
void EngineSound::ResetRpm() {
    smoothedRpm = minRpm;
    smoothedLoad = 0;
}

void EngineSound::UpdateSound(float rpm, float throttleValue, float load) {
    const float dt = Time::FixedDeltaTime();
    targetRpm = std::clamp(rpm, minRpm, maxRpm);
    const float targetLoad = std::clamp(load, 0.0f, maxLoad);
    if (useRateLimit) {
        // With a step of 0.02 s, dt * 50 is 1: a limit of 10 then moves the rpm by at most 10 per
        // call, up or down, and in the other branch a smoothing of 1 reaches the target at once.
        const float limit = dt * rpmRateLimit * kStepsPerSecond;
        smoothedRpm += std::clamp(targetRpm - smoothedRpm, -limit, limit);
    } else {
        smoothedRpm = Mathf::Lerp(smoothedRpm, targetRpm, dt * rpmSmoothing * kStepsPerSecond);
    }
    smoothedLoad = Mathf::Lerp(smoothedLoad, targetLoad, dt * loadSmoothing * kStepsPerSecond);
    throttle = throttleValue;
    // The smoothing has already run, so `SmoothedRpm` follows the input even without a table. The
    // rest reads the first and last row and needs at least one.
    if (pairs.empty()) {
        return;
    }

    const float fraction = Mathf::InverseLerp(0, maxLoad, smoothedLoad);
    weights.loadFraction = fraction;
    const float current = smoothedRpm;
    // Exactly the first row's rpm goes to `UpdateBelow`, exactly the last row's to `UpdateInside`.
    // With a single row nothing can be inside, so `UpdateInside` can rely on two rows.
    const bool inside =
        current > static_cast<float>(pairs.front().rpm) && current <= static_cast<float>(pairs.back().rpm);
    // Outside the table the load is heard less evenly: its fraction is squared first.
    const double shaped = inside ? fraction : Square(fraction);
    // At no load low is 1 and high is 0, at full load the reverse. Half load gives 0.75 for both
    // inside the table; outside, 0.5 is first squared to 0.25, which gives low 0.9375 and high
    // 0.4375.
    const auto low = static_cast<float>(1 - Square(shaped));
    const auto high = static_cast<float>(1 - Square(shaped - 1));
    weights.lowLoad = low;
    weights.highLoad = high;
    if (inside) {
        UpdateInside(current, low, high);
    } else if (current <= static_cast<float>(pairs.front().rpm)) {
        UpdateBelow(current, low, high);
    } else {
        UpdateAbove(current, low, high);
    }
}

void EngineSound::SwapBands() {
    std::swap(lowerLowLoad, upperLowLoad);
    std::swap(lowerHighLoad, upperHighLoad);
}

void EngineSound::UpdateInside(float rpm, float low, float high) {
    int band = 0;
    while (band < static_cast<int>(pairs.size()) - 2 && !(rpm <= static_cast<float>(pairs[band + 1].rpm))) {
        ++band;
    }
    // The swap serves both directions: one band down, the handle on the old lower row becomes the
    // upper one. After a jump over several bands the `SetClip` calls below still assign the right
    // rows.
    if (band != currentBand) {
        // The handle that played the upper row goes on playing it as the lower one, without a restart.
        SwapBands();
        currentBand = band;
    }
    const RpmLoadSoundPair& lower = pairs[static_cast<std::size_t>(band)];
    const RpmLoadSoundPair& upper = pairs[static_cast<std::size_t>(band) + 1];
    lowerLowLoad->SetClip(lower.lowLoadClip);
    upperLowLoad->SetClip(upper.lowLoadClip);
    lowerHighLoad->SetClip(lower.highLoadClip);
    upperHighLoad->SetClip(upper.highLoadClip);

    // The search leaves rpm above the lower row and at most at the upper one, so the divisor is
    // positive and t runs from 1 near the lower row to 0 at the upper. Between rows 800 and 1200,
    // 900 rpm gives t = 0.75, a = 0.9375 and b = 0.4375.
    const double t = static_cast<double>(static_cast<float>(upper.rpm) - rpm) / (upper.rpm - lower.rpm);
    const double a = 1 - Square(t - 1);
    const double b = 1 - Square(t);
    weights.lower = a;
    weights.upper = b;
    lowerLowLoad->SetVolume(static_cast<float>(low * a) * masterVolume);
    upperLowLoad->SetVolume(static_cast<float>(low * b) * masterVolume);
    lowerHighLoad->SetVolume(static_cast<float>(high * a) * masterVolume);
    upperHighLoad->SetVolume(static_cast<float>(high * b) * masterVolume);

    // The high-load handles follow their low-load partners' pitch one update behind.
    const float lowerPitchBefore = lowerLowLoad->GetPitch();
    const float upperPitchBefore = upperLowLoad->GetPitch();
    // Each clip is at pitch 1 at its own row. With t = 0.75 and a range of 0.2 for both rows, the
    // lower clip plays at 1.05 and the upper at 0.85.
    lowerLowLoad->SetPitch(static_cast<float>(1 + (1 - t) * lower.pitchRange));
    upperLowLoad->SetPitch(static_cast<float>(1 - t * upper.pitchRange));
    lowerHighLoad->SetPitch(lowerPitchBefore);
    upperHighLoad->SetPitch(upperPitchBefore);

    for (const Ref<AudioSourceHandle>& handle : {lowerLowLoad, upperLowLoad, lowerHighLoad, upperHighLoad}) {
        handle->Refresh();
    }
}

void EngineSound::UpdateBelow(float rpm, float low, float high) {
    // Band -1 stands for the stretch below the table, where the first row sits on the upper
    // handles. Coming down from band 0 the swap moves it there from the lower ones, and
    // `UpdateInside` swaps it back on the way up.
    if (currentBand != -1) {
        SwapBands();
        currentBand = -1;
    }
    const RpmLoadSoundPair& first = pairs.front();
    upperLowLoad->SetClip(first.lowLoadClip);
    upperHighLoad->SetClip(first.highLoadClip);

    // Needs the first row above minRpm, or the divisor is 0. With minRpm 600 and a first row at
    // 800, 700 rpm gives t = 0.5 and a weight of 0.75 for both idle and row.
    const double t = static_cast<double>(static_cast<float>(first.rpm) - rpm) / (first.rpm - minRpm);
    const double a = 1 - Square(t - 1);
    const double b = 1 - Square(t);
    weights.lower = a;
    weights.upper = b;
    idle->SetVolume(static_cast<float>(a) * masterVolume);
    upperLowLoad->SetVolume(static_cast<float>(low * b) * masterVolume);
    upperHighLoad->SetVolume(static_cast<float>(high * b) * masterVolume);

    // Idle has no pitch range of its own and borrows the first row's.
    idle->SetPitch(static_cast<float>(1 + (1 - t) * first.pitchRange));
    upperLowLoad->SetPitch(static_cast<float>(1 - t * first.pitchRange));
    upperHighLoad->SetPitch(upperLowLoad->GetPitch());

    idle->Refresh();
    upperLowLoad->Refresh();
    upperHighLoad->Refresh();
}

// Leaves the current band as it is: coming back from the top band needs no swap, because the upper
// handles already hold the last row.
void EngineSound::UpdateAbove(float rpm, float low, float high) {
    const RpmLoadSoundPair& last = pairs.back();
    lowerLowLoad->SetClip(last.lowLoadClip);
    upperLowLoad->SetClip(last.lowLoadClip);
    lowerHighLoad->SetClip(last.highLoadClip);
    upperHighLoad->SetClip(last.highLoadClip);

    // Runs from 1 at the last row to 0 at maxRpm, so the pitch rises from 1 to 1 + pitchRange.
    // With the last row at 2000, maxRpm 2200 and a range of 0.2, 2050 rpm gives 1.05.
    const double t = static_cast<double>(maxRpm - rpm) / (maxRpm - static_cast<float>(last.rpm));
    weights.lower = 0;
    weights.upper = 1;
    upperLowLoad->SetVolume(low * masterVolume);
    upperHighLoad->SetVolume(high * masterVolume);

    const float pitchBefore = upperLowLoad->GetPitch();
    upperLowLoad->SetPitch(static_cast<float>(1 + (1 - t) * last.pitchRange));
    upperHighLoad->SetPitch(pitchBefore);

    upperLowLoad->Refresh();
    upperHighLoad->Refresh();
}

void RpmLoadSoundPair::DescribeFields(FieldTable<RpmLoadSoundPair>& fields) {
    fields.Add("rpm", &RpmLoadSoundPair::rpm);
    fields.Add("lowLoadClip", &RpmLoadSoundPair::lowLoadClip);
    fields.Add("highLoadClip", &RpmLoadSoundPair::highLoadClip);
    fields.Add("pitchRange", &RpmLoadSoundPair::pitchRange);
}

// Lists the public settings and handles; the smoothed values, the current band and the weights are
// running state and stay out.
void EngineSound::DescribeFields(FieldTable<EngineSound>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("masterVolume", &EngineSound::masterVolume);
    fields.Add("rpmSmoothing", &EngineSound::rpmSmoothing);
    fields.Add("loadSmoothing", &EngineSound::loadSmoothing);
    fields.Add("rpmRateLimit", &EngineSound::rpmRateLimit);
    fields.Add("useRateLimit", &EngineSound::useRateLimit);
    fields.Add("idleClip", &EngineSound::idleClip);
    fields.Add("pairs", &EngineSound::pairs);
    fields.Add("lowerLowLoad", &EngineSound::lowerLowLoad);
    fields.Add("upperLowLoad", &EngineSound::upperLowLoad);
    fields.Add("lowerHighLoad", &EngineSound::lowerHighLoad);
    fields.Add("upperHighLoad", &EngineSound::upperHighLoad);
    fields.Add("idle", &EngineSound::idle);
    fields.Add("minRpm", &EngineSound::minRpm);
    fields.Add("maxRpm", &EngineSound::maxRpm);
    fields.Add("maxLoad", &EngineSound::maxLoad);
    fields.Add("selfDriven", &EngineSound::selfDriven);
}

SITEWORK_COMPONENT(EngineSound);

} // namespace sitework
