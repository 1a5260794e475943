// Lends the device's few voices to the sounds that are heard, and keeps their clips' samples on the device.
#include "engine/audio/voice_pool.h"

#include "engine_api/audio/audio_clip.h"
#include "engine_api/system/log.h"

#include <algorithm>
#include <utility>

namespace sitework::engine {

// Hands out device voices by index and caches one device buffer per clip. Start lends a free
// voice, Adjust and FadeOut steer it, and Collect, meant to be called repeatedly, takes finished
// voices back and drops the buffers of clips that no longer exist. Voices are stopped before
// buffers are destroyed, here and in Collect.
VoicePool::~VoicePool() {
    for (int voice = 0; voice < AudioDevice::kVoiceCount; ++voice) {
        Free(voice);
    }
    DropUnusedBuffers(true);
}

void VoicePool::Collect() {
    for (int voice = 0; voice < AudioDevice::kVoiceCount; ++voice) {
        State& state = voices[voice].state;
        if (state == State::Fading) {
            // Freed only by the next call, which leaves the device the time between two calls to
            // bring the gain down.
            state = State::Faded;
        } else if (state == State::Faded || (state == State::RingingOut && !device.IsPlaying(voice))) {
            Free(voice);
        }
    }
    DropUnusedBuffers(false);
}

std::optional<int> VoicePool::Start(const std::shared_ptr<AudioClip>& clip, int frame, VoiceMix mix) {
    const auto free = std::ranges::find(voices, State::Free, &Voice::state);
    const auto buffer = free != voices.end() ? BufferOf(clip) : std::nullopt;
    if (!buffer) {
        return std::nullopt;
    }
    // Must happen before the mix is stored, or the next Adjust would see no difference and leave
    // the voice silent.
    if (frame > 0) {
        // Coming in mid-wave would click; the next adjustment fades it up.
        mix.gain = 0;
    }
    *free = {State::Lent, clip, mix};
    const auto voice = static_cast<int>(free - voices.begin());
    device.Start(voice, *buffer, frame, mix);
    return voice;
}

void VoicePool::Adjust(int voice, const VoiceMix& mix) {
    if (std::exchange(voices[voice].mix, mix) != mix) {
        device.Adjust(voice, mix);
    }
}

void VoicePool::FadeOut(int voice) {
    VoiceMix silent = voices[voice].mix;
    silent.gain = 0;
    Adjust(voice, silent);
    voices[voice].state = State::Fading;
}

std::optional<AudioDevice::BufferId> VoicePool::BufferOf(const std::shared_ptr<AudioClip>& clip) {
    const auto [entry, isNew] = buffers.try_emplace(clip.get(), Buffer{clip, std::nullopt});
    Buffer& buffer = entry->second;
    // Loading is tried once per entry. If it fails, the entry stays without an id and Start
    // returns nothing for that clip.
    if (isNew) {
        RunGuarded([&] { buffer.id = device.CreateBuffer(ReadWave(clip->File())); });
    }
    return buffer.id;
}

void VoicePool::Free(int voice) {
    device.Stop(voice);
    voices[voice] = {};
}

void VoicePool::DropUnusedBuffers(bool all) {
    std::erase_if(buffers, [&](const auto& entry) {
        const Buffer& buffer = entry.second;
        const bool drop = all || buffer.clip.expired();
        if (drop && buffer.id) {
            device.DestroyBuffer(*buffer.id);
        }
        return drop;
    });
}

} // namespace sitework::engine
