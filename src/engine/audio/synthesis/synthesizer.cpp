// Makes the samples of a sound from its recipe.
#include "engine/audio/synthesis/synthesizer.h"

#include "engine/audio/decibels.h"
#include "engine/audio/synthesis/note_renderer.h"
#include "engine/audio/synthesis/room_effects.h"

#include <limits>
#include <numeric>

namespace sitework::engine {
namespace {

/// A sound that does not loop fades out over this share of its length, so that it never ends on a click.
constexpr float kFadeOutShare = 0.1f;

/// The tape that the layers are recorded on.
class Mixdown {
public:
    explicit Mixdown(const SoundRecipe& recipe)
        : recipe(recipe),
          frames(std::max(1, ToFrames(recipe.length))),
          channels(recipe.stereo ? 2 : 1, Channel{Signal(frames), Signal(frames)}) {}

    void Record(const SoundLayer& layer, WhiteNoise noise) {
        for (Note note : layer.notes) {
            note.start += layer.jitter.time * noise.Next();
            note.gain *= 1 + layer.jitter.gain * noise.Next();
            note.frequency *= SemitonesToRatio(layer.jitter.pitch * noise.Next());
            const float pan = std::clamp(layer.pan + layer.jitter.pan * noise.Next(), -1.0f, 1.0f);
            const Signal signal = layer.drone ? RenderDrone(layer.instrument, note, frames, recipe.sampleRate, noise)
                                              : RenderNote(layer.instrument, note, recipe.sampleRate, noise);
            for (std::size_t index = 0; index < channels.size(); ++index) {
                const float gain = layer.gain * note.gain * PanGain(pan, index);
                Add(channels[index].output, signal, ToFrames(note.start), gain);
                Add(channels[index].send, signal, ToFrames(note.start), gain * layer.send);
            }
        }
    }

    PcmData Finish() {
        for (std::size_t index = 0; index < channels.size(); ++index) {
            AddRoom(channels[index], static_cast<int>(index));
            if (recipe.loop) {
                Center(channels[index].output);
            } else {
                FadeOut(channels[index].output);
            }
        }
        return Quantize();
    }

private:
    struct Channel {
        Signal output;
        Signal send;
    };

    int ToFrames(float seconds) const {
        return static_cast<int>(std::lround(static_cast<double>(seconds) * recipe.sampleRate));
    }

    /// Equal power, so that a sound is as loud in the middle as at either side.
    float PanGain(float pan, std::size_t channel) const {
        return recipe.stereo ? std::sqrt(0.5f * (1 + (channel == 0 ? -pan : pan))) : 1.0f;
    }

    /// What runs off the end of a loop comes in again at its start.
    void Add(Signal& track, const Signal& signal, int start, float gain) const {
        int frame = recipe.loop ? (start % frames + frames) % frames : std::max(start, 0);
        for (const float sample : signal) {
            if (frame >= frames) {
                if (!recipe.loop) {
                    return;
                }
                frame = 0;
            }
            track[frame++] += sample * gain;
        }
    }

    void AddRoom(Channel& channel, int index) const {
        const float tail = (recipe.echo ? EchoTail(*recipe.echo) : 0) + (recipe.reverb ? recipe.reverb->decay : 0);
        channel.send.resize(frames + (recipe.loop ? ToFrames(tail) : 0));
        Signal room(channel.send.size());
        if (recipe.echo) {
            AddEcho(room, channel.send, *recipe.echo, recipe.sampleRate);
            std::ranges::transform(channel.send, room, channel.send.begin(), std::plus{});
        }
        if (recipe.reverb) {
            AddReverb(room, channel.send, *recipe.reverb, recipe.sampleRate, index);
        }
        Add(channel.output, room, 0, 1);
    }

    /// A loop that sits off zero would thump whenever its volume changes.
    static void Center(Signal& signal) {
        const double mean = std::accumulate(signal.begin(), signal.end(), 0.0) / static_cast<double>(signal.size());
        for (float& sample : signal) {
            sample -= static_cast<float>(mean);
        }
    }

    void FadeOut(Signal& signal) const {
        const int fade = ToFrames(recipe.length * kFadeOutShare);
        for (int fromEnd = 0; fromEnd < fade; ++fromEnd) {
            signal[frames - 1 - fromEnd] *= static_cast<float>(fromEnd) / static_cast<float>(fade);
        }
    }

    PcmData Quantize() const {
        float loudest = 0;
        for (const Channel& channel : channels) {
            for (const float sample : channel.output) {
                loudest = std::max(loudest, std::abs(sample));
            }
        }
        constexpr float kFullScale = std::numeric_limits<std::int16_t>::max();
        const float scale = loudest > 0 ? kFullScale * DecibelsToGain(recipe.peak) / loudest : 0;

        PcmData data{{recipe.sampleRate, static_cast<int>(channels.size()), frames}, {}};
        data.samples.reserve(frames * channels.size());
        for (int frame = 0; frame < frames; ++frame) {
            for (const Channel& channel : channels) {
                data.samples.push_back(static_cast<std::int16_t>(std::lround(channel.output[frame] * scale)));
            }
        }
        return data;
    }

    const SoundRecipe& recipe;
    int frames;
    std::vector<Channel> channels;
};

} // namespace

PcmData Synthesize(const SoundRecipe& recipe) {
    constexpr std::uint32_t kSeedsPerRecipe = 1000;
    Mixdown mixdown(recipe);
    // Each layer has noise of its own, so that editing one leaves the others as they were.
    std::uint32_t seed = recipe.seed * kSeedsPerRecipe;
    for (const SoundLayer& layer : recipe.layers) {
        mixdown.Record(layer, WhiteNoise(++seed));
    }
    return mixdown.Finish();
}

} // namespace sitework::engine
