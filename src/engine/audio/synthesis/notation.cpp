// Music written as text.
#include "engine/audio/synthesis/notation.h"

#include "engine/audio/synthesis/signal.h"

#include <fmt/format.h>

#include <charconv>
#include <stdexcept>

namespace sitework::engine {
namespace {

// Turns text into frequencies and timed notes. ParsePhrase splits the text into words, takes gain
// and length off each, and splits what is left into the pitches of a chord, which ParsePitch reads
// as notes or plain numbers. Time is counted in steps and becomes seconds only as it is stored.
constexpr float kConcertPitch = 440;
constexpr int kConcertOctave = 4;
constexpr int kSemitonesPerOctave = 12;
/// Each letter stands at its semitone within the octave.
constexpr std::string_view kScale = "C.D.EF.G.A.B";

float ParsePositive(std::string_view text) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text, so "12abc" fails. `from_chars` also accepts "inf" and
    // "nan", which the finite check turns away.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) || value <= 0) {
        throw std::invalid_argument(fmt::format("'{}' is neither a note nor a positive number", text));
    }
    return value;
}

/// Takes a trailing "<mark><number>" off the word; without one, the number is 1.
float TakeSuffix(std::string_view& word, char mark) {
    const std::size_t position = word.find(mark);
    if (position == std::string_view::npos) {
        return 1;
    }
    const float value = ParsePositive(word.substr(position + 1));
    word = word.substr(0, position);
    return value;
}

// The words are views into `text`, which must outlive them. Runs of separators give no empty
// words.
std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> words;
    for (std::size_t start = text.find_first_not_of(separators); start != std::string_view::npos;) {
        const std::size_t end = text.find_first_of(separators, start);
        words.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(separators, end);
    }
    return words;
}

} // namespace

float ParsePitch(std::string_view text) {
    // Whatever does not begin like a note is read as a number, so "440" works and a lower-case
    // "a4" throws.
    if (text.size() < 2 || text.front() < 'A' || text.front() > 'G') {
        return ParsePositive(text);
    }
    const int accidental = text[1] == '#' ? 1 : text[1] == 'b' ? -1 : 0;
    const std::string_view octave = text.substr(accidental == 0 ? 1 : 2);
    if (octave.size() != 1 || octave.front() < '0' || octave.front() > '9') {
        throw std::invalid_argument(fmt::format("'{}' is not a note such as A4 or F#3", text));
    }
    // Counts semitones from A4. F#3 is 5 - 9 + 1 = -3 within the octave and 12 lower for the
    // octave, so -15, or about 185 Hz.
    const int inOctave = static_cast<int>(kScale.find(text.front())) - static_cast<int>(kScale.find('A')) + accidental;
    const int semitones = inOctave + (octave.front() - '0' - kConcertOctave) * kSemitonesPerOctave;
    return kConcertPitch * SemitonesToRatio(static_cast<float>(semitones));
}

Phrase ParsePhrase(std::string_view text, float step, float hitFrequency) {
    Phrase phrase;
    float steps = 0;
    for (std::string_view word : Split(text, " \n|")) {
        const float gain = TakeSuffix(word, '@');
        const float duration = TakeSuffix(word, ':');
        if (word != "-") {
            for (const std::string_view pitch : Split(word, "+")) {
                const float frequency = pitch == "x" ? hitFrequency : ParsePitch(pitch);
                // The pitches of a chord share start, length and gain. At a step of 0.25 s, "C4
                // E4+G4:2" puts both E4 and G4 at 0.25 s for 0.5 s.
                phrase.notes.push_back({steps * step, duration * step, frequency, gain});
            }
        }
        // Rests count here too, which is how they move the next note back.
        steps += duration;
    }
    phrase.length = steps * step;
    return phrase;
}

} // namespace sitework::engine
