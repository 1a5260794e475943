// The running engine: it owns the systems and the scenes, and steps them a frame at a time.
#include "engine/core/engine.h"

#include "engine/audio/audio_system.h"
#include "engine/canvas/canvas_system.h"
#include "engine/core/state_hasher.h"
#include "engine/coroutines/delayed_calls.h"
#include "engine/coroutines/scheduler.h"
#include "engine/gui/gui_system.h"
#include "engine/input/input_system.h"
#include "engine/objects/life_cycle.h"
#include "engine/particles/particle_world.h"
#include "engine/physics/physics_system.h"
#include "engine/rendering/render_system.h"
#include "engine/resources/resource_store.h"
#include "engine/system/host.h"
#include "engine/time/frame_clock.h"
#include "engine_api/math/random.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"

#include <random>

namespace sitework::engine {
namespace {
// Runs one engine at a time, reachable through this pointer. The constructor sets up the host and
// the random source and then makes the systems; RunFrame takes them through the phases of a frame
// in a fixed order, with the ticks of components and the coroutines in between. Stop undoes it
// all, both for the destructor and for a constructor that fails halfway.
Engine* current = nullptr;
}

template <class System>
void Engine::AddSystem() {
    systems.push_back(std::make_unique<System>());
}

/// Within each phase of a frame the systems run in this order.
void Engine::AddSystems() {
    // This is also the order of construction, and Stop destroys the systems in reverse, so the
    // clock is made first and goes last.
    AddSystem<FrameClock>();
    AddSystem<LifeCycle>();
    AddSystem<Scheduler>();
    AddSystem<DelayedCalls>();
    AddSystem<ResourceStore>();
    AddSystem<InputSystem>();
    AddSystem<PhysicsSystem>();
    AddSystem<ParticleWorld>();
    AddSystem<AudioSystem>();
    AddSystem<CanvasSystem>();
    AddSystem<GuiSystem>();
    AddSystem<RenderSystem>();
}

Engine::Engine(RunSettings engineSettings) : settings(std::move(engineSettings)) {
    if (current) {
        throw std::logic_error("an engine is running already");
    }
    ResetEngineStatics();
    // Set before AddSystems, since a system's constructor may already ask for the current engine.
    current = this;
    try {
        // Random is seeded in each run, while the host is handed the seed only in a deterministic
        // one.
        const std::uint64_t seed = settings.seed ? *settings.seed : std::random_device()();
        Host::Configure({.headless = settings.headless,
                         .screenSize = {settings.width, settings.height},
                         .dpi = settings.dpi,
                         .dataDirectory = settings.dataDirectory,
                         .seed = settings.deterministic ? std::optional(seed) : std::nullopt});
        Random::Seed(seed);
        AddSystems();
        // Counted once the systems exist, so that Stop can tell the statics they rest on from
        // those that came later.
        ownStatics = EngineStaticCount();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the systems made
        // so far, and current, are cleared here.
        Stop();
        throw;
    }
}

Engine::~Engine() {
    Stop();
}

void Engine::Stop() {
    // Objects and statics go while the systems can still take back what they hold.
    if (LifeCycle* lifeCycle = LifeCycle::TryGet()) {
        lifeCycle->DestroyEverything();
    }
    ResetEngineStatics(ownStatics);
    // A vector does not promise in which order it destroys its elements; popping from the back
    // does.
    while (!systems.empty()) {
        systems.pop_back();
    }
    // The remaining statics can go now that no system stands on them.
    ResetEngineStatics();
    current = nullptr;
}

Engine& Engine::Current() {
    assert(current && "the engine is not running");
    return *current;
}

Engine* Engine::TryCurrent() {
    return current;
}

void Engine::RunFrame(double elapsedSeconds) {
    LifeCycle& lifeCycle = LifeCycle::Get();
    Scheduler& scheduler = Scheduler::Get();

    // Time moves before anything else, so the whole frame, its fixed steps included, works with
    // the new clock.
    FrameClock::Get().Advance(elapsedSeconds);
    ForEachSystem(&EngineSystem::BeginFrame);
    lifeCycle.RunStarts();
    RunFixedSteps();

    ForEachSystem(&EngineSystem::BeforeUpdate);
    lifeCycle.RunTick(LifeCycle::Tick::Frame);
    // Delayed calls run after the components' tick and before the coroutines of the same frame.
    DelayedCalls::Get().RunDue();
    scheduler.RunPhase(Scheduler::Phase::Update);
    ForEachSystem(&EngineSystem::AfterUpdate);

    lifeCycle.RunTick(LifeCycle::Tick::Late);
    ForEachSystem(&EngineSystem::AfterLateUpdate);
    ForEachSystem(&EngineSystem::Render);

    scheduler.RunPhase(Scheduler::Phase::EndOfFrame);
    // Comes after the end-of-frame coroutines, which can therefore still use objects whose
    // destruction was put off.
    lifeCycle.FinishFrame();
    ForEachSystem(&EngineSystem::EndFrame);
    Host::EndFrame(elapsedSeconds);
}

void Engine::RunFixedSteps() {
    // The clock decides how many steps are due, so a frame can have none or several. In each one
    // the components act first, then the systems, then the coroutines that wait for a fixed step.
    while (FrameClock::Get().NextFixedStep()) {
        LifeCycle::Get().RunTick(LifeCycle::Tick::Fixed);
        ForEachSystem(&EngineSystem::FixedStep);
        Scheduler::Get().RunPhase(Scheduler::Phase::Fixed);
    }
}

void Engine::ForEachSystem(void (EngineSystem::*phase)()) {
    for (const auto& system : systems) {
        (*system.*phase)();
    }
}

void Engine::SendApplicationPause(bool paused) {
    LifeCycle::Get().SendApplicationPause(paused);
}

void Engine::SendApplicationQuit() {
    LifeCycle::Get().SendApplicationQuit();
}

// The hash depends on the order in which bytes are added, so two runs can be compared only if
// their systems stand in the same order.
StateHasher Engine::HashedState() const {
    StateHasher hasher;
    for (const auto& system : systems) {
        system->HashState(hasher);
    }
    return hasher;
}

std::uint64_t Engine::StateHash() const {
    return HashedState().Value();
}

// Hashes the whole state anew, as StateHash does; a caller that needs both numbers pays for two
// passes.
int Engine::NonFiniteStateValues() const {
    return HashedState().NonFiniteCount();
}

} // namespace sitework::engine
