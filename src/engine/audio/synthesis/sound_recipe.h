/// What a `.sound.yaml` file describes: layers of notes, the instruments that play them, and the room they sound in.
/// Times are seconds, frequencies hertz. docs/sound.md is the guide to the file.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace sitework::engine {

enum class Waveform { Sine, Triangle, Square, Saw, Noise, Pink, Brown };

inline bool IsNoise(Waveform wave) {
    return wave == Waveform::Noise || wave == Waveform::Pink || wave == Waveform::Brown;
}

/// A positive value that moves from point to point by equal ratios, which is how the ear hears an even glide.
struct Sweep {
    struct Point {
        float time = 0;
        float value = 1;
    };

    std::vector<Point> points{Point{}};

    float At(float time) const;
};

/// One oscillator of an instrument.
struct Partial {
    /// Its frequency over the note's.
    float ratio = 1;
    float gain = 1;
    /// Time to die away; 0 lasts as long as the note.
    float decay = 0;
};

/// Loudness over a note. To die away is to fall by 60 dB.
struct Envelope {
    float attack = 0.002f;
    /// Time to die away to `sustain`; 0 stays at full level.
    float decay = 0;
    float sustain = 0;
    /// Time to die away once the note is let go.
    float release = 0.05f;
};

/// A second sine that bends the phase of the first: bells, electric pianos, clanging metal.
struct PhaseModulation {
    float ratio = 1;
    /// Radians.
    float depth = 0;
    float decay = 0;
};

/// A slow sine on pitch (depth in semitones) or on loudness (depth 0 to 1).
struct Wobble {
    float rate = 0;
    float depth = 0;
};

enum class FilterType { Low, High, Band };

struct FilterSettings {
    FilterType type = FilterType::Low;
    Sweep cutoff;
    float resonance = 0.707f;
};

struct Instrument {
    Waveform wave = Waveform::Sine;
    std::vector<Partial> partials{Partial{}};
    /// Factor on the note's frequency.
    Sweep bend;
    PhaseModulation modulation;
    Wobble vibrato;
    Wobble tremolo;
    Envelope envelope;
    /// Soft clipping ahead of the filters; 0 is clean.
    float drive = 0;
    std::vector<FilterSettings> filters;
};

struct Note {
    float start = 0;
    /// Time until it is let go.
    float hold = 0;
    float frequency = 440;
    float gain = 1;
};

/// The most by which each note strays at random: seconds, share of its gain, semitones and stereo position.
struct Jitter {
    float time = 0;
    float gain = 0;
    float pitch = 0;
    float pan = 0;
};

struct SoundLayer {
    Instrument instrument;
    std::vector<Note> notes;
    /// The layer's one note sounds all through a loop, without beginning or end.
    bool drone = false;
    Jitter jitter;
    float gain = 1;
    /// -1 left to 1 right.
    float pan = 0;
    /// Share of the layer that feeds the echo and the reverb.
    float send = 1;
};

struct EchoSettings {
    float delay = 0.25f;
    float feedback = 0.3f;
    float mix = 0.3f;
};

struct ReverbSettings {
    float decay = 1.5f;
    /// 0 bright to 1 dull.
    float damping = 0.4f;
    float mix = 0.2f;
};

struct SoundRecipe {
    float length = 1;
    int sampleRate = 44100;
    bool stereo = false;
    /// What rings past the end sounds at the start, so the end runs into the start without a seam.
    bool loop = false;
    /// The loudest sample, in decibels below full scale.
    float peak = -3;
    std::uint32_t seed = 1;
    std::vector<SoundLayer> layers;
    std::optional<EchoSettings> echo;
    std::optional<ReverbSettings> reverb;
};

} // namespace sitework::engine
