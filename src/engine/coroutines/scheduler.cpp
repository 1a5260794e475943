// Runs the started routines, each when what it waits for has come, in the order of starting.
#include "engine/coroutines/scheduler.h"

#include "engine/time/frame_clock.h"
#include "engine_api/system/log.h"

#include <utility>

namespace sitework::engine {
namespace {
std::uint64_t lastSerial = 0; // never reset, so that a handle from an earlier run of the engine stays ended
}

Coroutine Scheduler::Add(Routine routine, const Object& host) {
    if (!routine) {
        return {};
    }
    // Slots of ended routines are used again before `tasks` and `states` grow, which they do
    // together so that one index serves both.
    if (freeSlots.empty()) {
        freeSlots.push_back(static_cast<std::uint32_t>(tasks.size()));
        tasks.emplace_back();
        states.emplace_back();
    }
    // Counting starts at 1, because serial 0 marks a slot whose routine has ended.
    const Coroutine coroutine(freeSlots.back(), ++lastSerial);
    freeSlots.pop_back();
    // Read before the move below empties `routine`.
    const std::coroutine_handle<> frame = routine.Frame();
    // The whole task is replaced, so no flag or wait of the slot's former holder lives on.
    tasks[coroutine.Slot()] = {coroutine.Slot(), std::move(routine), frame};
    tasks[coroutine.Slot()].host = host;
    states[coroutine.Slot()] = {coroutine.Serial(), tasks[coroutine.Slot()].wait.kind};
    order.push_back(coroutine);
    return coroutine;
}

bool Scheduler::IsRunning(Coroutine coroutine) const {
    // The slot alone is not enough, as it may have passed to a later start; the serial tells the
    // two apart.
    return coroutine.Serial() != 0 && coroutine.Slot() < states.size() &&
           states[coroutine.Slot()].serial == coroutine.Serial();
}

void Scheduler::Resume(Coroutine coroutine) {
    if (!IsRunning(coroutine)) {
        return;
    }
    Task& task = tasks[coroutine.Slot()];
    // A running routine may start or resume another, so the outer one is put back as `current`
    // afterwards.
    Task* const interrupted = std::exchange(current, &task);
    task.executing = true;
    do { // a loop in place of tail calls, so that awaiting in a loop does not deepen the stack
        task.continues = false;
        task.innermost.resume();
    } while (task.continues);
    task.executing = false;
    current = interrupted;

    const bool finished = task.routine.Frame().done();
    if (finished) {
        // `await_resume` rethrows what the routine failed with, here inside the guard and with its
        // host at hand.
        RunGuarded([&] { task.routine.await_resume(); }, task.host.Get());
    }
    // A serial of 0 here means that the routine was stopped while it ran; `Stop` left the release
    // to this point.
    if (finished || states[coroutine.Slot()].serial == 0) {
        const bool isAwaited = task.isAwaited;
        Release(coroutine.Slot());
        // Waiters on a finished routine go on at once. Those on a stopped one go on in the next
        // update phase in which `IsDue` finds it ended.
        if (finished && isAwaited) {
            ResumeWaiters(coroutine);
        }
    }
}

void Scheduler::ResumeWaiters(Coroutine ended) {
    for (std::size_t i = 0, count = order.size(); i < count; ++i) {
        const Task& task = tasks[order[i].Slot()];
        // An ended entry may point at a slot that has a new holder; `Resume` compares serials and
        // lets it pass.
        if (!task.executing && task.wait.kind == Wait::Kind::Coroutine && task.wait.coroutine == ended) {
            Resume(order[i]);
        }
    }
}

void Scheduler::Stop(Coroutine coroutine) {
    if (!IsRunning(coroutine)) {
        return;
    }
    // `IsRunning` is false from here on, but a frame that is executing must not be destroyed under
    // itself, so its release waits for `Resume`.
    states[coroutine.Slot()].serial = 0;
    if (!tasks[coroutine.Slot()].executing) {
        Release(coroutine.Slot());
    }
}

void Scheduler::Wake(Coroutine coroutine) {
    if (!IsRunning(coroutine) || states[coroutine.Slot()].waitsFor != Wait::Kind::Woken) {
        return;
    }
    // `waitFrame` stays as it was: a routine waiting since frame 10 and woken in frame 12 is due
    // in that frame's update, one woken in frame 10 not before frame 11.
    states[coroutine.Slot()].waitsFor = Wait::Kind::NextFrame;
    tasks[coroutine.Slot()].wait.kind = Wait::Kind::NextFrame;
}

void Scheduler::Release(std::uint32_t slot) {
    states[slot].serial = 0;
    const Routine routine = std::move(tasks[slot].routine); // its locals end last: they may start or stop others
    // The slot is free before `routine` is destroyed at the closing brace, so a start made by one
    // of its locals may already take it.
    freeSlots.push_back(slot);
}

bool Scheduler::IsDue(const Task& task, Phase phase) const {
    const FrameClock& clock = FrameClock::Get();
    const bool inLaterFrame = phase == Phase::Update && task.waitFrame != clock.FrameCount();
    switch (task.wait.kind) {
    case Wait::Kind::NextFrame: return inLaterFrame;
    case Wait::Kind::EndOfFrame: return phase == Phase::EndOfFrame;
    case Wait::Kind::FixedUpdate: return phase == Phase::Fixed;
    case Wait::Kind::Seconds: return inLaterFrame && FrameClock::HasReached(clock.Now(), task.wakeTime);
    case Wait::Kind::RealSeconds: return inLaterFrame && FrameClock::HasReached(clock.UnscaledTime(), task.wakeTime);
    case Wait::Kind::Coroutine: return phase == Phase::Update && !IsRunning(task.wait.coroutine);
    case Wait::Kind::Woken: return false;
    }
    return false;
}

void Scheduler::RunPhase(Phase phase) {
    bool anyEnded = false;
    // Only the fixed steps meet a routine waiting for one, and only the frame's end one that waits for it; the frame
    // meets all others but those that sleep until they are woken.
    const auto mayBeDue = [phase](Wait::Kind kind) {
        switch (phase) {
        case Phase::Fixed: return kind == Wait::Kind::FixedUpdate;
        case Phase::EndOfFrame: return kind == Wait::Kind::EndOfFrame;
        case Phase::Update:
            return kind != Wait::Kind::FixedUpdate && kind != Wait::Kind::EndOfFrame && kind != Wait::Kind::Woken;
        }
        return true;
    };
    // Routines started during the walk lie past `count` and are left for a later phase. Indices
    // are used because `order` may reallocate meanwhile.
    for (std::size_t i = 0, count = order.size(); i < count; ++i) {
        const SlotState& state = states[order[i].Slot()];
        if (state.serial != order[i].Serial()) {
            anyEnded = true;
        } else if (mayBeDue(state.waitsFor) && IsDue(tasks[order[i].Slot()], phase)) {
            Resume(order[i]);
        }
    }
    if (anyEnded) {
        // Ended entries go only after the walk, which keeps its indices valid.
        std::erase_if(order, [this](Coroutine coroutine) { return !IsRunning(coroutine); });
    }
}

void Scheduler::Suspend(const Wait& wait) {
    const FrameClock& clock = FrameClock::Get();
    current->wait = wait;
    // A copy of the task's wait kind that `RunPhase` reads first; the two must change together, as
    // in `Wake`.
    states[current->slot].waitsFor = wait.kind;
    current->waitFrame = clock.FrameCount();
    current->wakeTime = (wait.kind == Wait::Kind::RealSeconds ? clock.UnscaledTime() : clock.Now()) + wait.seconds;
    if (wait.kind == Wait::Kind::Coroutine) {
        // Spares `Resume` the walk over `order` when nobody waits for the routine that ended.
        tasks[wait.coroutine.Slot()].isAwaited = true;
    }
}

void Scheduler::ContinueWith(std::coroutine_handle<> frame) {
    current->innermost = frame;
    current->continues = static_cast<bool>(frame);
}

} // namespace sitework::engine
