/*
 * Checks how a preset's progress and envelope turn its curves into the values of the weather
 * channels. The tests build a preset with fixed curves, hand its address to a channel, call
 * Evaluate and then read the channel's public fields. A channel is evaluated again after each
 * change of preset, before its values are read.
 */
#include "world/weather/accumulating_weather_channel.h"
#include "world/weather/blend_weather_channel.h"
#include "world/weather/noise_weather_channel.h"
#include "world/weather/weather_preset.h"
#include "world/weather/wind_system.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

/// A preset whose four values are 0.2, 0.4, 0.6 and 0.8 throughout, at the given progress.
WeatherPreset SteadyPreset(float progress) {
    WeatherPreset preset("Steady");
    preset.curve1 = AnimationCurve::Constant(0, 1, 0.2f);
    preset.curve2 = AnimationCurve::Constant(0, 1, 0.4f);
    preset.curve3 = AnimationCurve::Constant(0, 1, 0.6f);
    preset.curve4 = AnimationCurve::Constant(0, 1, 0.8f);
    preset.Start(progress);
    // Advancing by zero seconds leaves the progress alone but samples the curves, so the values
    // are ready to read.
    preset.Advance(0);
    return preset;
}

// Progress 0.05 gives 0.05 / 0.1 = 0.5 on the way up, and 0.95 gives (1 - 0.95) / 0.1 = 0.5 on the
// way down. Past the end, as at 1.2, the envelope stays at 0 and does not turn negative.
TEST(WeatherPresetTest, TheEnvelopeRisesAndFallsOverATenthOfTheCourse) {
    const struct {
        float progress;
        float envelope;
    } cases[] = {{0, 0}, {0.05f, 0.5f}, {0.1f, 1}, {0.5f, 1}, {0.95f, 0.5f}, {1, 0}, {1.2f, 0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(SteadyPreset(c.progress).GetEnvelope(), c.envelope, 1e-5f) << c.progress;
    }
}

TEST(WeatherPresetTest, AdvancingMovesBySecondsOverTheDurationAndReadsTheCurves) {
    WeatherPreset preset("Ramp");
    preset.curve2 = AnimationCurve::Linear(0, 0, 1, 1);
    preset.Start(0.25f);
    EXPECT_FLOAT_EQ(preset.rate, 1.0f / WeatherPreset::kDefaultDuration);
    // Going from 0.25 to 0.75 makes 60 seconds half the course; 30 more reach 1, which already
    // counts as ended.
    preset.Advance(60);
    EXPECT_FLOAT_EQ(preset.GetProgress(), 0.75f);
    EXPECT_FLOAT_EQ(preset.GetValue2(), 0.75f);
    EXPECT_TRUE(preset.IsRunning());
    preset.Advance(30);
    EXPECT_FALSE(preset.IsRunning());
}

TEST(WeatherChannelTest, EachChannelFollowsItsCurveOverTheEnvelopeAndCalmsWithoutAPreset) {
    const WeatherPreset middle = SteadyPreset(0.5f);
    const WeatherPreset fadingIn = SteadyPreset(0.05f);

    // The fog reads curve2: 0.4 times an envelope of 1 in mid-course, then 0.4 * 0.5 = 0.2 at
    // progress 0.05.
    BlendWeatherChannel fog;
    fog.SetPreset(&middle);
    fog.Evaluate(0.1f, 3);
    EXPECT_FLOAT_EQ(fog.value, 0.4f);
    EXPECT_FLOAT_EQ(fog.GetSquared(), 0.16f);
    fog.SetPreset(&fadingIn);
    fog.Evaluate(0.1f, 3);
    EXPECT_FLOAT_EQ(fog.value, 0.2f);
    fog.SetPreset(nullptr);
    fog.Evaluate(0.1f, 3);
    EXPECT_EQ(fog.value, 0);

    NoiseWeatherChannel clouds;
    EXPECT_FLOAT_EQ(clouds.value, 0.7f);
    clouds.SetPreset(&middle);
    clouds.Evaluate(0.1f, 3);
    EXPECT_FLOAT_EQ(clouds.value, 0.6f);
    clouds.SetPreset(nullptr);
    clouds.Evaluate(0.1f, 3);
    EXPECT_GE(clouds.value, 0);
    EXPECT_LE(clouds.value, 0.4f) << "the calm sky's own noise";

    WindSystem wind;
    wind.SetPreset(&middle);
    wind.Evaluate(0.1f, 3);
    EXPECT_FLOAT_EQ(wind.value, 0.2f) << "the preset's wind, whatever the gusts";
    EXPECT_FLOAT_EQ(wind.windParams.w, 1.2f);
    EXPECT_FLOAT_EQ(wind.paramA, 0.96f);
    EXPECT_FLOAT_EQ(wind.paramB, 0.92f);
    EXPECT_EQ(wind.GetWindVector().y, 0) << "the wind blows level";
    EXPECT_NEAR(wind.GetWindVector().Magnitude(), 1.2f, 1e-5f);
    // Without a preset the gust alone sets the wind, and being variable it is checked as a range,
    // with one percent of slack on the gust factor.
    wind.SetPreset(nullptr);
    wind.Evaluate(0.1f, 3);
    EXPECT_FLOAT_EQ(wind.value, wind.gust);
    EXPECT_GE(wind.gust, 0.1f);
    EXPECT_LE(wind.gust, 0.1f + wind.gustFactor * 1.01f);
}

TEST(WeatherChannelTest, RainWetsTheGroundWithinZeroToOneAndItDriesAfter) {
    WeatherPreset downpour = SteadyPreset(0.5f);
    downpour.curve4 = AnimationCurve::Constant(0, 1, 50);
    // SteadyPreset has already sampled 0.8 from curve4, so the new curve counts only after another
    // sampling. Its 50 is far above 1, to show that the level is capped.
    downpour.Advance(0);
    AccumulatingWeatherChannel rain;
    rain.SetPreset(&downpour);
    for (int frame = 0; frame < 10; ++frame) {
        rain.Evaluate(0.5f, 0);
        EXPECT_GE(rain.level, 0);
        EXPECT_LE(rain.level, 1);
    }
    EXPECT_EQ(rain.level, 1);
    rain.SetPreset(nullptr);
    rain.Evaluate(5, 0);
    EXPECT_EQ(rain.value, 0);
    EXPECT_FLOAT_EQ(rain.level, 0.5f) << "dry in ten seconds";
    // Five seconds took off 0.5, so fifty would take off 5 if the level were not held at zero.
    rain.Evaluate(50, 0);
    EXPECT_EQ(rain.level, 0);
}

} // namespace
} // namespace sitework
