/*
 * Runs each scene twice on a freshly restarted engine, once with KeepEveryBodyInStep() and once
 * without. Both runs let the bodies fall asleep, apply one cause and record floats after each step
 * or frame. The two recordings must be equal, so nothing but that one switch may differ between
 * the runs, not even the order in which bodies are listed. The first test covers bodies that leave
 * the step altogether, the second jointed bodies, which stay in it.
 */
#include "engine/physics/physics_system.h"
#include "engine_api/physics/physics.h"
#include "engine_api/physics/raycast_hit.h"
#include "machine_rig.h"
#include "support/engine_test.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace sitework {
namespace {

class Resting : public test::EngineTest {
protected:
    /// A wheeled body with a crate on its deck, and another far away on ground of its own.
    struct Scene {
        GameObject* ground = nullptr;
        Rigidbody* machine = nullptr;
        Rigidbody* crate = nullptr;
        Rigidbody* bystander = nullptr;
        // Track() writes the bodies in this order, so a cause that makes a body appends it and
        // leaves the earlier places alone.
        std::vector<Ref<Rigidbody>> bodies;
    };

    static GameObject& Crate(std::string name, const Vector3& at) {
        GameObject& crate = GameObject::Create(std::move(name));
        crate.GetTransform().SetPosition(at);
        crate.AddComponent<BoxCollider>();
        return crate;
    }

    static Scene MakeScene() {
        Scene scene;
        scene.ground = &test::MakeGround(20);
        // The bystander gets ground of its own, so that lowering or destroying `scene.ground`
        // reaches the machine and not it.
        test::MakeGround(20).GetTransform().SetPosition({40, -0.5f, 0});
        scene.machine = &test::MakeWheeledBody({0, 1.3f, 0}, 10);
        scene.crate = &Crate("Load", {0, 2.3f, 0}).AddComponent<Rigidbody>();
        scene.bystander = &test::MakeWheeledBody({40, 1.3f, 0}, 10);
        scene.bodies = {*scene.machine, *scene.crate, *scene.bystander};
        return scene;
    }

    /// Every body's pose, motion and sleep after each of `steps` steps; `stirred` when the machine was awake in one.
    std::vector<float> Track(const Scene& scene, int steps, bool& stirred) {
        std::vector<float> track;
        stirred = false;
        for (int step = 0; step < steps; ++step) {
            // One step at a time, so that a difference in a single step shows even if both runs
            // end in the same pose.
            RunFixedSteps(1);
            // Latched, since the machine may wake and fall asleep again within the tracked steps.
            stirred = stirred || !scene.machine->IsSleeping();
            for (const Ref<Rigidbody>& body : scene.bodies) {
                if (!body) {
                    continue;
                }
                test::AppendState(track, *body);
            }
        }
        return track;
    }
};

TEST_F(Resting, ABodyRestingOutOfTheStepComesBackForWhateverWouldWakeItAsIfItHadNeverBeenOut) {
    struct Cause {
        std::string name;
        std::function<void(Scene&)> apply;
        bool everywhere = false; // it wakes the bystander too
    };
    const std::vector<Cause> causes{
        {"woken", [](Scene& scene) { scene.machine->WakeUp(); }},
        {"pushed", [](Scene& scene) { scene.machine->AddForce({0, 0, 40}, ForceMode::Impulse); }},
        {"given a velocity", [](Scene& scene) { scene.machine->SetVelocity({1, 0, 0}); }},
        {"moved", [](Scene& scene) { scene.machine->GetTransform().SetPosition({0, 1.6f, 0}); }},
        {"its mass changed", [](Scene& scene) { scene.machine->SetMass(14); }},
        {"switched off", [](Scene& scene) { scene.machine->SetEnabled(false); }},
        {"its wheel driven",
         [](Scene& scene) { scene.machine->GetComponentsInChildren<WheelCollider>().front()->SetMotorTorque(30); }},
        {"its ground let down", [](Scene& scene) { scene.ground->GetTransform().SetPosition({0, -0.7f, 0}); }},
        {"its ground taken away", [](Scene& scene) { Destroy(*scene.ground); }},
        {"the gravity turned", [](Scene&) { Physics::SetGravity({0, -9.81f, 1}); }, true},
        {"the crate on it woken, which shares its island", [](Scene& scene) { scene.crate->WakeUp(); }},
        {"struck by a falling crate",
         [](Scene& scene) { scene.bodies.push_back(Crate("Falling", {1, 4, 1}).AddComponent<Rigidbody>()); }},
        {"a kinematic body driven into it",
         [](Scene& scene) {
             // The pusher goes 0.05 m a step from x = 4, so 120 steps carry it about 6 m, to x =
             // -2, through the machine at x = 0.
             GameObject& pusher = Crate("Pusher", {4, 1.3f, 0});
             Rigidbody& body = pusher.AddComponent<Rigidbody>();
             body.SetKinematic(true);
             // `body` is a reference, so the capture stays bound to the component after this
             // lambda has returned.
             pusher.AddComponent<test::FixedTicker>().tick = [&body] {
                 body.MovePosition(body.Position() + Vector3{-0.05f, 0, 0});
             };
             scene.bodies.push_back(body);
         }},
        {"a joint made on it",
         [](Scene& scene) {
             GameObject& weight = Crate("Weight", {3, 1.3f, 0});
             Rigidbody& body = weight.AddComponent<Rigidbody>();
             body.SetMass(3);
             // The joint sits on the weight and nothing is called on the machine itself, which has
             // to wake through the connection.
             weight.AddComponent<FixedJoint>().SetConnectedBody(*scene.machine);
             scene.bodies.push_back(body);
         }},
    };
    constexpr int kSteps = 120;
    for (const Cause& cause : causes) {
        SCOPED_TRACE(cause.name);
        std::vector<float> tracks[2];
        for (const bool restsOut : {false, true}) {
            RestartEngine();
            if (!restsOut) {
                // Set after the restart and before any body exists, so that no body has rested out
                // by the time it takes effect.
                engine::PhysicsSystem::Get().KeepEveryBodyInStep();
            }
            Scene scene = MakeScene();
            RunSeconds(8);
            // These assertions return from the test, so one failure also leaves the later causes
            // untried.
            ASSERT_TRUE(scene.machine->IsSleeping());
            ASSERT_TRUE(scene.crate->IsSleeping());
            // The machine, the crate and the bystander make 3. The check proves that the two runs
            // really differ, without which equal tracks would mean nothing.
            ASSERT_EQ(engine::PhysicsSystem::Get().BodiesRestingOut(), restsOut ? 3 : 0);
            // Out of the step, a body is found by rays as before.
            const std::optional<RaycastHit> hit = Physics::Raycast(Ray({40, 10, 0}, Vector3::Down()), 20);
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->collider->AttachedRigidbody().Get(), scene.bystander);
            // And by overlaps, each of the bodies that the sphere reaches.
            std::vector<const Rigidbody*> overlapped;
            for (const Ref<Collider>& collider : Physics::OverlapSphere(scene.crate->Position(), 0.8f)) {
                overlapped.push_back(collider->AttachedRigidbody().Get());
            }
            // Exactly once each: a body missing from the query, or found both in and out of the
            // step, fails here.
            EXPECT_TRUE(std::ranges::count(overlapped, scene.crate) == 1 &&
                        std::ranges::count(overlapped, scene.machine) == 1);

            cause.apply(scene);
            bool stirred = false;
            tracks[restsOut ? 1 : 0] = Track(scene, kSteps, stirred);
            // Without this, a cause that did not reach the machine could pass, as two sleeping
            // tracks are equal.
            EXPECT_TRUE(stirred) << "the cause reaches the machine";
            if (restsOut && !cause.everywhere) {
                EXPECT_TRUE(scene.bystander->IsSleeping());
                // At least 1, since the machine and the crate may have come to rest out again by
                // now.
                EXPECT_GE(engine::PhysicsSystem::Get().BodiesRestingOut(), 1) << "the bystander rests out still";
            }
        }
        ASSERT_EQ(tracks[0].size(), tracks[1].size());
        // Compared as floats, so 0.0 and -0.0 count as equal, while a NaN in either track fails
        // the test.
        EXPECT_TRUE(tracks[0] == tracks[1]) << "every step the same as with every body in it";
    }
}

// Bodies joined by joints do not leave the step, so the count of bodies resting out is 0 in both
// runs and cannot tell them apart; only the tracks can.
TEST_F(Resting, ABodyAsleepBesideAJointIsLeftOutOfThePassesAndComesBackForWhateverWakesItAsIfItWereWalked) {
    struct Cause {
        std::string name;
        std::function<void(test::Machine&, std::vector<Ref<Rigidbody>>&)> apply;
    };
    // The first cause does nothing, which checks that a machine left asleep shows the same poses
    // in both runs.
    const std::vector<Cause> causes{
        {"sleeping on", [](test::Machine&, std::vector<Ref<Rigidbody>>&) {}},
        {"struck by a falling crate",
         [](test::Machine&, std::vector<Ref<Rigidbody>>& bodies) {
             bodies.push_back(Crate("Falling", {1, 4, -2.5f}).AddComponent<Rigidbody>());
         }},
        {"its bucket woken",
         [](test::Machine& machine, std::vector<Ref<Rigidbody>>&) { machine.links.back().body->WakeUp(); }},
        {"its boom driven", [](test::Machine& machine, std::vector<Ref<Rigidbody>>&) { machine.links[1].Move(0.2f); }},
        {"its chassis pushed",
         [](test::Machine& machine, std::vector<Ref<Rigidbody>>&) {
             machine.chassis->AddForce({0, 0, 20}, ForceMode::Impulse);
         }},
        {"its load set down",
         [](test::Machine& machine, std::vector<Ref<Rigidbody>>&) {
             machine.load->GetTransform().SetPosition(machine.load->GetTransform().Position() + Vector3{0, -0.2f, 0});
         }},
    };
    for (const Cause& cause : causes) {
        SCOPED_TRACE(cause.name);
        std::vector<float> tracks[2];
        for (const bool walked : {true, false}) {
            RestartEngine();
            if (walked) {
                engine::PhysicsSystem::Get().KeepEveryBodyInStep();
            }
            test::MakeGround(40);
            test::Machine machine = test::MakeDigger({0, 1.2f, 0});
            // Chassis, load, then the links in order; a body that a cause adds comes last, so each
            // float keeps its place in both tracks.
            std::vector<Ref<Rigidbody>> bodies{*machine.chassis, *machine.load};
            for (const test::Link& link : machine.links) {
                bodies.emplace_back(*link.body);
            }
            for (const Ref<Rigidbody>& body : bodies) {
                body->drag = 0.5f; // which each step before the solver's applies to a body awake
            }
            RunSeconds(8);
            for (const Ref<Rigidbody>& body : bodies) {
                ASSERT_TRUE(body->IsSleeping());
            }
            ASSERT_EQ(engine::PhysicsSystem::Get().BodiesRestingOut(), 0) << "a jointed body stays in the step";
            cause.apply(machine, bodies);
            // The poses that the passes write, drawn between steps, with the solver's own and the bodies' sleep.
            std::vector<float>& track = tracks[walked ? 0 : 1];
            for (int frame = 0; frame < 90; ++frame) {
                RunFrames(1);
                for (const Ref<Rigidbody>& body : bodies) {
                    const Transform& transform = body->GetTransform();
                    const Vector3 shown = transform.Position();
                    const Quaternion turned = transform.Rotation();
                    const Vector3 position = body->Position();
                    const Vector3 velocity = body->Velocity();
                    // 14 floats a body and frame: 3 for the shown position, 4 for the rotation, 3
                    // and 3 for the body's position and velocity, 1 for sleep.
                    track.insert(track.end(), {shown.x, shown.y, shown.z, turned.x, turned.y, turned.z, turned.w,
                                               position.x, position.y, position.z, velocity.x, velocity.y, velocity.z,
                                               body->IsSleeping() ? 1.0f : 0.0f});
                }
            }
        }
        ASSERT_EQ(tracks[0].size(), tracks[1].size());
        EXPECT_TRUE(tracks[0] == tracks[1]) << "every frame the same as with every body walked by every pass";
    }
}

} // namespace
} // namespace sitework
