// Echo and reverb.
#include "engine/audio/synthesis/room_effects.h"

#include <array>

namespace sitework::engine {
namespace {

/// Seconds; no two have a common measure, so that their repeats never line up into a tone.
constexpr std::array kReflectionDelays{0.0253f, 0.0269f, 0.0290f, 0.0307f, 0.0322f, 0.0338f, 0.0353f, 0.0367f};
constexpr std::array kDiffusionDelays{0.0126f, 0.0100f, 0.0077f, 0.0051f};
constexpr float kChannelOffset = 0.00053f;
constexpr float kDiffusion = 0.5f;
constexpr float kReflectionGain = 0.12f;
constexpr float kEchoDamping = 0.35f;

std::size_t ToFrames(float seconds, int sampleRate) {
    return std::max<std::size_t>(1, static_cast<std::size_t>(seconds * static_cast<float>(sampleRate)));
}

/// Adds the repeats of `input`, each duller and fainter than the last.
void AddRepeats(Signal& output, const Signal& input, std::size_t delay, float feedback, float damping, float gain) {
    // Keeps a dying tail out of the denormal numbers, which are very slow.
    constexpr float kFloor = 1e-20f;
    Signal line(delay);
    float dulled = 0;
    for (std::size_t frame = 0; frame < input.size(); ++frame) {
        float& delayed = line[frame % delay];
        dulled = delayed + (dulled - delayed) * damping;
        output[frame] += dulled * gain;
        delayed = input[frame] + dulled * feedback + kFloor;
    }
}

/// Smears every sample over time without colouring the sound.
void Diffuse(Signal& signal, std::size_t delay) {
    Signal line(delay);
    for (std::size_t frame = 0; frame < signal.size(); ++frame) {
        float& delayed = line[frame % delay];
        const float fed = signal[frame] + delayed * kDiffusion;
        signal[frame] = delayed - fed * kDiffusion;
        delayed = fed;
    }
}

} // namespace

void AddEcho(Signal& output, const Signal& input, const EchoSettings& echo, int sampleRate) {
    AddRepeats(output, input, ToFrames(echo.delay, sampleRate), echo.feedback, kEchoDamping, echo.mix);
}

void AddReverb(Signal& output, const Signal& input, const ReverbSettings& reverb, int sampleRate, int channel) {
    const float offset = kChannelOffset * static_cast<float>(channel);
    Signal wet(input.size());
    for (const float delay : kReflectionDelays) {
        AddRepeats(wet, input, ToFrames(delay + offset, sampleRate), DecayFactor(reverb.decay, delay), reverb.damping,
                   kReflectionGain * reverb.mix);
    }
    for (const float delay : kDiffusionDelays) {
        Diffuse(wet, ToFrames(delay + offset, sampleRate));
    }
    std::ranges::transform(output, wet, output.begin(), std::plus{});
}

float EchoTail(const EchoSettings& echo) {
    const float repeats = echo.feedback > 0 ? std::log(0.001f) / std::log(echo.feedback) : 0;
    return echo.delay * (1 + repeats);
}

} // namespace sitework::engine
