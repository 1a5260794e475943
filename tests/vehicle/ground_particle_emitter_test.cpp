#include "engine_api/objects/game_object.h"
#include "engine_api/particles/particle_system.h"
#include "engine_api/time/time.h"
#include "support/engine_test.h"
#include "vehicle/effects/ground_particle_emitter.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

class GroundParticleEmitterTest : public test::EngineTest {};

TEST_F(GroundParticleEmitterTest, EmitsWhatIsDueSinceTheLastCall) {
    GameObject& object = GameObject::Create("Dust");
    ParticleSystem& particles = object.AddComponent<ParticleSystem>();
    GroundParticleEmitter& emitter = object.AddComponent<GroundParticleEmitter>();
    RunSeconds(1.0); // emission times are positive; a negative one means "start afresh"
    particles.Clear();
    const Vector3 at{1.0f, 0.0f, 2.0f};

    // A first call makes one particle due at once.
    const float first = emitter.Emit(at, {}, {}, 1.0f, 0.5f, -1.0f);
    EXPECT_EQ(particles.ParticleCount(), 1);
    EXPECT_FLOAT_EQ(first, Time::Now());

    // 0.35 s after the last emission at 10 per second: three more.
    EXPECT_FLOAT_EQ(emitter.Emit(at, {}, {}, 1.0f, 0.5f, Time::Now() - 0.35f), Time::Now());
    EXPECT_EQ(particles.ParticleCount(), 4);

    // Not yet due: the time comes back unchanged.
    EXPECT_FLOAT_EQ(emitter.Emit(at, {}, {}, 1.0f, 0.5f, Time::Now() - 0.05f), Time::Now() - 0.05f);

    // Nothing to throw up, or a mode that emits nothing.
    EXPECT_EQ(emitter.Emit(at, {}, {}, 1.0f, 0.0f, -1.0f), -1.0f);
    emitter.mode = 1;
    EXPECT_EQ(emitter.Emit(at, {}, {}, 1.0f, 1.0f, -1.0f), -1.0f); // below the minimum speed
    emitter.mode = 7;
    EXPECT_EQ(emitter.Emit(at, {20.0f, 0.0f, 0.0f}, {}, 1.0f, 1.0f, -1.0f), -1.0f);
    EXPECT_EQ(particles.ParticleCount(), 4);
}

} // namespace
} // namespace sitework
