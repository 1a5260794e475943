// A hint or reminder that the tick scheduler fires during play: what must hold, what it does and how often.
#include "career/hints/scheduled_task.h"

#include <utility>

namespace sitework {

ScheduledTask::ScheduledTask(Condition condition, Action action, std::int32_t interval, bool runAtStart,
                             bool persistent)
    : condition(std::move(condition)),
      action(std::move(action)),
      interval(interval),
      runAtStart(runAtStart),
      persistent(persistent) {}

bool ScheduledTask::IsDue(std::int32_t tickCount) const {
    return interval == kEveryTick || (interval > 0 && tickCount % interval == 0);
}

bool ScheduledTask::Holds() const {
    return condition && condition();
}

void ScheduledTask::Run() const {
    if (action) {
        action();
    }
}

} // namespace sitework
