/*
 * Checks how wind, rain, the in-game flag and the ambient props setting switch particle systems on
 * and off and set their emission. The fixture spawns one effects object and turns both switches
 * on; most tests then call Init, step the effects and look at the systems. Switching takes two
 * frames, one for the particles and one for their object, so a test steps twice before it looks.
 */
#include "data/config/game_flags.h"
#include "data/config/game_settings.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/particles/particle_system.h"
#include "support/engine_test.h"
#include "world/weather/area_influence.h"
#include "world/weather/weather_effects.h"
#include "world/weather/wind_system.h"

#include <gmock/gmock.h>

namespace sitework::test {
namespace {

/// Dust, leaves and rain, with a steady emission of 4 for dust and leaves wherever the machine stands.
constexpr std::string_view kEffects = R"(
name: Weather
WeatherEffects: {anchor: Anchor, effectA: Anchor/Dust, effectB: Anchor/Leaves, effectC: Rain, rateAMin: 4, rateBMin: 4}
children:
  - name: Anchor
    children:
      - {name: Dust, ParticleSystem: {}}
      - {name: Leaves, ParticleSystem: {}}
  - {name: Rain, ParticleSystem: {}}
)";

class WeatherEffectsTest : public EngineTest {
protected:
    // The spawned object owns the component, so the reference holds only as long as that object
    // lives.
    WeatherEffectsTest() : effects(*Spawn(kEffects).GetComponent<WeatherEffects>()) {
        GameFlags::SetInGame(true);
        GameSettings::SetAmbientProps(true);
    }
    // The flags are global, so they are cleared here and do not carry over into the next test.
    ~WeatherEffectsTest() override { GameFlags::Set(0); }

    /// Two steps: a system that is off is switched on in the first and plays in the second.
    void Step(float rain, int steps = 2) {
        for (int i = 0; i < steps; ++i) {
            effects.Step(wind, rain);
            RunFrames(1);
        }
    }

    WeatherEffects& effects;
    WindSystem wind;
};

TEST_F(WeatherEffectsTest, ZonesGoToTheirGroupsAndAZoneOfAnotherKindIsLoggedAndLeftOut) {
    std::vector<Ref<AreaInfluence>> zones;
    // Kind 0 comes twice, to show that zones of one kind share a group. ElementsAre allows exactly
    // one error, so the three accepted zones must log nothing.
    for (const int kind : {0, 1, 0, 3}) {
        zones.push_back(
            Spawn(fmt::format("name: Zone\nAreaInfluence: {{areaKind: {}}}", kind)).GetComponent<AreaInfluence>());
    }
    effects.Init(zones);
    EXPECT_EQ(effects.GetZoneGroup(0).zones.size(), 2u);
    EXPECT_EQ(effects.GetZoneGroup(1).zones.size(), 1u);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("not 3")));
    EXPECT_FALSE(effects.effectA->IsPlaying()) << "everything starts off";
}

TEST_F(WeatherEffectsTest, TheWindNeverLowersTheAreaEffectsBelowHalfAndRainNeedsMoreThanOneDropASecond) {
    effects.Init({});
    struct Case {
        float wind;
        float rate;
    };
    // The wind acts as a factor held between 0.5 and 1 on the emission of 4: 0.2 gives 4 * 0.5 =
    // 2, 0.75 gives 3, and 1.5 gives 4. Setting the value directly keeps gusts out of the result.
    for (const Case c : {Case{0.2f, 2}, Case{0.75f, 3}, Case{1.5f, 4}}) {
        wind.value = c.wind;
        Step(0);
        EXPECT_FLOAT_EQ(effects.effectA->emission.rateOverTime.Constant(), c.rate) << c.wind;
        EXPECT_FLOAT_EQ(effects.effectB->emission.rateOverTime.Constant(), c.rate) << c.wind;
        EXPECT_TRUE(effects.effectA->IsPlaying());
    }

    // Rain of 0.5 gives 500 drops a second, a thousand for each unit, so 0.001 gives just one.
    // That is the threshold itself, which no longer counts as rain.
    Step(0.5f);
    EXPECT_TRUE(effects.effectC->IsPlaying());
    EXPECT_FLOAT_EQ(effects.effectC->emission.rateOverTime.Constant(), 500);
    Step(0.001f);
    EXPECT_FALSE(effects.effectC->IsPlaying()) << "stopped in the first frame at one drop a second";
    EXPECT_FALSE(effects.effectC->GetGameObject().IsActiveInHierarchy()) << "and switched off in the next";
}

TEST_F(WeatherEffectsTest, WithTheEffectPropsOffOrOutOfTheGameNothingPlays) {
    effects.Init({});
    Step(1);
    // The rain has to be playing first, or finding it inactive later would prove nothing.
    ASSERT_TRUE(effects.effectC->IsPlaying());
    GameSettings::SetAmbientProps(false);
    Step(1);
    for (const Ref<ParticleSystem>& system : {effects.effectA, effects.effectB, effects.effectC}) {
        EXPECT_FALSE(system->GetGameObject().IsActiveInHierarchy());
    }

    // The props go back on before the game flag goes off, so only the flag can be what keeps the
    // rain inactive.
    GameSettings::SetAmbientProps(true);
    GameFlags::SetInGame(false);
    Step(1);
    EXPECT_FALSE(effects.effectC->GetGameObject().IsActiveInHierarchy()) << "out of the game nothing is touched";
}

TEST_F(WeatherEffectsTest, TheThresholdItselfSwitchesOff) {
    // Init is not called here, so nothing has switched the dust off and a single call is enough to
    // make it play.
    ParticleSystem& dust = *effects.effectA;
    WeatherEffects::SetParticleRate(dust, 0.02f, 0.01f);
    EXPECT_TRUE(dust.IsPlaying());
    WeatherEffects::SetParticleRate(dust, 0.01f, 0.01f);
    EXPECT_FALSE(dust.IsPlaying());
    EXPECT_FLOAT_EQ(WeatherEffects::SumWeights(std::vector{0.25f, 0.5f, 0.125f}), 0.875f);
}

} // namespace
} // namespace sitework::test
