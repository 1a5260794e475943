/*
 * Checks runs of the whole engine from the outside: that equal inputs lead to an equal state hash,
 * that timing the physics does not alter it, and that bodies, joints, layer masks and particle
 * systems described as text behave as described. The hash tests share one scene builder, whose
 * driver object works the digger through a vector owned by the caller. That vector has to stay
 * alive for as long as the scene steps.
 */
#include "engine/physics/physics_system.h"
#include "engine_api/particles/particle_system.h"
#include "engine_api/physics/capsule_collider.h"
#include "engine_api/physics/sphere_collider.h"
#include "engine_api/resources/field_table.h"
#include "machine_rig.h"
#include "support/engine_test.h"

namespace sitework {
namespace {

class Runs : public test::EngineTest {};

/// Boxes that fall into a heap and a digger that swings its arm.
void BuildBusyScene(std::vector<test::Link>& links, float firstBoxX = 6) {
    test::MakeGround();
    for (int i = 0; i < 12; ++i) {
        GameObject& box = GameObject::Create("Box");
        // Only box 0 depends on `firstBoxX`; with the default 6 it follows the same rule as the
        // rest. Box 5, for example, starts at x = 2 * 0.7 + 6 = 7.4, y = 6.5, z = 0.5.
        box.GetTransform().SetPositionAndRotation(
            {(i % 3) * 0.7f + (i == 0 ? firstBoxX : 6), 1 + i * 1.1f, (i % 2) * 0.5f},
            Quaternion::Euler(i * 7.0f, i * 13.0f, 0));
        box.AddComponent<BoxCollider>();
        box.AddComponent<Rigidbody>();
    }
    test::Machine digger = test::MakeDigger({-6, 1.2f, 0});
    links = digger.links;
    int step = 0;
    // The tick holds a reference to the caller's `links` but its own copy of `step`, so each scene
    // built starts its swing from step 0.
    GameObject::Create("Driver").AddComponent<test::FixedTicker>().tick = [&links, step]() mutable {
        test::Link& boom = links[1];
        test::Link& house = links[0];
        // The swing repeats every 800 steps: move at 0, hold at 200, move the other way at 400,
        // hold at 600.
        if (step % 400 == 0) {
            house.Move(step % 800 == 0 ? 0.5f : -0.5f);
            boom.Move(step % 800 == 0 ? -0.2f : 0.2f);
        } else if (step % 400 == 200) {
            house.Hold();
            boom.Hold();
        }
        ++step;
        for (test::Link& link : links) {
            link.Follow();
        }
    };
}

TEST_F(Runs, TheSameInputsGiveTheSameState) {
    std::vector<std::uint64_t> hashes;
    for (int run = 0; run < 3; ++run) {
        std::vector<test::Link> links;
        BuildBusyScene(links, run < 2 ? 6.0f : 6.001f);
        RunFixedSteps(3000);
        hashes.push_back(GetEngine().StateHash());
        RestartEngine();
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_NE(hashes[0], hashes[2]) << "a millimetre elsewhere must show";
}

TEST_F(Runs, TimedStepsGoAsUntimedOnes) {
    // Untimed, timed in the solver only (as the benchmark times it), and timed whole (as a run with a report).
    std::vector<std::uint64_t> hashes;
    for (int run = 0; run < 3; ++run) {
        std::vector<test::Link> links;
        BuildBusyScene(links);
        engine::PhysicsSystem& physics = engine::PhysicsSystem::Get();
        if (run == 1) {
            physics.MeasureSolver();
        } else if (run == 2) {
            physics.MeasureSteps();
        }
        RunFixedSteps(300);
        hashes.push_back(GetEngine().StateHash());
        if (run == 0) {
            EXPECT_EQ(physics.SolverSeconds(), 0);
            EXPECT_EQ(physics.StepSeconds(), 0);
        } else if (run == 1) {
            EXPECT_GT(physics.SolverSeconds(), 0);
            EXPECT_EQ(physics.StepSeconds(), 0) << "the caller times the whole step";
        } else {
            EXPECT_GT(physics.SolverSeconds(), 0);
            EXPECT_GT(physics.StepSeconds(), physics.SolverSeconds());
        }
        RestartEngine();
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_EQ(hashes[0], hashes[2]);
}

TEST_F(Runs, BodiesAndJointsComeFromContent) {
    GameObject& machine = Spawn(R"(
name: Lift
position: [0, 2, 0]
BoxCollider: {size: [2, 1, 2], material: {friction: 0.9, bounciness: 0.1}}
Rigidbody: {mass: 4, isKinematic: true, interpolation: Interpolate}
children:
  - name: Arm
    position: [0, 1, 0]
    layer: 9
    SphereCollider: {radius: 0.3}
    CapsuleCollider: {height: 2, radius: 0.2, direction: Z, isTrigger: true}
    Rigidbody: {mass: 0.5, angularDrag: 1}
    ConfigurableJoint:
      connectedBody: ..
      axis: [1, 0, 0]
      xMotion: Locked
      yMotion: Locked
      zMotion: Locked
      angularXMotion: Limited
      angularYMotion: Locked
      angularZMotion: Locked
      lowAngularXLimit: {limit: -45}
      highAngularXLimit: {limit: 45}
      angularXDrive: {positionSpring: 1e9, positionDamper: 1, maximumForce: 9999999}
      targetRotation: [30, 0, 0]
)");
    RunSeconds(1);
    const Ref<Transform> arm = machine.GetTransform().Find("Arm");
    ASSERT_TRUE(arm);
    // The arm settles at -30 for a target of 30: the joint's target rotation is the inverse of the
    // turn that it gives the arm. Both lie within the limits of -45 and 45.
    EXPECT_NEAR(Quaternion::Angle(arm->LocalRotation(), Quaternion::Euler(-30, 0, 0)), 0, 0.1f);
    EXPECT_FLOAT_EQ(machine.GetComponent<Rigidbody>()->Mass(), 4);
    EXPECT_FLOAT_EQ(machine.GetComponent<Collider>()->SharedMaterial()->friction, 0.9f);
    EXPECT_EQ(arm->GetComponent<CapsuleCollider>()->Direction(), CapsuleDirection::Z);
}

// One field for each way to write a mask in content: a list of layers, all except a list, the word
// All, and a signed number.
struct Sensor : Component {
    LayerMask sees;
    LayerMask misses;
    LayerMask all;
    LayerMask signedForm;

    static void DescribeFields(FieldTable<Sensor>& fields) {
        fields.Add("sees", &Sensor::sees);
        fields.Add("misses", &Sensor::misses);
        fields.Add("all", &Sensor::all);
        fields.Add("signedForm", &Sensor::signedForm);
    }
};
SITEWORK_COMPONENT(Sensor);

TEST_F(Runs, LayerMasksComeFromContent) {
    const Sensor& sensor = *Spawn("{name: S, Sensor: {sees: [0, 4, 21], misses: {except: [2]}, all: All, "
                                  "signedForm: -5}}")
                                .GetComponent<Sensor>();
    EXPECT_EQ(sensor.sees, LayerMask::Of(0, 4, 21));
    EXPECT_EQ(sensor.misses, LayerMask::DefaultRaycast());
    EXPECT_EQ(sensor.all, LayerMask::All());
    // -5 in two's complement has each bit set except bit 2, as ~4 = -5, which is the same mask as
    // `except: [2]`.
    EXPECT_EQ(sensor.signedForm, LayerMask::DefaultRaycast());
    // Layers go from 0 to 31, so 32 is the first index to be refused.
    EXPECT_THROW(Spawn("{name: T, Sensor: {sees: [32]}}"), std::exception);
}

/// Counts the hits of its particle system.
class HitCounter : public Component, public IParticleCollisionHandler {
public:
    int hits = 0;
    std::vector<ParticleCollisionEvent> events;

    void OnParticleCollision(GameObject& other) override {
        hits += GetComponent<ParticleSystem>()->GetCollisionEvents(other, events);
        lastHit = other.Name();
    }

    std::string lastHit;
};

TEST_F(Runs, ParticlesHitCollidersOnTheirLayers) {
    GameObject& bed = GameObject::Create("Bed");
    // Layer 15 is the one bit of `collidesWith: 0x8000`, as 1 << 15 = 0x8000.
    bed.SetLayer(15);
    bed.AddComponent<BoxCollider>().SetSize({4, 0.2f, 4});
    GameObject& roof = GameObject::Create("Roof"); // on another layer, so the stream passes through
    roof.SetLayer(4);
    roof.GetTransform().SetPosition({0, 2, 0});
    roof.AddComponent<BoxCollider>().SetSize({4, 0.2f, 4});
    GameObject& spout = Spawn(R"(
name: Spout
position: [0, 4, 0]
rotation: [90, 0, 0]
ParticleSystem:
  main: {duration: 10, loop: false, startSpeed: 1, startLifetime: 5, gravityModifier: 1}
  emission: {rateOverTime: 30}
  shape: {radius: 0.1, angle: 5}
  collision: {enabled: true, collidesWith: 0x8000}
)");
    HitCounter& counter = spout.AddComponent<HitCounter>();
    RunSeconds(3);
    // At 30 a second, 3 s emit about 90 particles. A fall of 3.9 m from a speed of 1 m/s takes
    // about 0.8 s, so some 66 have landed, and 40 leaves a margin.
    EXPECT_GT(counter.hits, 40);
    EXPECT_EQ(counter.lastHit, "Bed");
    ASSERT_FALSE(counter.events.empty());
    // The bed is 0.2 m thick about y = 0, so its top is at 0.1; a hit on the roof would lie at
    // 2.1.
    EXPECT_NEAR(counter.events.back().intersection.y, 0.1f, 0.02f);
    EXPECT_EQ(counter.events.back().normal, Vector3::Up());
}

} // namespace
} // namespace sitework
