/// Makes the engine work harder while a machine part works: the part's combined value, through two curves, becomes
/// a share of the engine's rpm span and of its load, published on the vehicle's data bus for the vehicle's sound.
#pragma once

#include "audio/machine/sound_input_aggregator.h"
#include "engine_api/math/animation_curve.h"

namespace sitework {

class IEngineSoundBus;

class EngineLoadInput final : public SoundInputAggregator {
public:
    void ApplyValue() override;

    float RpmShare() const { return rpmShare; }
    float LoadShare() const { return loadShare; }

    /// Input value to a share of the rpm span and of the load scale.
    AnimationCurve rpmCurve;
    AnimationCurve loadCurve;
    /// Per second of physics steps.
    float rpmRate = 1;
    float loadRate = 1;

    static void DescribeFields(FieldTable<EngineLoadInput>& fields);

private:
    Ref<IEngineSoundBus> FindBus() const;

    float rpmShare = 0;
    float loadShare = 0;
};

} // namespace sitework
