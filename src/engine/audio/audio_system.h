/// Advances every playing sound by the frame clock, and lets the device, if there is one, follow the important ones.
#pragma once

#include "engine/audio/spatializer.h"
#include "engine/audio/voice_pool.h"
#include "engine/core/engine_system.h"

#include <vector>

namespace sitework {
class AudioListener;
}

namespace sitework::engine {

class AudioSystem final : public SingleSystem<AudioSystem> {
public:
    /// Opens the speakers unless the engine is headless.
    AudioSystem();

    /// Before any sound plays. When there is no such device it says so, and the game goes on in silence.
    void OpenDevice(AudioDevice::Kind kind);
    AudioDevice* Device() { return voices ? &voices->Device() : nullptr; }

    void AddListener(const AudioListener& listener) { listeners.push_back(&listener); }
    void RemoveListener(const AudioListener& listener) { std::erase(listeners, &listener); }

    // A source stops its sounds before it goes.
    void StartClip(AudioSource& source);
    void StartOneShot(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale);
    void StopClip(const AudioSource& source) { Stop(source, Role::Clip); }
    void StopOneShots(const AudioSource& source) { Stop(source, Role::OneShot); }

    void BeginFrame() override;
    void AfterLateUpdate() override;

private:
    enum class Role { Clip, OneShot };

    struct Sound {
        AudioSource* source = nullptr;
        Role role = Role::Clip;
        std::shared_ptr<AudioClip> clip;
        /// Samples.
        double position = 0;
        float volumeScale = 1;
        Spatializer spatializer;
        /// None until the end of the frame in which it started.
        std::optional<VoiceMix> mix;
        std::optional<int> voice;
    };

    void Stop(const AudioSource& source, Role role);
    /// False once the sound has ended.
    static bool Advance(Sound& sound, float seconds);
    void End(const Sound& sound);
    std::optional<Vector3> OffsetFromListener(const AudioSource& source) const;
    void AssignVoices();

    std::vector<const AudioListener*> listeners;
    std::vector<Sound> sounds;
    /// Scratch: the sounds, the most important first.
    std::vector<Sound*> ranking;
    std::optional<VoicePool> voices;
};

} // namespace sitework::engine
