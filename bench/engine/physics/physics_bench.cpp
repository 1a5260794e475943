#include "engine/core/engine.h"
#include "engine/physics/machine_rig.h"
#include "engine/physics/physics_system.h"
#include "engine_api/math/random.h"
#include "engine_api/time/time.h"

#include <benchmark/benchmark.h>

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
    const double solverBefore = physics.SolverSeconds();
    for (auto _ : state) {
        site.Work(step++);
        physics.FixedStep();
    }
    const double solver = (physics.SolverSeconds() - solverBefore) / static_cast<double>(state.iterations());
    state.counters["solver_us"] = solver * 1e6;
    state.SetLabel("target: under 1 ms, and at most 1.5 times solver_us");
}
BENCHMARK(StepBusySite)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sitework
