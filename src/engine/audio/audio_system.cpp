// Advances every playing sound by the frame clock, and lets the device, if there is one, follow the important ones.
#include "engine/audio/audio_system.h"

#include "engine/core/engine.h"
#include "engine_api/audio/audio_listener.h"
#include "engine_api/audio/audio_source.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace sitework::engine {
namespace {
// Keeps a list of sounds whose positions run on the frame clock, whether or not a voice of the
// device plays them. BeginFrame advances each sound by its last mix and removes those that ended;
// AfterLateUpdate works out new mixes and then, with a device, gives voices to the sounds that
// rank highest. A sound that loses its voice can so get another later, at the right place. Sounds
// point to their sources and write to them, so a source must stop its sounds before it is
// destroyed.
constexpr float kFaintestGain = 0.0002f;
}

AudioSystem::AudioSystem() {
    if (!Engine::Current().Settings().headless) {
        OpenDevice(AudioDevice::Kind::Speakers);
    }
}

void AudioSystem::OpenDevice(AudioDevice::Kind kind) {
    try {
        // If the pool throws, `voices` stays empty, and that is how the rest of the class knows
        // there is no device.
        voices.emplace(kind);
    } catch (const std::runtime_error& error) {
        Log::Warning("Playing without sound: {}.", error.what());
    }
}

void AudioSystem::StartClip(AudioSource& source) {
    sounds.push_back({&source, Role::Clip, source.clip, source.position});
}

void AudioSystem::StartOneShot(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale) {
    sounds.push_back({&source, Role::OneShot, std::move(clip), 0, volumeScale});
}

void AudioSystem::Stop(const AudioSource& source, Role role) {
    // Sounds removed here skip End, so the source resets its own state. A sound has a voice only
    // if AssignVoices gave it one, so `voices` is there whenever `sound.voice` is.
    std::erase_if(sounds, [&](const Sound& sound) {
        const bool stops = sound.source == &source && sound.role == role;
        if (stops && sound.voice) {
            voices->FadeOut(*sound.voice);
        }
        return stops;
    });
}

void AudioSystem::BeginFrame() {
    for (auto sound = sounds.begin(); sound != sounds.end();) {
        if (Advance(*sound, Time::UnscaledDeltaTime())) {
            ++sound;
        } else {
            End(*sound);
            sound = sounds.erase(sound);
        }
    }
}

bool AudioSystem::Advance(Sound& sound, float seconds) {
    // Without a mix there is no pitch yet, so a new sound waits at its start position instead of
    // losing its first frame.
    if (!sound.mix) {
        return true;
    }
    // At pitch 1.5, a frame of 0.02 s moves a 44100 Hz clip on by 1323 samples.
    sound.position += static_cast<double>(seconds) * sound.mix->pitch * sound.clip->Frequency();
    if (sound.mix->loop) {
        // A loop of 1000 samples that reaches 1010 goes on at 10, so the test at the end never
        // finds it finished.
        sound.position = std::fmod(sound.position, sound.clip->Samples());
    }
    if (sound.role == Role::Clip) {
        sound.source->position = sound.position;
    }
    return sound.position < sound.clip->Samples();
}

void AudioSystem::End(const Sound& sound) {
    if (sound.role == Role::Clip) {
        sound.source->playing = false;
        sound.source->position = 0;
    } else {
        --sound.source->oneShotCount;
    }
    if (sound.voice) {
        voices->RingOut(*sound.voice);
    }
}

void AudioSystem::AfterLateUpdate() {
    for (Sound& sound : sounds) {
        sound.mix = sound.spatializer.Mix(*sound.source, OffsetFromListener(*sound.source), Time::UnscaledDeltaTime());
        if (sound.role == Role::OneShot) {
            sound.mix->gain *= sound.volumeScale;
            // A one-shot shares its source's settings, and with `loop` left on it would never end.
            sound.mix->loop = false;
        }
    }
    if (voices) {
        voices->Collect();
        AssignVoices();
    }
}

std::optional<Vector3> AudioSystem::OffsetFromListener(const AudioSource& source) const {
    if (listeners.empty()) {
        return std::nullopt;
    }
    // The listener added last is the one that hears; when it is removed, the one before it takes
    // over.
    const Transform& ears = listeners.back()->GetTransform();
    return ears.InverseTransformDirection(source.GetTransform().Position() - ears.Position());
}

void AudioSystem::AssignVoices() {
    const auto isAudible = [](const Sound& sound) { return sound.mix->gain > kFaintestGain && sound.mix->pitch > 0; };
    ranking.clear();
    // The pointers hold only until `sounds` next changes, so the ranking is built anew each time.
    for (Sound& sound : sounds) {
        ranking.push_back(&sound);
    }
    std::ranges::sort(ranking, {}, [&](const Sound* sound) {
        // False sorts before true, so audible sounds come first, then lower priority numbers, then
        // louder sounds. An audible sound of priority 10 and gain 0.1 goes ahead of one of
        // priority 128 and gain 0.9. The address settles ties.
        return std::tuple(!isAudible(*sound), sound->source->settings.priority, -sound->mix->gain, sound);
    });

    for (std::size_t rank = 0; rank < ranking.size(); ++rank) {
        Sound& sound = *ranking[rank];
        const bool isHeard = rank < VoicePool::kMostHeard && isAudible(sound);
        if (isHeard && sound.voice) {
            voices->Adjust(*sound.voice, *sound.mix);
        } else if (isHeard) {
            sound.voice = voices->Start(sound.clip, static_cast<int>(sound.position), *sound.mix);
        } else if (sound.voice) {
            voices->FadeOut(*std::exchange(sound.voice, std::nullopt));
        }
    }
}

} // namespace sitework::engine
