/// The base of the machine parts that turn the values and events of other parts into sound. Several sound links may
/// feed one component in the same step; it combines what arrives by one rule into a single value per physics step and
/// hands that to its subclass.
#pragma once

#include "audio/core/audio_mixer_group_id.h"
#include "engine_api/objects/ref.h"
#include "engine_api/resources/enum_names.h"
#include "machines/core/machine_component.h"

#include <memory>

namespace sitework {

class AudioClip;
class AudioSource;

/// How the inputs of one step make one value.
enum class InputCombineMode : std::int32_t {
    /// The last input wins.
    Set = 0,
    Add = 1,
    /// The sum over the count, taken when the step is applied.
    Average = 2,
    /// The input farthest from zero, sign kept; equal magnitudes keep the first.
    LargestMagnitude = 3,
};
SITEWORK_ENUM_NAMES(InputCombineMode, Set, Add, Average, LargestMagnitude);

class SoundInputAggregator : public MachineComponent {
public:
    SoundInputAggregator();

    /// Turns the combined value of the step into output; called by the step after combining.
    virtual void ApplyValue() {}
    /// The world position of the current sound event.
    virtual void SetPosition(float /*x*/, float /*y*/, float /*z*/) {}
    /// One continuous input. The base ignores the channel.
    virtual void SetInput(std::uint8_t channel, float value);
    /// One discrete event.
    virtual void Trigger(float value);

    void CombineInput(float value);
    void ClearInput();

    /// Sound components work in the physics step, with its fixed length.
    void OnMachineFixedUpdate() override;

    bool HasInput() const { return hasInput; }
    bool IsTriggered() const { return triggered; }
    float PendingValue() const { return pendingValue; }

    AudioMixerGroupId mixerGroupId = AudioMixerGroupId::Machines;
    InputCombineMode combineMode = InputCombineMode::LargestMagnitude;

    static void DescribeFields(FieldTable<SoundInputAggregator>& fields);

protected:
    /// Borrows a pooled source under this part when `source` is empty, and sets it to play `clip` through this
    /// part's group with the shared roll-off, heard up to the machines' sound range (200 m). The subclass that holds
    /// the source gives it back.
    void CreateSource(Ref<AudioSource>& source, std::shared_ptr<AudioClip> clip);
    /// Gives a source that `CreateSource` borrowed back to the pool and empties `source`; nothing when it is empty.
    static void ReleaseSource(Ref<AudioSource>& source);

    bool hasInput = false;
    /// Set by `Trigger`; subclasses clear it.
    bool triggered = false;
    float pendingValue = 0;
    int inputCount = 0;
};

} // namespace sitework
