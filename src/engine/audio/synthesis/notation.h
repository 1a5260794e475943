/// Music written as text. Both functions throw `std::invalid_argument` on what they cannot read.
#pragma once

#include "engine/audio/synthesis/sound_recipe.h"

#include <string_view>
#include <vector>

namespace sitework::engine {

/// Hertz, from a number or from a note's name such as "A4", "F#3" or "Bb2".
float ParsePitch(std::string_view text);

struct Phrase {
    std::vector<Note> notes;
    /// Seconds, the rests at its end included.
    float length = 0;
};

/// Reads words such as "C4 E4+G4:2 - x@0.5 |", each one `step` of seconds long unless it says otherwise: a pitch, a
/// chord of two steps, a rest, a hit on `hitFrequency` at half gain, and a bar line, which takes no time.
Phrase ParsePhrase(std::string_view text, float step, float hitFrequency);

} // namespace sitework::engine
