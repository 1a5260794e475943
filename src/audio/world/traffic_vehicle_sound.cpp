// The sound of a car or van of the town's traffic: its engine loop, pitched through a make-believe gearbox as its speed
// changes, sometimes a second loop, and a horn.
#include "audio/world/traffic_vehicle_sound.h"

#include "audio/core/audio_manager.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "foundation/core/xor_shift_random.h"

#include <algorithm>

namespace sitework {
namespace {

/// The speed (m/s) that one gear spans is this times its number.
constexpr float kGearSpan = 6;
// With kGearSpan, the gears reach their full ratio at 6, 12, 18, 24, 30 and 36 m/s. Above 36 m/s
// there is no higher gear and the ratio simply passes 1.
constexpr std::int32_t kTopGear = 6;
// Well below the ratio found just after a shift up, so the gearbox doesn't hunt. At 12 m/s second
// gear is at 1 and third at 12 / 18 = 0.67; third drops back only below 5.4 m/s.
constexpr float kShiftDown = 0.3f;

// One generator shared by all vehicles, seeded from the tick count at the first call, so vehicles
// take successive numbers and not the same sequence each.
XorShiftRandom& Dice() {
    static XorShiftRandom dice(Time::TickCount());
    return dice;
}

} // namespace

// Keeps the component's transform. Call this before SetActive(true), because CreateSource returns
// nothing without an owner.
void TrafficVehicleSound::SetOwner(Component& component) {
    owner = &component.GetTransform();
}

// Acts only on a change. The vehicle counts as active even if no source could be had, so another
// attempt needs SetActive(false) first. Gear and gear progress survive a silent spell.
void TrafficVehicleSound::SetActive(bool on) {
    if (on == active) {
        return;
    }
    const Ref<AudioManager> audio = AudioManager::Instance();
    if (on) {
        if (!engineSource && engineClip) {
            engineSource = CreateSource(engineClip, false);
            ownsEngineSource = static_cast<bool>(engineSource);
        }
        // Two of the ten values give the second loop, about one time in five. The draw is repeated
        // at each activation, so the same vehicle may have the loop once and lack it the next
        // time.
        if (!extraSource && extraClip && Dice().NextBelow(10) < 2) {
            extraSource = CreateSource(extraClip, false);
        }
    } else {
        // Only the loops are given back here. A horn or brake sound still playing returns to the
        // pool by itself through ReleaseWhenDone.
        if (engineSource && ownsEngineSource && audio) {
            audio->ReleasePooledSource(engineSource);
        }
        engineSource = {};
        ownsEngineSource = false;
        if (extraSource && audio) {
            audio->ReleasePooledSource(extraSource);
        }
        extraSource = {};
    }
    active = on;
}

Ref<AudioSource> TrafficVehicleSound::CreateSource(std::shared_ptr<AudioClip> clip, bool oneShot) {
    const Ref<AudioManager> audio = AudioManager::Instance();
    if (!audio || !audio->IsReady() || !owner) {
        return {};
    }
    // Has to be found out before the clip is moved into the source below, which leaves this
    // pointer empty.
    const bool isBrake = clip == brakeClip;
    // A one-shot is placed where the owner is now; a loop is tied to the owner's transform.
    const Ref<AudioSource> source =
        oneShot ? audio->GetPooledSource({}, owner->Position()) : audio->GetPooledSource(owner, Vector3::Zero());
    if (!source) {
        return {};
    }
    source->settings.outputGroup = AudioManager::GetMixerGroup(AudioMixerGroupId::Surroundings);
    source->settings.rolloffMode = AudioRolloffMode::Custom;
    source->SetCustomRolloffCurve(AudioManager::GetRolloffCurve());
    source->settings.maxDistance = audio->trafficDistance;
    source->settings.loop = !oneShot;
    source->SetClip(std::move(clip));
    // A starting level. UpdateSound overwrites it for the engine loop, while the second loop keeps
    // this volume and a pitch of 1.
    source->settings.volume = audio->trafficVolume;
    source->settings.pitch = 1;
    source->settings.dopplerLevel = oneShot ? 0.0f : 0.5f;
    source->settings.reverbZoneMix = 1;
    source->Play();
    if (oneShot) {
        // The brake has no callback: if it ended through OnHornFinished, it would clear
        // hornPlaying while a horn may still be sounding.
        if (isBrake) {
            audio->ReleaseWhenDone(source);
        } else {
            audio->ReleaseWhenDone(source, {this, &TrafficVehicleSound::OnHornFinished});
        }
    }
    return source;
}

void TrafficVehicleSound::UpdateSound(float speed, float blend) {
    if (!engineSource || !ownsEngineSource) {
        return;
    }
    // The gear starts at 1 and is lowered only from 2 up, so the divisor is never zero. At 9 m/s
    // in first gear the ratio is 1.5; with a blend of 0.5 the progress goes from 1 to 1.25 and
    // second gear follows. The next step has a ratio of 0.75 and brings the progress back to 1.
    const float ratio = speed / (static_cast<float>(gear) * kGearSpan);
    gearProgress = Mathf::Lerp(gearProgress, ratio, std::clamp(blend, 0.0f, 1.0f));
    if (gearProgress > 1 && gear < kTopGear) {
        ++gear;
    }
    // Shifting down looks at the raw ratio, shifting up at the smoothed one, so a sudden stop
    // lowers the gear without waiting for the progress to follow. If both tests pass in one step,
    // the gear ends where it began.
    if (ratio < kShiftDown && gear >= 2) {
        --gear;
    }
    const Ref<AudioManager> audio = AudioManager::Instance();
    const float level = audio ? audio->trafficVolume : 1;
    engineSource->settings.pitch = Mathf::Lerp(pitchMin, pitchMax, gearProgress);
    // With the default settings, 16.5 m/s is half of the full-volume speed and gives 0.8, before
    // the traffic level and this vehicle's factor are applied.
    engineSource->settings.volume =
        Mathf::Lerp(volumeMin, volumeMax, Mathf::InverseLerp(0, fullVolumeSpeed, speed)) * level * volumeFactor;
}

void TrafficVehicleSound::PlayRandomHorn() {
    if (!active || hornPlaying || hornClips.empty()) {
        return;
    }
    const auto& clip =
        hornClips[static_cast<std::size_t>(Dice().NextBelow(static_cast<std::int32_t>(hornClips.size())))];
    // Marked as playing only if a source was had; otherwise no callback would come to clear the
    // flag, and the vehicle would never sound its horn again.
    if (clip && CreateSource(clip, true)) {
        hornPlaying = true;
    }
}

void TrafficVehicleSound::PlayBrake() {
    if (active && brakeClip) {
        CreateSource(brakeClip, true);
    }
}

// Gives the borrowed loops back to the pool before the vehicle goes.
void TrafficVehicleSound::OnDestroy() {
    SetActive(false);
}

void TrafficVehicleSound::DescribeFields(FieldTable<TrafficVehicleSound>& fields) {
    fields.Add("engineClip", &TrafficVehicleSound::engineClip);
    fields.Add("hornClips", &TrafficVehicleSound::hornClips);
    fields.Add("extraClip", &TrafficVehicleSound::extraClip);
    fields.Add("brakeClip", &TrafficVehicleSound::brakeClip);
    fields.Add("pitchMin", &TrafficVehicleSound::pitchMin);
    fields.Add("pitchMax", &TrafficVehicleSound::pitchMax);
    fields.Add("volumeMin", &TrafficVehicleSound::volumeMin);
    fields.Add("volumeMax", &TrafficVehicleSound::volumeMax);
    fields.Add("fullVolumeSpeed", &TrafficVehicleSound::fullVolumeSpeed);
}
SITEWORK_COMPONENT(TrafficVehicleSound);

} // namespace sitework
