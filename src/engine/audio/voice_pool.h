/// Lends the device's few voices to the sounds that are heard, and keeps their clips' samples on the device.
#pragma once

#include "engine/audio/audio_device.h"

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>

namespace sitework {
class AudioClip;
}

namespace sitework::engine {

class VoicePool {
public:
    /// The other voices are left to sounds that are fading or ringing out.
    static constexpr std::size_t kMostHeard = 32;

    explicit VoicePool(AudioDevice::Kind kind) : device(kind) {}
    ~VoicePool();

    AudioDevice& Device() { return device; }

    /// Takes back the voices that have fallen silent and drops the samples of clips that are gone. Once a frame.
    void Collect();

    /// None when every voice is taken or the clip cannot be read.
    std::optional<int> Start(const std::shared_ptr<AudioClip>& clip, int frame, VoiceMix mix);
    void Adjust(int voice, const VoiceMix& mix);
    /// Gives a voice back. Cutting it off would click, so it fades until the next frame.
    void FadeOut(int voice);
    /// Gives a voice back to finish its clip: the device plays a little behind the frame clock.
    void RingOut(int voice) { voices[voice].state = State::RingingOut; }

private:
    enum class State { Free, Lent, RingingOut, Fading, Faded };

    struct Voice {
        State state = State::Free;
        std::shared_ptr<AudioClip> clip;
        VoiceMix mix;
    };

    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        /// None for a clip that could not be read.
        std::optional<AudioDevice::BufferId> id;
    };

    std::optional<AudioDevice::BufferId> BufferOf(const std::shared_ptr<AudioClip>& clip);
    void Free(int voice);
    void DropUnusedBuffers(bool all);

    AudioDevice device;
    std::array<Voice, AudioDevice::kVoiceCount> voices;
    std::unordered_map<const AudioClip*, Buffer> buffers;
};

} // namespace sitework::engine
