/*
 * Checks how GameSettings loads, clamps and applies graphics values, and which changes it reports.
 * The fixture subscribes before each test and collects the settings reported in heard, which the
 * tests clear before the step they want to observe. Presets run from 0, the highest quality, to 2,
 * the lowest of those selected here.
 */
#include "data/config/game_settings.h"
#include "engine_api/rendering/render_settings.h"
#include "engine_api/system/preferences.h"
#include "support/engine_test.h"

#include <vector>

namespace sitework {

namespace {

struct SettingsTest : test::EngineTest {
    // Has to be declared before the subscription: members are initialised in declaration order,
    // and Subscribe already calls the handler, which appends to this vector.
    std::vector<GraphicsSetting> heard;
    Subscription subscription = GameSettings::Subscribe([this](GraphicsSetting setting) { heard.push_back(setting); });

    SettingsTest() {
        EXPECT_EQ(heard.size(), 13u) << "a part that comes late is handed every setting at once";
        heard.clear();
    }
};

TEST_F(SettingsTest, AStoredLowPresetIsAppliedAndWrittenBack) {
    // Loading the preset already in force reports just the resolution level, and that value is
    // written back under its own key. Preset 2 below is a real change and reports a whole run,
    // from texture reduction to resolution level.
    Preferences::SetInt("graphics.qualityPreset", 0);
    GameSettings::LoadFromPrefs();
    EXPECT_EQ(heard, std::vector<GraphicsSetting>{GraphicsSetting::ResolutionLevel}) << "preset 0 is in force";
    EXPECT_TRUE(Preferences::HasKey("graphics.resolutionLevel"));

    heard.clear();
    Preferences::SetInt("graphics.qualityPreset", 2);
    GameSettings::LoadFromPrefs();
    EXPECT_EQ(GameSettings::GetQualityPreset(), 2);
    EXPECT_EQ(GameSettings::GetFarClipDistance(), 500.0f);
    EXPECT_FALSE(GameSettings::GetTrafficEnabled());
    EXPECT_FLOAT_EQ(GameSettings::GetDetailDistanceFactor(), 2.7f);
    EXPECT_EQ(heard.front(), GraphicsSetting::TextureReduction);
    EXPECT_EQ(heard.back(), GraphicsSetting::ResolutionLevel);

    heard.clear();
    GameSettings::SelectQualityPreset(2);
    EXPECT_TRUE(heard.empty()) << "the same preset does nothing, not even the callbacks";
}

TEST_F(SettingsTest, ThePresetSetsWhatTheRendererSpends) {
    // Held by reference, so each preset selected below shows up in it without fetching the
    // settings again.
    const QualitySettings& quality = QualitySettings::Current();
    ASSERT_EQ(quality.antiAliasing, 4) << "the engine starts at the highest preset's values";
    GameSettings::SelectQualityPreset(2);
    EXPECT_EQ(quality.antiAliasing, 0);
    EXPECT_EQ(quality.shadows, ShadowQuality::Off);
    EXPECT_LT(quality.renderScale, 1.0f);
    GameSettings::SelectQualityPreset(1);
    EXPECT_EQ(quality.shadows, ShadowQuality::Hard);
    GameSettings::SelectQualityPreset(0);
    EXPECT_EQ(quality.antiAliasing, 4);
    EXPECT_EQ(quality.shadows, ShadowQuality::Soft);
    EXPECT_EQ(quality.renderScale, 1.0f);
}

TEST_F(SettingsTest, ValuesAreClampedAndAppliedOnlyWhenTheyChange) {
    // Brings the distance to 0 whatever it was before, so that the second call, after the clear,
    // is certain to be no change.
    GameSettings::SetViewDistance(0);
    heard.clear();
    GameSettings::SetViewDistance(0);
    GameSettings::SetTrafficEnabled(GameSettings::GetTrafficEnabled());
    EXPECT_TRUE(heard.empty());
    GameSettings::SetDetailProps(GameSettings::GetDetailProps());
    EXPECT_EQ(heard, std::vector<GraphicsSetting>{GraphicsSetting::DetailProps}) << "detail props always store";

    GameSettings::SetViewDistance(3);
    EXPECT_EQ(GameSettings::GetFarClipDistance(), 750.0f);
    // The factor is held between 1 and 3: 5.0 comes back as 3.0 and 0.5 as 1.0.
    GameSettings::SetDetailDistanceFactor(5.0f);
    EXPECT_EQ(GameSettings::GetDetailDistanceFactor(), 3.0f);
    GameSettings::SetDetailDistanceFactor(0.5f);
    EXPECT_EQ(GameSettings::GetDetailDistanceFactor(), 1.0f);

    heard.clear();
    std::vector<std::int32_t> presets;
    Subscription presetSubscription =
        GameSettings::QualityPresetChanged().Subscribe([&](std::int32_t preset) { presets.push_back(preset); });
    // Unlike SelectQualityPreset, this stores the number as given, 7 included, and applies none of
    // the preset's values: QualityPreset is the one setting reported. The separate preset channel
    // is told as well.
    GameSettings::SetQualityPreset(7);
    EXPECT_EQ(GameSettings::GetQualityPreset(), 7);
    EXPECT_EQ(presets, std::vector<std::int32_t>{7});
    EXPECT_EQ(heard, std::vector<GraphicsSetting>{GraphicsSetting::QualityPreset});
}

} // namespace

} // namespace sitework
