/*
 * Checks that a particle system keeps moving in real time while the time scale pauses the game,
 * and goes back to game time afterwards. The change in particle count over a real second tells
 * which time drove the emission.
 */
#include "engine_api/objects/game_object.h"
#include "engine_api/particles/particle_system.h"
#include "engine_api/time/time.h"
#include "support/engine_test.h"
#include "world/effects/paused_particle_driver.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

class PausedParticleDriverTest : public test::EngineTest {
protected:
    PausedParticleDriverTest() {
        GameObject& rain = Spawn(R"(
name: Rain
ParticleSystem:
  main: {startLifetime: 5, startSpeed: 1, maxParticles: 500}
  emission: {rateOverTime: 20}
PausedParticleDriver: {}
)");
        particles = rain.GetComponent<ParticleSystem>();
        particles->Play();
        RunSeconds(1);
    }
    // The time scale is static and would carry over into later tests.
    ~PausedParticleDriverTest() override { Time::SetTimeScale(1); }

    Ref<ParticleSystem> particles;
};

TEST_F(PausedParticleDriverTest, APausedGameStillMovesTheParticlesAndTheyRunOnByThemselvesAfter) {
    Time::SetTimeScale(0.01f);
    // At 20 a second, a scale of 0.01 yields 0.2 of a particle per real second, hence at most one
    // more. Particles live 5 seconds and the case lasts 4, so none dies in between.
    const int atEdge = particles->ParticleCount();
    RunSeconds(1);
    EXPECT_LE(particles->ParticleCount(), atEdge + 1) << "a time scale of 0.01 is not a pause";

    Time::SetTimeScale(0.009f);
    RunSeconds(1);
    const int paused = particles->ParticleCount();
    EXPECT_GT(paused, atEdge + 10) << "emitted in real time while paused";

    Time::SetTimeScale(1);
    RunSeconds(1);
    EXPECT_TRUE(particles->IsPlaying()) << "the game's time runs it again";
    EXPECT_GT(particles->ParticleCount(), paused + 10);
}

} // namespace
} // namespace sitework
