#include "engine/core/engine.h"
#include "engine/physics/machine_rig.h"
#include "engine/physics/physics_system.h"
#include "engine_api/math/random.h"
#include "engine_api/time/thread_clock.h"
#include "engine_api/time/time.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>

namespace sitework {
namespace {

/// A site at work: one machine slewing and lifting on six joints, nine parked beside it, a hundred boxes at rest
/// and five hundred static colliders around.
struct Site {
    std::vector<test::Machine> machines;

    Site() {
        test::MakeGround(600);
        for (int i = 0; i < 10; ++i) {
            test::Machine machine =
                test::MakeDigger({static_cast<float>(i % 5) * 15, 1.2f, static_cast<float>(i / 5) * 20});
            // The sixth joint: an outrigger that slides down from the back of the body.
            machine.links.push_back(
                test::AddLink(*machine.chassis, {0, -0.3f, -3.2f}, 0.5f, 1, Vector3::Down(), true, {90, 0, 0}));
            machines.push_back(std::move(machine));
        }
        for (int i = 0; i < 100; ++i) {
            GameObject& box = GameObject::Create("Crate");
            box.GetTransform().SetPosition(
                {static_cast<float>(i % 10) * 1.5f - 40, 0.5f, static_cast<float>(i / 10) * 1.5f});
            box.AddComponent<BoxCollider>();
            box.AddComponent<Rigidbody>();
        }
        for (int i = 0; i < 500; ++i) {
            GameObject& post = GameObject::Create("Post");
            post.GetTransform().SetPosition({Random::Range(-250.0f, 250.0f), 1, Random::Range(60.0f, 250.0f)});
            post.AddComponent<BoxCollider>().SetSize({0.3f, 2, 0.3f});
        }
    }

    /// What the working machine's parts do before each step.
    void Work(int step) {
        test::Link& house = machines[0].links[0];
        test::Link& boom = machines[0].links[1];
        if (step % 200 == 0) {
            house.Move(0.5f);
            boom.Move(step % 400 == 0 ? -0.1f : 0.1f);
        }
        for (test::Link& link : machines[0].links) {
            link.Follow();
        }
    }
};

void StepBusySite(benchmark::State& state) {
    engine::Engine engine;
    Site site;
    engine::PhysicsSystem& physics = engine::PhysicsSystem::Get();
    int step = 0;
    for (; step < 300; ++step) { // the parked machines and the boxes settle and fall asleep
        site.Work(step);
        engine.RunFrame(Time::FixedDeltaTime());
    }
    // The library times the row's whole steps: the physics times only the solver inside them.
    physics.MeasureSolver();
    const double solverBefore = physics.SolverSeconds();
    for (auto _ : state) {
        site.Work(step++);
        physics.FixedStep();
    }
    const double solver = (physics.SolverSeconds() - solverBefore) / static_cast<double>(state.iterations());
    state.counters["solver_us"] = solver * 1e6;
    state.SetLabel("target: under 1 ms, at most 1.3 times solver_us");
}
BENCHMARK(StepBusySite)->Unit(benchmark::kMicrosecond);

/// A yard whose contacts stay awake: 96 crates in stacks of two, ten machines of three boxes each on the ground
/// beside them, and five hundred posts around. The same scene is built through the engine and straight on the solver,
/// so that the two steps compare what the engine adds: keeping the scene and the solver in step, naming the
/// contacts, and telling the listeners.
struct Yard {
    static constexpr int kCrates = 96;
    static constexpr int kMachines = 10;
    static constexpr int kPosts = 500;
    static constexpr float kCrateMass = 1.0f;
    static constexpr float kMachineMass = 10.0f;

    static Vector3 CratePosition(int i) {
        return {static_cast<float>(i / 2 % 8) * 1.5f - 40, 0.5f + static_cast<float>(i % 2),
                static_cast<float>(i / 16) * 1.5f};
    }
    static Vector3 MachinePosition(int i) {
        return {static_cast<float>(i % 5) * 6, 0.75f, static_cast<float>(i / 5) * 8};
    }
    /// The chassis, the cab on it and the arm before it, in the machine's frame: centre and size.
    static constexpr std::array<std::array<Vector3, 2>, 3> kMachineParts{{
        {{{0, 0, 0}, {2.5f, 1.5f, 4}}},
        {{{0, 1.25f, -0.5f}, {1.5f, 1, 1.5f}}},
        {{{0, 0.25f, 2.75f}, {0.5f, 0.5f, 1.5f}}},
    }};
    static Vector3 PostPosition(int i) {
        return {static_cast<float>(i % 25) * 8 - 100, 1, static_cast<float>(i / 25) * 8 + 60};
    }
};

/// The yard through the engine, its bodies kept awake; only the step is timed.
void StepAwakeYard(benchmark::State& state) {
    engine::Engine engine;
    test::MakeGround(600);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < Yard::kCrates; ++i) {
        GameObject& crate = GameObject::Create("Crate");
        crate.GetTransform().SetPosition(Yard::CratePosition(i));
        crate.AddComponent<BoxCollider>();
        bodies.push_back(&crate.AddComponent<Rigidbody>());
        bodies.back()->SetMass(Yard::kCrateMass);
    }
    for (int i = 0; i < Yard::kMachines; ++i) {
        GameObject& machine = GameObject::Create("Machine");
        machine.GetTransform().SetPosition(Yard::MachinePosition(i));
        for (const auto& [center, size] : Yard::kMachineParts) {
            GameObject& part = GameObject::Create("Part", machine.GetTransform());
            part.GetTransform().SetLocalPosition(center);
            part.AddComponent<BoxCollider>().SetSize(size);
        }
        bodies.push_back(&machine.AddComponent<Rigidbody>());
        bodies.back()->SetMass(Yard::kMachineMass);
    }
    for (int i = 0; i < Yard::kPosts; ++i) {
        GameObject& post = GameObject::Create("Post");
        post.GetTransform().SetPosition(Yard::PostPosition(i));
        post.AddComponent<BoxCollider>().SetSize({0.3f, 2, 0.3f});
    }
    engine::PhysicsSystem& physics = engine::PhysicsSystem::Get();
    for (int step = 0; step < 100; ++step) { // settled on the ground
        engine.RunFrame(Time::FixedDeltaTime());
    }
    for (auto _ : state) {
        for (Rigidbody* body : bodies) {
            body->WakeUp();
        }
        const double start = ThreadProcessorSeconds();
        physics.FixedStep();
        state.SetIterationTime(ThreadProcessorSeconds() - start);
    }
    state.SetLabel("target: under 1 ms, at most 1.2 times BareSolverAwakeYard");
}
BENCHMARK(StepAwakeYard)->UseManualTime()->Unit(benchmark::kMicrosecond);

/// The same yard built straight on the solver, with the engine's solver settings: the yardstick for the row above.
void BareSolverAwakeYard(benchmark::State& state) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity({0, -9.81, 0});
    btContactSolverInfo& info = world.getSolverInfo();
    info.m_numIterations = 30;
    info.m_globalCfm = 1e-9;
    info.m_minimumSolverBatchSize = 1;
    info.m_splitImpulse = true;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    const auto add = [&](btCollisionShape* shape, const Vector3& at, float mass) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) {
            shape->calculateLocalInertia(mass, inertia);
        }
        auto body =
            std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        if (mass > 0) {
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        world.addRigidBody(body.get());
        objects.push_back(std::move(body));
    };
    const auto box = [&](const Vector3& size) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x / 2, size.y / 2, size.z / 2)));
        return shapes.back().get();
    };
    add(box({600, 1, 600}), {0, -0.5f, 0}, 0);
    for (int i = 0; i < Yard::kCrates; ++i) {
        add(box({1, 1, 1}), Yard::CratePosition(i), Yard::kCrateMass);
    }
    for (int i = 0; i < Yard::kMachines; ++i) {
        auto compound = std::make_unique<btCompoundShape>();
        for (const auto& [center, size] : Yard::kMachineParts) {
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(center.x, center.y, center.z)),
                                    box(size));
        }
        btCompoundShape* machine = compound.get();
        shapes.push_back(std::move(compound));
        add(machine, Yard::MachinePosition(i), Yard::kMachineMass);
    }
    for (int i = 0; i < Yard::kPosts; ++i) {
        add(box({0.3f, 2, 0.3f}), Yard::PostPosition(i), 0);
    }
    for (int step = 0; step < 100; ++step) {
        world.stepSimulation(Time::FixedDeltaTime(), 0, Time::FixedDeltaTime());
    }
    for (auto _ : state) {
        const double start = ThreadProcessorSeconds();
        world.stepSimulation(Time::FixedDeltaTime(), 0, Time::FixedDeltaTime());
        state.SetIterationTime(ThreadProcessorSeconds() - start);
    }
    for (const auto& object : objects) {
        world.removeCollisionObject(object.get());
    }
    state.SetLabel("target: under 1 ms");
}
BENCHMARK(BareSolverAwakeYard)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sitework
