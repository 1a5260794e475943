/// A continuous sound set up on a prefab as an ordinary source, that borrows a pooled source only while it is kept
/// audible. Each frame its owner sets clip, volume and pitch and calls `Refresh`; a sound that nobody refreshes for
/// `holdTime` seconds gives its source back by itself.
#pragma once

#include "engine_api/audio/audio_mixer.h"
#include "engine_api/audio/audio_source.h"
#include "foundation/core/managed_behaviour.h"

#include <memory>

namespace sitework {

class AudioSourceHandle final : public ManagedBehaviour {
public:
    const std::shared_ptr<AudioClip>& GetClip() const { return clip; }
    float GetVolume() const { return settings.volume; }
    float GetPitch() const { return settings.pitch; }
    float GetDoppler() const { return settings.dopplerLevel; }
    bool GetLoop() const { return settings.loop; }

    /// A different clip on a held source jumps to a random place in it, so that handles with one clip are not in
    /// phase; the same clip changes nothing.
    void SetClip(std::shared_ptr<AudioClip> value);
    /// Volume and pitch reach a held source at once, an idle handle's next source when it is borrowed.
    void SetVolume(float volume);
    void SetPitch(float pitch);
    /// These reach the source whenever there is one.
    void SetDoppler(float level);
    void SetLoop(bool loop);

    /// Keeps the sound alive for another `holdTime`; borrows and starts a source when there is none. A volume of
    /// 0.01 or less refreshes nothing. (Not `Update`, which is the engine's own per-frame message.)
    void Refresh();
    /// Gives the source back at once.
    void Release();

    bool IsHeld() const { return isHeld; }
    const Ref<AudioSource>& Source() const { return source; }

    /// Takes over the settings of the template source on this object, and removes it.
    void Init() override;

    /// Seconds that a borrowed source stays after the last audible `Refresh`.
    float holdTime = 0.2f;

    static void DescribeFields(FieldTable<AudioSourceHandle>& fields);

private:
    void OnManagedUpdate() override;
    void CreateSource();
    void JumpToRandomSample();

    Ref<AudioSource> source;
    bool isHeld = false;
    std::shared_ptr<AudioClip> clip;
    /// Volume, pitch, Doppler level, loop, distances, spatial blend, reverb mix, roll-off and output group.
    AudioSourceSettings settings;
    /// Scaled game time of the last audible `Refresh`.
    float lastUseTime = 0;
};

} // namespace sitework
