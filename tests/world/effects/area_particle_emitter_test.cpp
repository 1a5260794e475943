/*
 * Checks an emitter that fills a ground rectangle with particles taken from a pool. The fixture
 * puts the pools into the scene before it spawns the emitter and runs one frame, and each case
 * then calls Setup with two opposite corners before it reads or plays anything.
 */
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "support/engine_test.h"
#include "world/effects/area_particle_emitter.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

class AreaParticleEmitterTest : public test::EngineTest {
protected:
    AreaParticleEmitterTest() {
        Instantiate(Resources::LoadPrefab("world/pools"));
        emitter = Spawn("name: Load\nAreaParticleEmitter: {}").GetComponent<AreaParticleEmitter>();
        RunFrames(1);
    }
    Ref<AreaParticleEmitter> emitter;
};

// The 4 by 2 rectangle loses 0.2 at each edge, which leaves 3.6 by 1.6. That area is 5.76, and the
// expected rate of 1.92 is a third of it.
TEST_F(AreaParticleEmitterTest, TheBoxSitsOverTheRectangleShrunkAtItsEdgesAndEmitsByItsArea) {
    emitter->Setup({0, 0, 0}, {4, 0, 2}, 1.0f);
    EXPECT_FLOAT_EQ(emitter->GetCenter().x, 2.0f);
    EXPECT_FLOAT_EQ(emitter->GetCenter().y, 0.5f);
    EXPECT_FLOAT_EQ(emitter->GetCenter().z, 1.0f);
    EXPECT_FLOAT_EQ(emitter->GetBoxSize().x, 3.6f);
    EXPECT_FLOAT_EQ(emitter->GetBoxSize().y, 0.5f);
    EXPECT_FLOAT_EQ(emitter->GetBoxSize().z, 1.6f);
    EXPECT_NEAR(emitter->GetEmissionRate(), 1.92f, 1e-5f);
    emitter->SetLifetimeScale(0.2f);
    EXPECT_FLOAT_EQ(emitter->GetLifetime(), 1.0f);
}

TEST_F(AreaParticleEmitterTest, PlaysFromThePoolAndAStoppedOneNeverPlaysAgain) {
    emitter->Setup({0, 0, 0}, {4, 0, 2}, 1.0f);
    emitter->Play();
    EXPECT_TRUE(emitter->HasEffect());
    emitter->Stop();
    EXPECT_TRUE(emitter->IsStopped());
    emitter->Play();
    EXPECT_TRUE(emitter->IsStopped());
}

} // namespace
} // namespace sitework
