// The base of the machine parts that turn the values and events of other parts into sound.
#include "audio/machine/sound_input_aggregator.h"

#include "audio/core/audio_manager.h"
#include "engine_api/audio/audio_source.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"

#include <cmath>

namespace sitework {
namespace {

// Sound parts come after every part whose values they hear.
constexpr std::int32_t kSoundPartOrder = 64900;

} // namespace

SoundInputAggregator::SoundInputAggregator() {
    order = kSoundPartOrder;
}

// Folds one input into the step's value by the combine mode. For the inputs 0.4, -0.7 and 0.7,
// `LargestMagnitude` ends at -0.7, `Add` at 0.4 and `Set` at 0.7.
void SoundInputAggregator::CombineInput(float value) {
    switch (combineMode) {
    case InputCombineMode::Add: pendingValue += value; break;
    case InputCombineMode::Average:
        // Just the sum and the count grow here; `OnMachineFixedUpdate` divides once, when the
        // count is final.
        pendingValue += value;
        ++inputCount;
        break;
    case InputCombineMode::LargestMagnitude:
        if (std::abs(value) > std::abs(pendingValue)) {
            pendingValue = value;
        }
        break;
    case InputCombineMode::Set:
    default: pendingValue = value; break;
    }
}

void SoundInputAggregator::SetInput(std::uint8_t /*channel*/, float value) {
    CombineInput(value);
    hasInput = true;
}

void SoundInputAggregator::Trigger(float value) {
    CombineInput(value);
    hasInput = true;
    triggered = true;
}

// Leaves `triggered` standing, so a subclass can still see the event after the step's value is
// gone.
void SoundInputAggregator::ClearInput() {
    pendingValue = 0;
    inputCount = 0;
    hasInput = false;
}

void SoundInputAggregator::OnMachineFixedUpdate() {
    MachineComponent::OnMachineFixedUpdate();
    // One input is its own mean, so dividing starts at two: 2 and 4 leave the sum 6, which becomes
    // 3.
    if (hasInput && combineMode == InputCombineMode::Average && inputCount >= 2) {
        pendingValue /= static_cast<float>(inputCount);
    }
    // Must come before the clearing. It runs in steps without input too; the value is 0 then, and
    // `hasInput` tells that from a real 0.
    ApplyValue();
    ClearInput();
}

void SoundInputAggregator::CreateSource(Ref<AudioSource>& source, std::shared_ptr<AudioClip> clip) {
    // A source already held is kept, and its settings and clip are set anew.
    if (!source) {
        source = AudioManager::Instance()->GetPooledSource(&GetTransform(), Vector3::Zero());
    }
    source->settings.outputGroup = AudioManager::GetMixerGroup(mixerGroupId);
    source->settings.rolloffMode = AudioRolloffMode::Custom;
    source->SetCustomRolloffCurve(AudioManager::GetRolloffCurve());
    source->settings.reverbZoneMix = 1;
    source->settings.maxDistance = AudioManager::kMachineSoundRange;
    source->SetClip(std::move(clip));
}

void SoundInputAggregator::ReleaseSource(Ref<AudioSource>& source) {
    if (source) {
        if (const Ref<AudioManager> manager = AudioManager::Instance()) {
            manager->ReleasePooledSource(source);
        }
        // Emptied even when no manager is left to take the source, so a second call does nothing.
        source = {};
    }
}

void SoundInputAggregator::DescribeFields(FieldTable<SoundInputAggregator>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("mixerGroupId", &SoundInputAggregator::mixerGroupId);
    fields.Add("combineMode", &SoundInputAggregator::combineMode);
}

SITEWORK_MACHINE_PART(SoundInputAggregator);

} // namespace sitework
