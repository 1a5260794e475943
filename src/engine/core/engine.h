/// The running engine: it owns the systems and the scenes, and steps them a frame at a time.
#pragma once

#include "engine/core/engine_system.h"
#include "engine/core/run_settings.h"

#include <memory>
#include <vector>

namespace sitework::engine {

/// One at a time. Destroying it destroys every object and resets every static, so another can follow.
class Engine {
public:
    /// The length of a frame in replays and tests.
    static constexpr double kFixedFrameSeconds = 1.0 / 30.0;

    explicit Engine(RunSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// Available from the moment that the first system is made.
    static Engine& Current();
    static Engine* TryCurrent();

    const RunSettings& Settings() const { return settings; }

    void RunFrame(double elapsedSeconds = kFixedFrameSeconds);

    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    /// Covers the name, activity and pose of every object, and what the systems add.
    std::uint64_t StateHash() const;
    /// How many numbers of that state are infinite or not a number.
    int NonFiniteStateValues() const;

private:
    template <class System>
    void AddSystem();
    void AddSystems();
    void Stop();
    void RunFixedSteps();
    void ForEachSystem(void (EngineSystem::*phase)());
    StateHasher HashedState() const;

    RunSettings settings;
    std::vector<std::unique_ptr<EngineSystem>> systems;
    std::size_t ownStatics = 0; // those that the systems stand on, such as the window
};

} // namespace sitework::engine
