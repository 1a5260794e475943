// The drivetrains' shared clock as it would stand had no vehicle waited out its rest steps.
#include "vehicle/core/vehicle_rest_clock.h"

#include "engine_api/time/fixed_steps.h"
#include "engine_api/time/time.h"
#include "vehicle/drivetrain/sim_solver.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace sitework {
namespace {

constexpr std::int64_t kStillWaiting = std::numeric_limits<std::int64_t>::max();
constexpr std::uint32_t kNobody = std::numeric_limits<std::uint32_t>::max();

struct Waiter {
    const void* vehicle;
    std::uint32_t order;
    /// The physics steps that it counts as stepping in.
    std::int64_t from;
    std::int64_t last;
};

/// The vehicles that stepped in one physics step: the first of them in the order of the fixed updates.
struct Stepped {
    std::int64_t step = -1;
    std::uint32_t first = kNobody;
};

struct State {
    std::vector<Waiter> waiters;
    /// The latest physics step in which a waiter no longer listed counted as stepping.
    std::int64_t lastWaited = -1;
    /// The last two physics steps in which a vehicle stepped itself, the latest first.
    Stepped latest;
    Stepped before;
};

State& Shared() {
    static State state;
    return state;
}

/// The clock as every step in physics step `step` leaves it.
void SetClockAfter(std::int64_t step) {
    SimSolver::SetTime(FixedSteps::TimeOf(step) + Time::FixedDeltaTime());
    SimSolver::SetDeltaTime(Time::FixedDeltaTime());
}

/// Lets go of the waiters that ended before the physics step before `now`.
void Prune(std::int64_t now) {
    State& state = Shared();
    if (now < state.latest.step) {
        VehicleRestClock::Clear(); // the steps count from 0 again: another world
        return;
    }
    std::erase_if(state.waiters, [&](const Waiter& waiter) {
        if (waiter.last >= now - 1) {
            return false;
        }
        state.lastWaited = std::max(state.lastWaited, waiter.last);
        return true;
    });
}

/// Some vehicle ahead of `order` stepped in physics step `step`, itself or waiting.
bool SteppedAhead(std::uint32_t order, std::int64_t step) {
    const State& state = Shared();
    for (const Stepped& stepped : {state.latest, state.before}) {
        if (stepped.step == step && stepped.first < order) {
            return true;
        }
    }
    return std::ranges::any_of(state.waiters, [&](const Waiter& waiter) {
        return waiter.order < order && waiter.from <= step && step <= waiter.last;
    });
}

/// The latest physics step before `now` in which a waiter counted as stepping; -1 for none.
std::int64_t LastWaitedBefore(std::int64_t now) {
    const State& state = Shared();
    std::int64_t last = state.lastWaited < now ? state.lastWaited : -1;
    for (const Waiter& waiter : state.waiters) {
        if (waiter.from < now) {
            last = std::max(last, std::min(waiter.last, now - 1));
        }
    }
    return last;
}

} // namespace

void VehicleRestClock::Wait(const void* vehicle, std::uint32_t order) {
    const std::int64_t now = FixedSteps::Count();
    Shared().waiters.push_back({vehicle, order, now + 1, kStillWaiting});
}

bool VehicleRestClock::Wake(const void* vehicle, std::int64_t last) {
    std::vector<Waiter>& waiters = Shared().waiters;
    const auto waiter =
        std::ranges::find_if(waiters, [&](const Waiter& w) { return w.vehicle == vehicle && w.last == kStillWaiting; });
    if (waiter == waiters.end()) {
        return false;
    }
    if (last < waiter->from) {
        waiters.erase(waiter);
        return false;
    }
    waiter->last = last;
    return true;
}

void VehicleRestClock::BeforeStep(std::uint32_t order) {
    const std::int64_t now = FixedSteps::Count();
    Prune(now);
    State& state = Shared();
    if (!state.waiters.empty() || state.lastWaited >= 0) {
        if (SteppedAhead(order, now)) {
            SetClockAfter(now);
        } else {
            // Nobody ahead in this step: the clock stands where the last step that had a vehicle left it.
            const std::int64_t stepped = state.latest.step < now ? state.latest.step : state.before.step;
            const std::int64_t waited = LastWaitedBefore(now);
            if (waited > stepped) {
                SetClockAfter(waited);
            }
        }
    }
    if (state.latest.step != now) {
        state.before = state.latest;
        state.latest = {now, order};
    } else {
        state.latest.first = std::min(state.latest.first, order);
    }
}

float VehicleRestClock::ReadAt(std::uint32_t order, std::int64_t step) {
    Prune(FixedSteps::Count());
    const std::int64_t after = SteppedAhead(order, step) ? step : step - 1;
    return FixedSteps::TimeOf(after) + Time::FixedDeltaTime();
}

void VehicleRestClock::Clear() {
    Shared() = {};
}

} // namespace sitework
