// Plays single notes on an instrument.
#include "engine/audio/synthesis/note_renderer.h"

namespace sitework::engine {
namespace {

/// Sweeps and vibrato are worked out once for this many samples.
constexpr std::size_t kControlInterval = 16;
// 80 dB below full level. A partial ends here, and decaying factors stop shrinking.
constexpr float kInaudible = 1e-4f;
constexpr float kDroneOverlapSeconds = 0.1f;

/// Rounds off the jump of a saw or square wave, which would otherwise fold back as harsh false tones.
float SmoothJump(float phase, float step) {
    // The correction climbs from 0 to 1 in the last step before the wrap and from -1 back to 0 in
    // the first step after it. Taken from a saw, it makes both sides meet at 0 instead of leaping
    // from 1 to -1. The step must stay below half a turn, or the two ranges would overlap;
    // AddPartial sees to that.
    if (phase < step) {
        const float t = phase / step;
        return 2 * t - t * t - 1;
    }
    if (phase > 1 - step) {
        const float t = (phase - 1) / step;
        return t * t + 2 * t + 1;
    }
    return 0;
}

/// `phase` and its `step` per sample are in turns.
float WaveAt(Waveform wave, float phase, float step) {
    const auto shifted = [phase](float turns) { return phase + turns < 1 ? phase + turns : phase + turns - 1; };
    switch (wave) {
    // The quarter turn makes the triangle start at 0 and rise, as the sine does.
    case Waveform::Triangle: return 1 - 4 * std::abs(shifted(0.25f) - 0.5f);
    // A square jumps up at 0 and down at half a turn, so one correction is added and the other,
    // half a turn away, is subtracted.
    case Waveform::Square: return (phase < 0.5f ? 1 : -1) + SmoothJump(phase, step) - SmoothJump(shifted(0.5f), step);
    case Waveform::Saw: return 2 * phase - 1 - SmoothJump(phase, step);
    default: return std::sin(kFullTurn * phase);
    }
}

/// Turns an instrument into sound, stage by stage, over a signal of a given length.
class NoteRenderer {
public:
    /// With a `period`, every frequency is moved to the nearest that fits it a whole number of times.
    NoteRenderer(const Instrument& instrument, int sampleRate, double period = 0)
        : instrument(instrument), interval(1.0f / static_cast<float>(sampleRate)), period(period) {}

    // The order of the stages shapes the sound. Drive follows the envelope, so loud parts of a
    // note distort more than its tail, and the filters come after it, so they also shape the
    // overtones it adds. Only noise waves draw from `noise`.
    Signal Render(const Note& note, std::size_t frames, WhiteNoise& noise) const {
        Signal signal(frames);
        if (IsNoise(instrument.wave)) {
            FillWithNoise(signal, noise);
        } else {
            for (const Partial& partial : instrument.partials) {
                AddPartial(signal, partial, note.frequency);
            }
        }
        // A drone has to hold its level to repeat without a seam, so it takes no envelope and
        // ignores `hold`.
        if (period == 0) {
            ApplyEnvelope(signal, note.hold);
        }
        ApplyDrive(signal);
        for (const FilterSettings& filter : instrument.filters) {
            ApplyFilter(signal, filter);
        }
        ApplyTremolo(signal);
        return signal;
    }

private:
    float TimeAt(std::size_t frame) const { return static_cast<float>(frame) * interval; }

    double Fitted(double frequency) const {
        // With a period of 2 s, 440.3 Hz makes 880.6 turns, which round to 881 and give 440.5 Hz.
        // At least one turn is kept, so that a very low frequency does not become 0.
        return period > 0 ? std::max(1.0, std::round(frequency * period)) / period : frequency;
    }

    float WobbleAt(const Wobble& wobble, float time) const {
        return std::sin(kFullTurn * static_cast<float>(Fitted(wobble.rate)) * time);
    }

    float PitchFactorAt(float time) const {
        // Vibrato swings evenly in frequency, so that a drone's phase comes back to where it began.
        const float swing = SemitonesToRatio(instrument.vibrato.depth) - 1;
        // A vibrato one semitone deep has a swing of about 0.06, so the factor runs from 0.94 to
        // 1.06 times the bend.
        return instrument.bend.At(time) * (1 + swing * WobbleAt(instrument.vibrato, time));
    }

    void FillWithNoise(Signal& signal, WhiteNoise& noise) const {
        // Pink is three leaky sums of white, spaced to fall 3 dB an octave; brown is one, falling 6 dB.
        float slow = 0;
        float middle = 0;
        float fast = 0;
        for (float& sample : signal) {
            const float white = noise.Next();
            // Factors below 1 let each sum forget old values; a plain sum of random numbers would
            // wander without limit.
            slow = 0.99765f * slow + 0.099f * white;
            middle = 0.963f * middle + 0.2965f * white;
            fast = 0.57f * fast + 1.0527f * white;
            switch (instrument.wave) {
            case Waveform::Pink: sample = 0.3f * (slow + middle + fast + 0.1848f * white); break;
            case Waveform::Brown: sample = 0.6f * slow; break;
            default: sample = white; break;
            }
        }
    }

    void AddPartial(Signal& signal, const Partial& partial, float noteFrequency) const {
        const PhaseModulation& modulation = instrument.modulation;
        const double frequency = Fitted(noteFrequency * partial.ratio);
        // The modulator is fitted by its own frequency and then turned back into a ratio. With a
        // period of 1 s, 100 Hz and a ratio of 1.414, it moves from 141.4 to 141 Hz, a ratio of
        // 1.41. Without a period the ratio stays as it was.
        const double modulatorRatio = Fitted(frequency * modulation.ratio) / frequency;
        const float gainFactor = DecayFactor(partial.decay, interval);
        const float depthFactor = DecayFactor(modulation.decay, interval);

        float gain = partial.gain;
        // From radians to turns, the unit of the phase it is added to.
        float depth = modulation.depth / kFullTurn;
        // Doubles, because rounding errors add up over every sample and would pull the end of a
        // long drone out of step with its start.
        double turns = 0;
        double step = 0;
        for (std::size_t frame = 0; frame < signal.size() && gain > kInaudible; ++frame) {
            if (frame % kControlInterval == 0) {
                step = frequency * PitchFactorAt(TimeAt(frame)) * interval;
            }
            double bent = turns;
            if (depth > kInaudible) {
                bent += depth * std::sin(kFullTurn * turns * modulatorRatio);
                depth *= depthFactor;
            }
            // From half a turn per sample upwards, 22050 Hz at a rate of 44100, a tone would fold
            // back as a false lower one, so it is left out. Its phase and decay run on, and it
            // comes back in place if the pitch falls again.
            const bool fitsSampleRate = step < 0.5;
            if (fitsSampleRate) {
                // `floor` also wraps a phase that modulation pushed below zero: -0.25 becomes
                // 0.75.
                const auto phase = static_cast<float>(bent - std::floor(bent));
                signal[frame] += gain * WaveAt(instrument.wave, phase, static_cast<float>(step));
            }
            turns += step;
            gain *= gainFactor;
        }
    }

    void ApplyEnvelope(Signal& signal, float hold) const {
        const Envelope& envelope = instrument.envelope;
        const float decayFactor = DecayFactor(envelope.decay, interval);
        const float releaseFactor = DecayFactor(envelope.release, interval);
        float decaying = 1;
        float released = 1;
        for (std::size_t frame = 0; frame < signal.size(); ++frame) {
            const float time = TimeAt(frame);
            float level = envelope.sustain + (1 - envelope.sustain) * decaying;
            if (time < envelope.attack) {
                // Half a cosine wave rises from 0 through 0.5 at mid-attack to 1. The decay starts
                // only afterwards, from that same 1, so there is no step between them. An attack
                // of 0 never gets here, so nothing is divided by it.
                level = 0.5f - 0.5f * std::cos(0.5f * kFullTurn * time / envelope.attack);
            } else if (decaying > kInaudible) {
                decaying *= decayFactor;
            }
            // The release scales whatever level the note has reached, so letting go during the
            // attack makes no jump.
            if (time >= hold) {
                released *= releaseFactor;
            }
            signal[frame] *= level * released;
        }
    }

    void ApplyDrive(Signal& signal) const {
        if (instrument.drive > 0) {
            // Keeps a sample of 1 at 1 while quieter ones are raised: at a drive of 2, 0.5 becomes
            // about 0.79. A drive of 0 would divide by zero, hence the test above.
            const float makeUp = 1 / std::tanh(instrument.drive);
            for (float& sample : signal) {
                sample = std::tanh(sample * instrument.drive) * makeUp;
            }
        }
    }

    void ApplyFilter(Signal& signal, const FilterSettings& settings) const {
        // A new filter for each pass, so nothing rings over from another note. Frame 0 tunes it
        // before its first sample.
        Filter filter(settings.type, settings.resonance);
        for (std::size_t frame = 0; frame < signal.size(); ++frame) {
            if (frame % kControlInterval == 0) {
                filter.Tune(settings.cutoff.At(TimeAt(frame)) * interval);
            }
            signal[frame] = filter.Process(signal[frame]);
        }
    }

    void ApplyTremolo(Signal& signal) const {
        const Wobble& tremolo = instrument.tremolo;
        if (tremolo.depth > 0) {
            for (std::size_t frame = 0; frame < signal.size(); ++frame) {
                // Only ever lowers the level: a depth of 0.4 swings between 1 and 0.6 and starts
                // at 0.8.
                signal[frame] *= 1 - tremolo.depth * 0.5f * (1 - WobbleAt(tremolo, TimeAt(frame)));
            }
        }
    }

    // Held by reference, so the instrument must outlive the renderer.
    const Instrument& instrument;
    float interval;
    double period;
};

// A note without sustain may fade before it is let go: with an attack of 0.01 s, a decay of 0.3, a
// hold of 2 and a release of 0.2, it takes 0.31 s instead of 2.2.
float SoundingTime(const Envelope& envelope, float hold) {
    const float untilReleased = hold + envelope.release;
    const bool diesAway = envelope.decay > 0 && envelope.sustain == 0;
    return diesAway ? std::min(untilReleased, envelope.attack + envelope.decay) : untilReleased;
}

} // namespace

Signal RenderNote(const Instrument& instrument, const Note& note, int sampleRate, WhiteNoise& noise) {
    const float frames = SoundingTime(instrument.envelope, note.hold) * static_cast<float>(sampleRate);
    return NoteRenderer(instrument, sampleRate).Render(note, static_cast<std::size_t>(frames), noise);
}

Signal RenderDrone(const Instrument& instrument, const Note& note, int frames, int sampleRate, WhiteNoise& noise) {
    // At 44100 Hz this is 4410 frames, but never more than half the drone, so one of 6000 frames
    // overlaps by 3000.
    const int overlap = std::min(frames / 2, static_cast<int>(kDroneOverlapSeconds * static_cast<float>(sampleRate)));
    // The drone's own length is the period, which brings every fitted tone back to its starting
    // phase at the end.
    const NoteRenderer renderer(instrument, sampleRate, static_cast<double>(frames) / sampleRate);
    Signal signal = renderer.Render(note, static_cast<std::size_t>(frames + overlap), noise);

    // What follows the end fades into the start. Tones are in step there and add by level, noise adds by power.
    const auto weight = [&](float share) { return IsNoise(instrument.wave) ? std::sqrt(share) : share; };
    for (int frame = 0; frame < overlap; ++frame) {
        const float share = static_cast<float>(frame) / static_cast<float>(overlap);
        // The first frame is wholly the one rendered just after the end, so the last frame leads
        // straight into it when the drone repeats. Halfway, tones weigh 0.5 each and noise about
        // 0.71 each, whose squares add up to 1.
        signal[frame] = signal[frame] * weight(share) + signal[frames + frame] * weight(1 - share);
    }
    signal.resize(frames);
    return signal;
}

} // namespace sitework::engine
