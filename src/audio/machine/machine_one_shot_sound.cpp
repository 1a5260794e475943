// A short sound of a machine part whose clip and loudness depend on how strong the event was: the band of the event's
// value picks the clips, curves give volume and pitch.
#include "audio/machine/machine_one_shot_sound.h"

#include "audio/core/audio_manager.h"
#include "engine_api/audio/audio_source.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "foundation/core/xor_shift_random.h"

namespace sitework {
namespace {

// The random part of the pitch comes in steps of 1/200.
constexpr float kPitchSteps = 200;

/// One generator for every one-shot, seeded from the clock when first used.
EngineStatic<XorShiftRandom> clipChoice;

XorShiftRandom& SoundRandom() {
    return *clipChoice;
}

} // namespace

const IntensityBand* MachineOneShotSound::ChooseBand(float value) const {
    for (std::size_t band = 0; band < intensityBands.size(); ++band) {
        if (intensityBands[band].threshold >= value) {
            return band == 0 ? nullptr : &intensityBands[band - 1];
        }
    }
    return intensityBands.empty() ? nullptr : &intensityBands.back();
}

void MachineOneShotSound::Trigger(float value) {
    SoundInputAggregator::Trigger(value);
    if (source) {
        return; // one at a time
    }
    const IntensityBand* band = ChooseBand(pendingValue);
    if (!band || band->clips.empty()) {
        return;
    }
    if (!AudioManager::Instance()) {
        return; // no sources to play from
    }
    XorShiftRandom& random = SoundRandom();
    std::shared_ptr<AudioClip> clip =
        band->clips[static_cast<std::size_t>(random.NextBelow(static_cast<std::int32_t>(band->clips.size())))];
    CreateSource(source, std::move(clip));
    source->settings.loop = false;
    const auto steps = static_cast<std::int32_t>(pitchSpread * kPitchSteps);
    const float lowering = steps > 0 ? static_cast<float>(random.NextBelow(steps)) / kPitchSteps : 0;
    source->settings.pitch = pitchCurve.Evaluate(pendingValue) + lowering - pitchSpread * 0.5f;
    source->settings.volume = volumeCurve.Evaluate(pendingValue);
    source->Play();
    StartCoroutine(WaitAndRelease());
}

Routine MachineOneShotSound::WaitAndRelease() {
    while (source && source->IsPlaying()) {
        co_await NextFrame();
    }
    Release();
}

void MachineOneShotSound::SetPosition(float x, float y, float z) {
    if (source) {
        source->GetTransform().SetPosition(Vector3{x, y, z});
    }
}

float MachineOneShotSound::GetVolume() const {
    return source ? source->settings.volume : 0;
}

float MachineOneShotSound::GetPitch() const {
    return source ? source->settings.pitch : 0;
}

bool MachineOneShotSound::IsPlaying() const {
    return source && source->IsPlaying();
}

void MachineOneShotSound::Release() {
    ReleaseSource(source);
}

void IntensityBand::DescribeFields(FieldTable<IntensityBand>& fields) {
    fields.Add("clips", &IntensityBand::clips);
    fields.Add("threshold", &IntensityBand::threshold);
}

void MachineOneShotSound::DescribeFields(FieldTable<MachineOneShotSound>& fields) {
    fields.Inherit<SoundInputAggregator>();
    fields.Add("intensityBands", &MachineOneShotSound::intensityBands);
    fields.Add("volumeCurve", &MachineOneShotSound::volumeCurve);
    fields.Add("pitchCurve", &MachineOneShotSound::pitchCurve);
    fields.Add("pitchSpread", &MachineOneShotSound::pitchSpread);
}

SITEWORK_MACHINE_PART(MachineOneShotSound);

} // namespace sitework
