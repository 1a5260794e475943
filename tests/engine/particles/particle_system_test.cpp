/*
 * Runs particle systems inside the engine and checks emission, collision, playback and the mesh
 * made of their particles. A test spawns a system from a text description, lets time pass and then
 * reads particles, hits or play state. For collisions, Floor answers the ray casts of the particle
 * world, hits are reported to the Meter beside the system, and Meter fetches the events and adds
 * them up. Expected numbers follow from rates and times, a fixed step being 0.02 s. After
 * RestartEngine, floor and system must be made again.
 */
#include "engine/particles/particle_obstacles.h"
#include "engine/particles/particle_world.h"
#include "engine_api/particles/particle_system.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/particle_renderer.h"
#include "support/allocation_counter.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

/// Counts hits, as a dispenser would.
class Meter : public Component, public IParticleCollisionHandler {
public:
    int hits = 0;
    int reports = 0;
    Vector3 lastPoint;
    Ref<GameObject> lastObject;
    std::function<void()> onReport;

private:
    void OnParticleCollision(GameObject& other) override {
        ++reports;
        hits += GetComponent<ParticleSystem>()->GetCollisionEvents(other, events);
        lastPoint = events.back().intersection;
        lastObject = other;
        // Must stay last: a hook may throw, when the counts should already stand, or destroy the
        // object that holds this component.
        if (onReport) {
            onReport();
        }
    }

    // A member, so that its storage outlasts the report and can be filled again without
    // allocating.
    std::vector<ParticleCollisionEvent> events;
};

/// The plane y = 0, on its object's layer.
class Floor : public Component, public engine::ParticleObstacles {
    std::optional<ParticleCollisionEvent> Cast(const Ray& ray, float length, int layerMask) const override {
        const Vector3 start = ray.GetPoint(0);
        const Vector3 end = ray.GetPoint(length);
        // A segment hits when it starts on or above the plane and ends below it. One that ends
        // exactly on the plane is left to the next, which starts there, so a crossing is counted
        // once. The shift binds tighter than the mask: layer 15 is tested as 1 << 15 = 0x8000.
        if (start.y < 0 || end.y >= 0 || (layerMask & 1 << GetGameObject().Layer()) == 0) {
            return std::nullopt;
        }
        // How far along the plane is crossed: from y = 0.3 to y = -0.1 the share is 0.3 / 0.4 =
        // 0.75. The test above leaves start.y >= 0 > end.y, so the divisor is above zero.
        return ParticleCollisionEvent{GetGameObject(), Vector3::Lerp(start, end, start.y / (start.y - end.y)),
                                      Vector3::Up()};
    }
};

class Particles : public test::EngineTest {
protected:
    ParticleSystem& AddSystem(std::string_view fields) {
        return *Spawn(fmt::format("{{name: Effect, ParticleSystem: {{{}}}}}", fields)).GetComponent<ParticleSystem>();
    }

    /// Pours for ten seconds from 5 m above a floor.
    Meter& AddPour(int rate) {
        engine::ParticleWorld::Get().SetObstacles(&Spawn("{name: Floor, layer: 15}").AddComponent<Floor>());
        ParticleSystem& pour = AddSystem(fmt::format(
            "main: {{duration: 10, loop: false, startSpeed: 1, gravityModifier: 4}}, emission: {{rateOverTime: {}}}, "
            "shape: {{radius: 0.3, angle: 10}}, collision: {{enabled: true, collidesWith: 0x8000}}",
            rate));
        pour.GetTransform().SetPositionAndRotation({0, 5, 0}, Quaternion::Euler({90, 0, 0}));
        return pour.GetGameObject().AddComponent<Meter>();
    }
};

TEST_F(Particles, EveryParticleHitsOnceAtAnyFrameRate) {
    std::optional<Vector3> lastPoint;
    for (const int framesPerSecond : {7, 30, 60, 144}) {
        RestartEngine();
        const Meter& meter = AddPour(30);
        // Ten seconds at 30 a second make 300 particles; the two seconds left over let the last of
        // them land. At 7 frames a second a frame spans about seven fixed steps, at 144 a step
        // spans nearly three frames.
        for (int frame = 0; frame < 12 * framesPerSecond; ++frame) {
            GetEngine().RunFrame(1.0 / framesPerSecond);
        }
        EXPECT_EQ(meter.hits, 300) << framesPerSecond;
        EXPECT_EQ(meter.lastObject->Name(), "Floor");
        EXPECT_NEAR(meter.lastPoint.y, 0, 0.005);
        EXPECT_TRUE(meter.lastPoint.Equals(lastPoint.value_or(meter.lastPoint)));
        EXPECT_FALSE(meter.GetComponent<ParticleSystem>()->IsPlaying());
        lastPoint = meter.lastPoint;
    }
}

TEST_F(Particles, HitsOfOneStepShareAReportAndAllocateNothing) {
    const Meter& meter = AddPour(500);
    // Four seconds of pouring let the buffers grow to their working size before allocations are
    // counted.
    RunFixedSteps(200);
    const test::AllocationCounter allocations;
    const int reportsBefore = meter.reports;
    RunFixedSteps(400);
    EXPECT_EQ(allocations.Count(), 0u);
    // Ten particles leave in a step, 500 × 0.02, and those that land in the same step share one
    // report.
    EXPECT_LT(meter.reports - reportsBefore, 400);
    EXPECT_EQ(meter.hits, 5000);
}

TEST_F(Particles, AHandlerMayFailOrDestroyItsSystem) {
    Meter& meter = AddPour(500);
    const Ref<GameObject> object = meter.GetGameObject();
    // The first report throws and must not keep the second from coming; the second destroys the
    // system while its own hits are being reported.
    meter.onReport = [&] {
        if (meter.reports == 1) {
            throw std::runtime_error("jammed");
        }
        DestroyImmediate(object);
    };
    RunSeconds(2);
    EXPECT_FALSE(object);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("jammed")));
}

TEST_F(Particles, AStreamIsTheSameHoweverManyObjectsWereMadeBeforeIt) {
    // Where the particles of a spray that stands at `x` are after half a second.
    const auto spray = [this](float x) {
        const auto system =
            Spawn(fmt::format("{{name: Spray, position: [{}, 0, 0], ParticleSystem: {{main: {{startSpeed: 3}}, "
                              "emission: {{rateOverTime: 40}}, shape: {{type: Sphere, radius: 0.5}}}}}}",
                              x))
                .GetComponent<ParticleSystem>();
        RunFixedSteps(25);
        std::vector<Vector3> places;
        // Places are taken relative to the spray, so that two streams differ by their random draws
        // and not by the shift of x.
        std::ranges::transform(system->Particles(), std::back_inserter(places),
                               [x](const Particle& particle) { return particle.position - Vector3(x, 0, 0); });
        return places;
    };
    const std::vector<Vector3> alone = spray(0);
    ASSERT_EQ(alone.size(), 20u);

    RestartEngine();
    for (int sign = 0; sign < 40; ++sign) {
        Spawn("{name: Sign, children: [{name: Lettering}]}");
    }
    EXPECT_EQ(spray(0), alone) << "objects made before it leave the stream as it was";
    EXPECT_NE(spray(7), alone) << "the same spray elsewhere draws its own stream";
}

TEST_F(Particles, StopLetsParticlesLiveAndClearDoesNot) {
    GameObject& effect = Spawn("{name: A, ParticleSystem: {}, children: [{name: B, ParticleSystem: {}}]}");
    const auto systems = effect.GetComponentsInChildren<ParticleSystem>();
    systems[1]->emission.enabled = false;
    RunFixedSteps(50);
    EXPECT_TRUE(systems[1]->IsPlaying());
    EXPECT_EQ(systems[1]->ParticleCount(), 0);

    systems[0]->Stop();
    // Emission by hand works in a stopped system and does not start it. In one second at 1 m/s
    // upwards the particle goes from y = 2 to y = 3.
    systems[1]->Emit(2, {.position = Vector3{1, 2, 3}, .velocity = Vector3::Up()});
    RunFixedSteps(50);
    EXPECT_FALSE(systems[1]->IsPlaying());
    EXPECT_EQ(systems[0]->ParticleCount(), 10);
    EXPECT_LT(Vector3::Distance(systems[1]->Particles()[1].position, {1, 3, 3}), 1e-4);

    systems[0]->Clear();
    EXPECT_EQ(systems[0]->ParticleCount() + systems[1]->ParticleCount(), 0);
}

TEST_F(Particles, TheQuadsFollowTheParticlesAndAnEmptySystemSendsNothingAgain) {
    const Camera& camera = *Spawn("{name: Eye, Camera: {}}").GetComponent<Camera>();
    ParticleSystem& system = AddSystem("main: {startSpeed: 0}, emission: {rateOverTime: 0}");
    ParticleRenderer& renderer = system.GetGameObject().AddComponent<ParticleRenderer>();
    EXPECT_EQ(renderer.Refresh(camera).VertexCount(), 0);

    system.Emit(3, {.position = Vector3{1, 2, 3}});
    // Four corners and six indices a particle: 3 × 4 = 12 and 3 × 6 = 18.
    EXPECT_EQ(renderer.Refresh(camera).VertexCount(), 12);
    EXPECT_EQ(renderer.GetMesh().Triangles(0).size(), 18u);

    system.Clear();
    const Mesh& emptied = renderer.Refresh(camera);
    EXPECT_EQ(emptied.VertexCount(), 0) << "the quads of particles that are gone are not shown";
    EXPECT_TRUE(emptied.Triangles(0).empty());
    const unsigned revision = emptied.Revision();
    RunFrames(3);
    EXPECT_EQ(renderer.Refresh(camera).Revision(), revision) << "an empty mesh is not sent again";
}

TEST_F(Particles, DistanceEmitsATrailButATeleportDoesNot) {
    ParticleSystem& system = AddSystem("main: {startSpeed: 0}, emission: {rateOverTime: 0, rateOverDistance: 4}");
    // Three metres at 4 a metre make 12 particles, set 0.25 m apart. The jump from 3 to 500 counts
    // as a teleport and adds none.
    for (const float x : {0, 1, 2, 3, 500}) {
        system.GetTransform().SetPosition({x, 0, 0});
        RunFixedSteps();
    }
    ASSERT_EQ(system.ParticleCount(), 12);
    EXPECT_NEAR(system.Particles()[5].position.x - system.Particles()[4].position.x, 0.25, 1e-4);
}

TEST_F(Particles, SimulateRunsAPausedSystemByHand) {
    ParticleSystem& system =
        AddSystem("main: {startSpeed: 0, simulationSpace: Self}, forceOverLifetime: {value: [2, 0, 0]}, "
                  "emission: {rateOverTime: 0, bursts: [{count: 1}]}");
    system.GetTransform().SetEulerAngles({0, 90, 0});
    for (int call = 0; call < 103; ++call) {
        system.Simulate(0.01f);
        // These frames must not move the system on: Simulate leaves it paused, and their time on
        // top of the 1.03 s simulated would push the velocity well past 2.
        RunFrames();
    }
    ASSERT_EQ(system.ParticleCount(), 1);
    EXPECT_NEAR(system.Particles()[0].velocity.z, 2, 0.001) << "the world's x is the object's z";
}

/// A pause holds a system as it stands, and its end lets it go on as it was: a stopped system does not start again.
TEST_F(Particles, APauseHoldsTheSystemAndItsEndGoesOnAsBefore) {
    ParticleSystem& system = AddSystem("main: {startSpeed: 1, startLifetime: 5}, emission: {rateOverTime: 10}");
    // With a lifetime of 5 s, longer than the whole test, no particle dies, so the count and the
    // first particle stay comparable throughout.
    RunFixedSteps(20);
    const int count = system.ParticleCount();
    ASSERT_GT(count, 0);
    const Vector3 first = system.Particles()[0].position;
    system.Pause();
    RunFixedSteps(50);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_EQ(system.ParticleCount(), count) << "nothing is emitted while paused";
    EXPECT_EQ(system.Particles()[0].position, first) << "nor does anything move";
    system.Resume();
    RunFixedSteps(10);
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_GT(system.ParticleCount(), count);

    system.Stop();
    system.Pause();
    system.Resume();
    EXPECT_FALSE(system.IsPlaying()) << "a stopped system stays stopped";
    const int stopped = system.ParticleCount();
    RunFixedSteps(10);
    EXPECT_EQ(system.ParticleCount(), stopped);
    EXPECT_NE(system.Particles()[0].position, first) << "its particles fly on";
}

TEST_F(Particles, ARocketBurstsWhereItDies) {
    const auto rocket = Spawn(R"(
name: Rocket
ParticleSystem:
  main: {duration: 0.1, loop: false, startLifetime: 0.99, startSpeed: 20}
  emission: {rateOverTime: 0, bursts: [{count: 1}]}
  deathEmitter: Stars
  deathCount: 50
children: [{name: Stars, ParticleSystem: {main: {startSpeed: 0, maxParticles: 40}, emission: {enabled: false}}}])")
                            .GetComponent<ParticleSystem>();
    RunFixedSteps(25);
    EXPECT_TRUE(rocket->IsPlaying());
    RunFixedSteps(30);
    EXPECT_FALSE(rocket->IsPlaying());
    // Of the 50 asked for, maxParticles admits 40. Death falls on a whole step: a lifetime of 0.99
    // s is first passed at the fiftieth, 1.00 s, when the rocket has flown 20 × 1.00 = 20 m.
    ASSERT_EQ(rocket->deathEmitter->ParticleCount(), 40);
    EXPECT_NEAR(rocket->deathEmitter->Particles()[0].position.z, 20, 0.01);
}

} // namespace
} // namespace sitework
