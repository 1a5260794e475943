// Reads a `.sound.yaml` file.
#include "engine/audio/synthesis/recipe_reader.h"

#include "engine/audio/synthesis/notation.h"
#include "engine/audio/synthesis/signal.h"
#include "engine_api/resources/field_table.h"

#include <fmt/format.h>

namespace sitework::engine {

// Turns a parsed sound document into a `SoundRecipe`, checking each number against a range on the
// way. ReadSoundRecipe settles the document-wide values first, because LayerReader needs the
// finished length, loop flag and beat to place notes. Each layer then lays its instrument keys
// over the defaults and unrolls its phrase into a flat list of notes. Keys left out keep the
// defaults declared in the recipe structs, and anything unacceptable goes to `Fail` on the node at
// fault, so that the complaint points at its place.
SITEWORK_ENUM_NAMES(Waveform, Sine, Triangle, Square, Saw, Noise, Pink, Brown);
SITEWORK_ENUM_NAMES(FilterType, Low, High, Band);

namespace {

struct Range {
    float lowest;
    float highest;
};

constexpr Range kShare{0, 1};
constexpr Range kSide{-1, 1};
constexpr Range kTime{0, 600};
// Unlike `kTime` this excludes zero: a reverb decay of 0 would make DecayFactor return 1, and the
// repeats would never fade.
constexpr Range kDuration{0.001f, 600};
constexpr Range kFactor{0, 100};
// Stays above zero because these values end up as divisors or in ratios: tempo, resonance and the
// points of a sweep.
constexpr Range kPositive{0.001f, 24000};
constexpr Range kSemitones{-48, 48};
// Below 1 so that echoes die away: EchoTail divides by the logarithm of the feedback, which is 0
// at 1. It also bounds the reverb's damping, where 1 would let nothing through.
constexpr Range kFeedback{0, 0.95f};
constexpr Range kDecibels{-60, 0};
constexpr Range kSampleRate{8000, 48000};
constexpr float kSecondsPerMinute = 60;

float Number(const ContentNode& node, Range range) {
    const float value = node.As<float>();
    // Written as a negated "inside" test so that NaN, which fails both comparisons, is refused
    // too.
    if (!(value >= range.lowest && value <= range.highest)) {
        node.Fail(fmt::format("{} is not between {} and {}", value, range.lowest, range.highest));
    }
    return value;
}

float Number(const ContentNode& map, std::string_view key, Range range, float fallback) {
    const ContentNode* entry = map.Find(key);
    return entry ? Number(*entry, range) : fallback;
}

// Ties a key to the variable it fills. `value` is a reference, so ReadNumbers writes straight into
// the settings struct.
struct NumberField {
    std::string_view key;
    float& value;
    Range range;
};

/// Reads a map of nothing but numbers, if `parent` has it, over the values that are there.
void ReadNumbers(const ContentNode& parent, std::string_view key, std::initializer_list<NumberField> fields) {
    const ContentNode* map = parent.Find(key);
    for (const ContentNode& entry : map ? map->Entries() : std::span<const ContentNode>()) {
        const auto field = std::ranges::find(fields, entry.Key(), &NumberField::key);
        // Only listed keys are accepted, so a misspelt one is an error instead of being ignored.
        // Listed keys that are missing leave their values untouched.
        if (field == fields.end()) {
            entry.Fail(fmt::format("'{}' has no '{}'", key, entry.Key()));
        }
        field->value = Number(entry, field->range);
    }
}

std::span<const ContentNode> Tuple(const ContentNode& node, std::size_t fewest, std::size_t most, const char* form) {
    const auto items = node.Items();
    if (items.size() < fewest || items.size() > most) {
        node.Fail(fmt::format("expected {}", form));
    }
    return items;
}

// Accepts a plain number, which becomes a single point at time 0 and so a constant, or a list of
// [time, value] pairs.
Sweep ReadSweep(const ContentNode& node) {
    if (!node.IsList() || node.Items().empty()) {
        return {{{0, Number(node, kPositive)}}};
    }
    // Starts from an explicitly empty list, since a default Sweep already holds one point.
    Sweep sweep{std::vector<Sweep::Point>()};
    for (const ContentNode& item : node.Items()) {
        const auto pair = Tuple(item, 2, 2, "[time, value]");
        // Each time may not be less than the one before, as Sweep::At does a binary search over
        // them. Equal times are allowed and make a jump: with [0, 1], [2, 1], [2, 3] the value is
        // 1 just before 2 seconds and 3 from then on.
        const float earliest = sweep.points.empty() ? 0 : sweep.points.back().time;
        sweep.points.push_back({Number(pair[0], {earliest, kTime.highest}), Number(pair[1], kPositive)});
    }
    return sweep;
}

Partial ReadPartial(const ContentNode& node) {
    const auto values = Tuple(node, 2, 3, "[ratio, gain] or [ratio, gain, decay]");
    return {Number(values[0], kPositive), Number(values[1], kFactor), values.size() > 2 ? Number(values[2], kTime) : 0};
}

FilterSettings ReadFilter(const ContentNode& node) {
    const auto values = Tuple(node, 2, 3, "[type, cutoff] or [type, cutoff, resonance]");
    FilterSettings filter{values[0].As<FilterType>(), ReadSweep(values[1])};
    if (values.size() > 2) {
        filter.resonance = Number(values[2], kPositive);
    }
    return filter;
}

template <class Item>
void ReadList(const ContentNode& map, std::string_view key, std::vector<Item>& items,
              Item (*read)(const ContentNode&)) {
    if (const ContentNode* list = map.Find(key)) {
        // A list replaces what was there as a whole. Without this the default partial, or those of
        // the shared instrument, would sound along with the new ones.
        items.clear();
        std::ranges::transform(list->Items(), std::back_inserter(items), read);
    }
}

/// Lays the instrument keys of `node` over `instrument`.
void ReadInstrument(const ContentNode& node, Instrument& instrument) {
    instrument.wave = node.Get("wave", instrument.wave);
    instrument.drive = Number(node, "drive", kFactor, instrument.drive);
    if (const ContentNode* bend = node.Find("bend")) {
        instrument.bend = ReadSweep(*bend);
    }
    ReadList(node, "partials", instrument.partials, &ReadPartial);
    ReadList(node, "filters", instrument.filters, &ReadFilter);

    // The names bind by position, so they must follow the order of the members in the struct. The
    // same goes for the other bindings in this file.
    auto& [attack, decay, sustain, release] = instrument.envelope;
    ReadNumbers(node, "envelope",
                {{"attack", attack, kTime},
                 {"decay", decay, kTime},
                 {"sustain", sustain, kShare},
                 {"release", release, kDuration}});
    auto& [ratio, depth, fading] = instrument.modulation;
    ReadNumbers(node, "modulation", {{"ratio", ratio, kFactor}, {"depth", depth, kFactor}, {"decay", fading, kTime}});
    ReadNumbers(node, "vibrato",
                {{"rate", instrument.vibrato.rate, kPositive}, {"depth", instrument.vibrato.depth, kSemitones}});
    ReadNumbers(node, "tremolo",
                {{"rate", instrument.tremolo.rate, kPositive}, {"depth", instrument.tremolo.depth, kShare}});
}

/// Runs a parser of the notation, and gives its complaint the place in the file.
template <class Parser>
auto Parse(const ContentNode& node, Parser parser) {
    try {
        return parser(node.Text());
    } catch (const std::invalid_argument& error) {
        // There is no return after this, so it relies on `Fail` not coming back.
        node.Fail(error.what());
    }
}

/// Reads the layers of a sound whose length and beat (in seconds) are known.
class LayerReader {
public:
    LayerReader(const SoundRecipe& recipe, float beat) : recipe(recipe), beat(beat) {}

    SoundLayer Read(const ContentNode& node) const {
        node.ExpectKeys({"instrument", "wave",  "partials",  "bend",   "modulation", "vibrato", "tremolo",
                         "envelope",   "drive", "filters",   "pitch",  "notes",      "step",    "times",
                         "start",      "hold",  "transpose", "jitter", "gain",       "pan",     "send"});
        SoundLayer layer;
        if (const ContentNode* shared = node.Find("instrument")) {
            shared->ExpectKeys(
                {"wave", "partials", "bend", "modulation", "vibrato", "tremolo", "envelope", "drive", "filters"});
            // The shared instrument goes first and the layer's own keys over it. Number maps merge
            // key by key: a shared envelope of attack 0.01 and release 0.5 under a layer's release
            // 0.2 gives attack 0.01 and release 0.2.
            ReadInstrument(*shared, layer.instrument);
        }
        ReadInstrument(node, layer.instrument);

        layer.notes = ReadNotes(node);
        // Any of these three keys gives the note a beginning or an end, so the layer is then
        // played as ordinary notes even in a loop.
        layer.drone = recipe.loop && !node.Find("notes") && !node.Find("start") && !node.Find("hold");
        layer.gain = Number(node, "gain", kFactor, layer.gain);
        layer.pan = Number(node, "pan", kSide, layer.pan);
        layer.send = Number(node, "send", kShare, layer.send);
        auto& [time, gain, pitch, pan] = layer.jitter;
        ReadNumbers(
            node, "jitter",
            {{"time", time, kTime}, {"gain", gain, kShare}, {"pitch", pitch, kSemitones}, {"pan", pan, kShare}});
        return layer;
    }

private:
    /// The notes as written; without any, one that lasts as long as the sound.
    Phrase ReadPhrase(const ContentNode& layer) const {
        const ContentNode* pitch = layer.Find("pitch");
        const float frequency = pitch ? Parse(*pitch, &ParsePitch) : Note().frequency;
        const ContentNode* notes = layer.Find("notes");
        if (!notes) {
            // The phrase is as long as the sound, so the default number of passes in ReadNotes
            // comes out as 1.
            return {{{0, recipe.length, frequency}}, recipe.length};
        }
        // The step is written in beats: at tempo 120 a beat is 0.5 seconds, and a step of 0.5
        // gives 0.25 seconds.
        const float step = beat * Number(layer, "step", kDuration, 1);
        Phrase phrase = Parse(*notes, [&](std::string_view text) { return ParsePhrase(text, step, frequency); });
        if (phrase.notes.empty()) {
            notes->Fail("there are no notes here");
        }
        return phrase;
    }

    std::vector<Note> ReadNotes(const ContentNode& layer) const {
        const Phrase phrase = ReadPhrase(layer);
        const float start = beat * Number(layer, "start", kTime, 0);
        const float transposition = SemitonesToRatio(Number(layer, "transpose", kSemitones, 0));
        // Whole passes that come nearest to filling the loop: a phrase of 3 seconds in a loop of 8
        // gives 2.67, so 3 passes. One much longer than the loop rounds to 0 and is raised to 1.
        const float timesToFill = std::max(1.0f, std::round(recipe.length / phrase.length));
        const auto times = static_cast<int>(Number(layer, "times", kPositive, recipe.loop ? timesToFill : 1));

        std::vector<Note> notes;
        for (int pass = 0; pass < times; ++pass) {
            for (Note note : phrase.notes) {
                note.start += start + static_cast<float>(pass) * phrase.length;
                // Replaces the hold of every note in the layer. Unlike `start` and `step` it is
                // not multiplied by the beat, so it is in seconds.
                note.hold = Number(layer, "hold", kTime, note.hold);
                note.frequency *= transposition;
                notes.push_back(note);
            }
        }
        return notes;
    }

    // Held by reference while the caller is still filling in the recipe, so length and loop must
    // be set before Read is called.
    const SoundRecipe& recipe;
    float beat;
};

void ReadRoom(const ContentNode& document, SoundRecipe& recipe) {
    // The presence of the key is what turns an effect on; `emplace` fills in the defaults for
    // numbers not given.
    if (document.Find("echo")) {
        auto& [delay, feedback, mix] = recipe.echo.emplace();
        ReadNumbers(document, "echo",
                    {{"delay", delay, kDuration}, {"feedback", feedback, kFeedback}, {"mix", mix, kShare}});
    }
    if (document.Find("reverb")) {
        auto& [decay, damping, mix] = recipe.reverb.emplace();
        ReadNumbers(document, "reverb",
                    {{"decay", decay, kDuration}, {"damping", damping, kFeedback}, {"mix", mix, kShare}});
    }
}

} // namespace

SoundRecipe ReadSoundRecipe(const ContentNode& document) {
    document.ExpectKeys(
        {"length", "tempo", "sampleRate", "stereo", "loop", "peak", "seed", "layers", "echo", "reverb"});
    // Without a tempo a beat lasts one second, so lengths in beats and in seconds are the same.
    const float beat = kSecondsPerMinute / Number(document, "tempo", kPositive, kSecondsPerMinute);

    SoundRecipe recipe;
    // The upper bound is divided by the beat so that the product stays within 600 seconds: at
    // tempo 120 up to 1200 beats are accepted.
    recipe.length = beat * Number(document["length"], {kDuration.lowest, kDuration.highest / beat});
    recipe.sampleRate =
        static_cast<int>(Number(document, "sampleRate", kSampleRate, static_cast<float>(recipe.sampleRate)));
    recipe.stereo = document.Get("stereo", recipe.stereo);
    recipe.loop = document.Get("loop", recipe.loop);
    recipe.peak = Number(document, "peak", kDecibels, recipe.peak);
    recipe.seed = document.Get("seed", recipe.seed);
    ReadRoom(document, recipe);

    const LayerReader reader(recipe, beat);
    // Order matters: Synthesize seeds each layer's noise by its position, so moving a layer
    // changes its random details.
    for (const ContentNode& layer : document["layers"].Items()) {
        recipe.layers.push_back(reader.Read(layer));
    }
    return recipe;
}

} // namespace sitework::engine
