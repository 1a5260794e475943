// The calls that behaviours have put off with `Invoke`.
#include "engine/coroutines/delayed_calls.h"

#include "engine/time/frame_clock.h"
#include "engine_api/system/log.h"

#include <algorithm>

namespace sitework::engine {

void DelayedCalls::Add(const Object& host, Action call, float delay, std::optional<float> interval) {
    entries.push_back({host, std::move(call), FrameClock::Get().Now() + delay, interval});
}

bool DelayedCalls::Contains(const Object& host, const Action* call) const {
    return std::ranges::any_of(entries, [&](const Entry& entry) { return entry.Matches(host, call); });
}

void DelayedCalls::Cancel(const Object& host, const Action* call) {
    for (Entry& entry : entries) {
        if (entry.Matches(host, call)) {
            // Only the host is cleared: a call may cancel others while `RunDue` walks the entries,
            // and erasing here would shift them.
            entry.host = {};
        }
    }
}

void DelayedCalls::RunDue() {
    const double now = FrameClock::Get().Now();
    // The count is fixed first, so a call added by another waits for the next `RunDue`.
    for (std::size_t i = 0, count = entries.size(); i < count; ++i) {
        if (!entries[i].host || !FrameClock::HasReached(now, entries[i].time)) {
            continue;
        }
        // A copy, as the call may add entries and move the vector's storage.
        const Entry due = entries[i];
        if (due.interval) {
            // Due at 1.0 with interval 0.5, a call run at 1.2 comes next at 1.5, one run at 2.0 at
            // 2.0.
            entries[i].time = std::max(due.time + *due.interval, now);
        } else {
            entries[i].host = {};
        }
        RunGuarded(due.call, due.host.Get());
    }
    std::erase_if(entries, [](const Entry& entry) { return !entry.host; });
}

} // namespace sitework::engine
