/// The sound card, through OpenAL. It only resamples, pans and adds: levels and positions are the engine's work.
#pragma once

#include "engine/audio/pcm_data.h"

#include <memory>
#include <span>

namespace sitework::engine {

/// How a voice sounds at this moment.
struct VoiceMix {
    float gain = 0;
    float pitch = 1;
    /// -1 left to 1 right. Stereo clips keep their own image.
    float pan = 0;
    bool loop = false;

    bool operator==(const VoiceMix&) const = default;
};

class AudioDevice {
public:
    enum class Kind {
        Speakers,
        /// Plays to nobody; `Render` fetches the mix.
        Loopback,
    };

    using BufferId = unsigned;

    static constexpr int kVoiceCount = 48;
    static constexpr int kLoopbackSampleRate = 44100;

    /// Throws `std::runtime_error` when there is no such device.
    explicit AudioDevice(Kind kind);
    ~AudioDevice();

    BufferId CreateBuffer(const PcmData& data);
    /// No voice may still play it.
    void DestroyBuffer(BufferId buffer);

    void Start(int voice, BufferId buffer, int frame, const VoiceMix& mix);
    void Adjust(int voice, const VoiceMix& mix);
    void Stop(int voice);
    bool IsPlaying(int voice) const;

    /// Mixes the next samples of a loopback device, left and right interleaved.
    void Render(std::span<float> samples);

private:
    struct Handles;
    std::unique_ptr<Handles> handles;
};

} // namespace sitework::engine
