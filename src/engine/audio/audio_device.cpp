// The sound card, through OpenAL.
#include "engine/audio/audio_device.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace sitework::engine {
namespace {

/// A sound this far to the side comes from one of two speakers alone.
constexpr float kFullPanAngle = std::numbers::pi_v<float> / 2;

// Closes the device when its handle goes, including when the AudioDevice constructor throws
// halfway.
struct DeviceCloser {
    void operator()(ALCdevice* device) const { alcCloseDevice(device); }
};

struct ContextCloser {
    void operator()(ALCcontext* context) const {
        // OpenAL doesn't allow a context to be destroyed while it is current, so it is released
        // first.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
};

std::vector<ALCint> ContextAttributes(AudioDevice::Kind kind) {
    // Attributes are pairs of name and value, ended by a single 0. HRTF is turned off so that
    // panning stays plain.
    std::vector<ALCint> attributes{ALC_HRTF_SOFT, ALC_FALSE};
    if (kind == AudioDevice::Kind::Loopback) {
        // A loopback device has no hardware format to fall back on, so it must be told one. Stereo
        // floats match what Render hands out.
        attributes.insert(attributes.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                             ALC_FLOAT_SOFT, ALC_FREQUENCY, AudioDevice::kLoopbackSampleRate});
    }
    attributes.push_back(0);
    return attributes;
}

} // namespace

// Members are destroyed in reverse order, so the context goes before the device it was made on.
// Keep the device first.
struct AudioDevice::Handles {
    std::unique_ptr<ALCdevice, DeviceCloser> device;
    std::unique_ptr<ALCcontext, ContextCloser> context;
    std::array<ALuint, kVoiceCount> voices{};
};

AudioDevice::AudioDevice(Kind kind) : handles(std::make_unique<Handles>()) {
    handles->device.reset(kind == Kind::Loopback ? alcLoopbackOpenDeviceSOFT(nullptr) : alcOpenDevice(nullptr));
    if (!handles->device) {
        throw std::runtime_error("no sound device could be opened");
    }
    handles->context.reset(alcCreateContext(handles->device.get(), ContextAttributes(kind).data()));
    if (!handles->context || !alcMakeContextCurrent(handles->context.get())) {
        throw std::runtime_error("the sound device refused to play");
    }
    // Distance must not change the level, because gain is worked out before it gets here;
    // positions then give direction only.
    alDistanceModel(AL_NONE);
    alGenSources(kVoiceCount, handles->voices.data());
    if (alGetError() != AL_NO_ERROR) {
        throw std::runtime_error("the sound device has too few voices");
    }
}

AudioDevice::~AudioDevice() {
    alDeleteSources(kVoiceCount, handles->voices.data());
}

AudioDevice::BufferId AudioDevice::CreateBuffer(const PcmData& data) {
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // The size is in bytes: 100 stereo frames of 16 bits are 400. OpenAL copies the samples, so
    // the data may be freed afterwards.
    alBufferData(buffer, data.format.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.samples.data(),
                 static_cast<ALsizei>(std::span(data.samples).size_bytes()), data.format.sampleRate);
    return buffer;
}

void AudioDevice::DestroyBuffer(BufferId buffer) {
    alDeleteBuffers(1, &buffer);
}

void AudioDevice::Start(int voice, BufferId buffer, int frame, const VoiceMix& mix) {
    const ALuint source = handles->voices[voice];
    // OpenAL refuses a new buffer on a source that is playing, so a busy voice needs Stop first.
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_SAMPLE_OFFSET, frame);
    // Set before playing, so the first samples already have the right level and side.
    Adjust(voice, mix);
    alSourcePlay(source);
}

void AudioDevice::Adjust(int voice, const VoiceMix& mix) {
    const ALuint source = handles->voices[voice];
    const float angle = mix.pan * kFullPanAngle;
    alSourcef(source, AL_GAIN, mix.gain);
    alSourcef(source, AL_PITCH, mix.pitch);
    // A point on the unit circle round a listener facing -z: pan 0 is (0, 0, -1), straight ahead,
    // and pan 1 is (1, 0, 0).
    alSource3f(source, AL_POSITION, std::sin(angle), 0, -std::cos(angle));
    alSourcei(source, AL_LOOPING, mix.loop ? AL_TRUE : AL_FALSE);
}

void AudioDevice::Stop(int voice) {
    alSourceStop(handles->voices[voice]);
    // Detaches the buffer, which OpenAL won't delete while a source holds it. A voice that ran out
    // by itself still holds its buffer.
    alSourcei(handles->voices[voice], AL_BUFFER, 0);
}

bool AudioDevice::IsPlaying(int voice) const {
    ALint state = AL_STOPPED;
    alGetSourcei(handles->voices[voice], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void AudioDevice::Render(std::span<float> samples) {
    // The call counts frames, not floats: 1024 floats are 512 frames.
    alcRenderSamplesSOFT(handles->device.get(), samples.data(), static_cast<ALCsizei>(samples.size() / 2));
}

} // namespace sitework::engine
