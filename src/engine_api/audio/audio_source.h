/// Plays a clip from its object's position. Any number may play; the most important are the ones heard.
#pragma once

#include "engine_api/audio/audio_clip.h"
#include "engine_api/audio/audio_mixer.h"
#include "engine_api/math/animation_curve.h"
#include "engine_api/objects/component.h"
#include "engine_api/resources/enum_names.h"

#include <memory>

namespace sitework {

namespace engine {
class AudioSystem;
}

enum class AudioRolloffMode {
    /// Halves with each doubling of the minimum distance, and falls no further beyond the maximum.
    Logarithmic = 0,
    /// From full at the minimum distance to silence at the maximum.
    Linear = 1,
    /// The source's curve, over distance divided by the maximum.
    Custom = 2,
};
SITEWORK_ENUM_NAMES(AudioRolloffMode, Logarithmic, Linear, Custom);

/// How a source sounds, apart from what it plays: a value, so that one source can take after another.
struct AudioSourceSettings {
    /// The fastest that a source plays: a higher pitch is played at this one.
    static constexpr float kHighestPitch = 10;

    AudioMixerGroup outputGroup;
    /// 0 to 1.
    float volume = 1;
    /// A factor on the speed of play, up to `kHighestPitch`.
    float pitch = 1;
    bool loop = false;
    /// When voices run short, the lower number is heard first, then the louder source.
    int priority = 128;
    /// 0 is flat, 1 is placed in the world.
    float spatialBlend = 0;
    /// Where a flat mono sound is: -1 left to 1 right.
    float stereoPan = 0;
    /// Degrees: at 0 a placed sound comes from one point, from 180 on from all round.
    float spread = 0;
    float dopplerLevel = 1;
    /// Not heard: the world has no reverberating zones.
    float reverbZoneMix = 1;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1;
    float maxDistance = 500;

    static void DescribeFields(FieldTable<AudioSourceSettings>& fields);
};

/// Clips advance by the frame's unscaled time, heard or not, so `IsPlaying` is the same on every machine.
class AudioSource final : public Component {
public:
    /// Read each frame: change them freely.
    AudioSourceSettings settings;
    bool playOnAwake = false;

    const std::shared_ptr<AudioClip>& Clip() const { return clip; }
    /// Another clip stops play and rewinds; the same one changes nothing.
    void SetClip(std::shared_ptr<AudioClip> value);

    const AnimationCurve& CustomRolloffCurve() const { return customRolloff; }
    void SetCustomRolloffCurve(const AnimationCurve& curve) { customRolloff = curve; }

    /// Starts at the position set while stopped; a playing clip starts over. Needs a clip and an enabled source.
    void Play();
    /// Plays a clip once, over whatever else this source plays.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
    /// Ends the clip and the one-shots, and rewinds. Disabling the source does the same.
    void Stop();
    bool IsPlaying() const { return playing || oneShotCount > 0; }

    /// The position in the clip, in seconds or in samples.
    float PlayTime() const;
    void SetPlayTime(float seconds);
    int TimeSamples() const { return static_cast<int>(position); }
    void SetTimeSamples(int sample);

    static void DescribeFields(FieldTable<AudioSource>& fields);

private:
    friend class engine::AudioSystem;

    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void StopClip();

    std::shared_ptr<AudioClip> clip;
    AnimationCurve customRolloff;
    /// Samples.
    double position = 0;
    bool playing = false;
    int oneShotCount = 0;
};

} // namespace sitework
