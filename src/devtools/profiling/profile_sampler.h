/// Measures how long a piece of code takes. A sampler begun while another runs adds its time to the other's child
/// time, so that each tells its total and its own time. The code under measurement makes and keeps its samplers.
#pragma once

#include <chrono>
#include <string>

namespace sitework {

class ProfileSampler {
public:
    explicit ProfileSampler(std::string name = {}) : name(std::move(name)) {}
    ~ProfileSampler();
    ProfileSampler(const ProfileSampler&) = delete;
    ProfileSampler& operator=(const ProfileSampler&) = delete;

    void Begin();
    void End();
    /// Stops the clock and forgets the nesting, leaving the shared stack as it is.
    void Stop();
    void Reset();

    /// Milliseconds of all runs.
    double Elapsed() const;
    /// Less the time of the samplers that ran inside.
    double SelfTime() const { return Elapsed() - childTime; }
    double ChildTime() const { return childTime; }
    int CallCount() const { return callCount; }
    void SetCallCount(int value) { callCount = value; }
    bool IsRunning() const { return running; }
    const std::string& Name() const { return name; }

    /// Begins the sampler for as long as it lives.
    class Scope {
    public:
        explicit Scope(ProfileSampler& sampler) : sampler(sampler) { sampler.Begin(); }
        ~Scope() { sampler.End(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ProfileSampler& sampler;
    };

private:
    using Clock = std::chrono::steady_clock;

    std::string name;
    Clock::duration total{};
    Clock::time_point started;
    bool running = false;
    int depth = 0;
    double childTime = 0;
    double lastElapsed = 0;
    int callCount = 0;
};

} // namespace sitework
