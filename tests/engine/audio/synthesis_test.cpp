/*
 * Follows a sound from the text of its recipe through the reader and the synthesizer to samples,
 * and on into a wave file and back. Make does the first part for a short recipe, and Level then
 * measures one frequency in a stretch of the result, so most checks are about pitch, time and
 * loudness and not about single samples. The tests at the end read the recipes of the game's
 * content and therefore run inside the engine fixture.
 */
#include "engine/audio/synthesis/notation.h"
#include "engine/audio/synthesis/recipe_reader.h"
#include "engine/audio/synthesis/synthesizer.h"
#include "engine_api/resources/content_node.h"
#include "engine_api/resources/resources.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

#include <complex>
#include <fstream>
#include <numbers>

namespace sitework::engine {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

PcmData Make(std::string_view recipe) {
    // The name given here is the one that errors carry; the test of mistakes looks for it.
    return Synthesize(ReadSoundRecipe(ContentNode::Parse(recipe, "test.sound.yaml")));
}

/// The amplitude, 0 to 1, of one frequency between two times of a mono sound.
double Level(const PcmData& sound, double frequency, double from, double to) {
    const double rate = sound.format.sampleRate;
    std::complex<double> sum;
    // Each sample is multiplied by a pointer turning at the wanted frequency, so that frequency
    // adds up and others cancel out over whole cycles. A sine sums to half its amplitude per
    // frame, hence the factor 2 below, and taking the absolute value makes its phase irrelevant.
    for (int frame = static_cast<int>(from * rate); frame < to * rate; ++frame) {
        sum += std::polar(1.0, 2 * std::numbers::pi * frequency * frame / rate) * (sound.samples.at(frame) / 32767.0);
    }
    return 2 * std::abs(sum) / ((to - from) * rate);
}

TEST(Notation, ReadsChordsRestsLengthsAndGains) {
    // A step lasts 0.5. A4 and the rest take the first second, and the bar line takes no time. The
    // chord starts at 1 and lasts two steps, with the gain of 0.5 on Bb2. The x plays the 60
    // passed in, the bare number is a frequency, and the end is at 3.
    const Phrase phrase = ParsePhrase("A4 - | C4+Bb2:2@0.5 x 100", 0.5f, 60);
    ASSERT_EQ(phrase.notes.size(), 5u);
    EXPECT_FLOAT_EQ(phrase.length, 3);
    EXPECT_FLOAT_EQ(phrase.notes[0].frequency, 440);
    EXPECT_NEAR(phrase.notes[1].frequency, 261.63, 0.01);
    EXPECT_THAT(phrase.notes[2], testing::FieldsAre(1, 1, testing::FloatNear(116.54f, 0.01f), 0.5f));
    EXPECT_THAT(phrase.notes[3], testing::FieldsAre(2, 0.5f, 60, 1));
}

TEST(Synthesis, NotesSoundAtTheirTimePitchAndPeak) {
    const PcmData sound = Make("{tempo: 120, length: 4, peak: -6, layers: [{notes: A4 - A5}]}");
    // At tempo 120 four beats are 2 s, or 88200 frames. A peak of -6 dB is an amplitude of about
    // 0.5.
    EXPECT_EQ(sound.format.frames, 88200);
    // The notes take half a second each: A4 from 0, the rest from 0.5, A5 from 1. The measured
    // stretches keep clear of their edges.
    EXPECT_NEAR(Level(sound, 440, 0.1, 0.4), 0.5, 0.01);
    EXPECT_LT(Level(sound, 440, 0.6, 0.9), 0.001);
    EXPECT_NEAR(Level(sound, 880, 1.1, 1.4), 0.5, 0.01);
}

TEST(Synthesis, BendFilterAndEchoShapeTheSound) {
    // The factor goes from 1 to 2 within 0.2 s, so the 300 Hz have become 600 before the measuring
    // begins.
    EXPECT_GT(Level(Make("{length: 1, layers: [{pitch: 300, bend: [[0, 1], [0.2, 2]]}]}"), 600, 0.3, 0.8), 0.6);

    const PcmData dull = Make("{length: 1, layers: [{wave: Saw, pitch: 200, filters: [[Low, 400]]}]}");
    // In a plain saw the 20th harmonic, 4000 Hz, has a twentieth of the level of the first; the
    // filter has to take away far more.
    EXPECT_LT(Level(dull, 4000, 0.1, 0.6), Level(dull, 200, 0.1, 0.6) / 1000);

    const PcmData echoed = Make("{length: 1, echo: {delay: 0.5, mix: 0.5}, layers: [{pitch: 200, hold: 0.2}]}");
    // The second stretch is the first one moved by the delay of 0.5 s. The note itself is over by
    // then, so the echo is heard alone.
    EXPECT_NEAR(Level(echoed, 200, 0.55, 0.65) / Level(echoed, 200, 0.05, 0.15), 0.5, 0.01);
}

TEST(Synthesis, LoopsHaveNoSeam) {
    // None of these fits its second by itself: the pitches and swings do not end on a whole cycle,
    // noise has no cycle, and the last note runs from 0.8 to 1.3, so its end and its echoes must
    // wrap round to the start.
    for (const char* body :
         {"layers: [{pitch: 100.3, vibrato: {rate: 2.7, depth: 0.5}, tremolo: {rate: 1.3, depth: 1}}]",
          "layers: [{wave: Brown, filters: [[Low, 200]]}]",
          "layers: [{pitch: 90.2, start: 0.8, hold: 0.5}], reverb: {mix: 1}, echo: {}"}) {
        const auto samples = Make(fmt::format("{{length: 1, loop: true, {}}}", body)).samples;
        int largestStep = 0;
        for (std::size_t frame = 1; frame < samples.size(); ++frame) {
            largestStep = std::max(largestStep, std::abs(samples[frame] - samples[frame - 1]));
        }
        EXPECT_LT(largestStep, 1000) << body;
        // The step from the last sample back to the first may be no larger than the largest one
        // inside the sound.
        EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep) << body;
    }
}

TEST(Synthesis, MistakesNameTheirLine) {
    // Among these are misspelt names, a length of zero, a pan out of range, bend times that run
    // backwards and a filter without its frequency. The layer stands on the third line of the text
    // below, hence the ":3".
    for (const char* layer : {"{notes: H4}", "{notes: 'C4:0'}", "{notes: '|'}", "{wav: Saw}", "{envelope: {atack: 1}}",
                              "{pan: 2}", "{bend: [[1, 1], [0, 2]]}", "{filters: [[Low]]}"}) {
        EXPECT_THAT([&] { Make(fmt::format("length: 1\nlayers:\n  - {}", layer)); },
                    ThrowsMessage<ContentError>(HasSubstr("test.sound.yaml:3")))
            << layer;
    }
}

using SampleRecipes = test::EngineTest;

TEST_F(SampleRecipes, RepeatExactlyAndSurviveAWaveFile) {
    const test::TemporaryDirectory directory;
    const auto file = directory.Path() / "sound.wav";
    for (const char* name : {"diesel", "hydraulics", "impact"}) {
        const auto recipe = ReadSoundRecipe(
            ContentNode::ParseFile(Resources::FindFile(fmt::format("audio/{}.sound.yaml", name)).value()));
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before it is read.
        std::ofstream(file, std::ios::binary) << EncodeWave(Synthesize(recipe));
        // The recipe is synthesized a second time for this, so equality shows both that synthesis
        // repeats exactly, noise included, and that the file loses nothing.
        EXPECT_TRUE(ReadWave(file).samples == Synthesize(recipe).samples) << name;
    }
    // Reading the format alone must already notice that the samples end too early.
    resize_file(file, 1000);
    EXPECT_THAT([&] { ReadWaveFormat(file); }, ThrowsMessage<std::runtime_error>(HasSubstr("sound.wav is cut short")));
}

TEST_F(SampleRecipes, EverySoundOfTheGameIsAudible) {
    // The mixer file is looked up just to find the folder that holds the game's sounds; its
    // subfolders are searched too.
    const auto folder = Resources::FindFile("audio/game.mixer.yaml").value().parent_path();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().string().ends_with(".sound.yaml")) {
            const PcmData sound = Synthesize(ReadSoundRecipe(ContentNode::ParseFile(entry.path())));
            // About 6 percent of the full scale of 32767, enough to tell a sound from near
            // silence.
            EXPECT_GT(std::ranges::max(sound.samples), 2000) << entry.path();
        }
    }
}

} // namespace
} // namespace sitework::engine
