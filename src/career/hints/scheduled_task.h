/// A hint or reminder that the tick scheduler fires during play: what must hold, what it does and how often.
#pragma once

#include <cstdint>
#include <functional>

namespace sitework {

class ScheduledTask {
public:
    using Condition = std::function<bool()>;
    using Action = std::function<void()>;

    /// Due on every tick.
    static constexpr std::int32_t kEveryTick = -1;
    /// Never due by ticking; it can still run in the start pass.
    static constexpr std::int32_t kNeverByTicking = 0;

    /// An interval in ticks of one second: the task is due on every tick whose number is a multiple of it.
    /// A persistent task survives the hint option that shows each hint once.
    ScheduledTask(Condition condition, Action action, std::int32_t interval, bool runAtStart, bool persistent);

    bool IsDue(std::int32_t tickCount) const;
    /// False without a condition.
    bool Holds() const;
    void Run() const;

    std::int32_t GetInterval() const { return interval; }
    bool GetRunAtStart() const { return runAtStart; }
    bool GetPersistent() const { return persistent; }

private:
    Condition condition;
    Action action;
    std::int32_t interval = kNeverByTicking;
    bool runAtStart = false;
    bool persistent = false;
};

} // namespace sitework
