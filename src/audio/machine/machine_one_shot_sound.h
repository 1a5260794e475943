/// A short sound of a machine part whose clip and loudness depend on how strong the event was: the band of the
/// event's value picks the clips, curves give volume and pitch. One plays at a time.
#pragma once

#include "audio/machine/intensity_band.h"
#include "audio/machine/sound_input_aggregator.h"
#include "engine_api/coroutines/routine.h"
#include "engine_api/math/animation_curve.h"

namespace sitework {

class MachineOneShotSound final : public SoundInputAggregator {
public:
    void Trigger(float value) override;
    /// Moves the playing one-shot; without one there is nothing to move.
    void SetPosition(float x, float y, float z) override;

    /// Of the playing one-shot; 0 without one.
    float GetVolume() const;
    float GetPitch() const;
    bool IsPlaying() const;
    /// Gives the source back at once; the wait for its end then gives nothing back twice.
    void Release();
    const Ref<AudioSource>& Source() const { return source; }

    /// By ascending threshold; the first lies below any real event.
    std::vector<IntensityBand> intensityBands;
    AnimationCurve volumeCurve;
    AnimationCurve pitchCurve;
    /// The width of the random lowering of the pitch, centred on the curve.
    float pitchSpread = 0;

    static void DescribeFields(FieldTable<MachineOneShotSound>& fields);

private:
    /// The band of the value, or none when the first threshold already reaches it.
    const IntensityBand* ChooseBand(float value) const;
    Routine WaitAndRelease();

    Ref<AudioSource> source;
};

} // namespace sitework
