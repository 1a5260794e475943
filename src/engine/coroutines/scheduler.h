/// Runs the started routines, each when what it waits for has come, in the order of starting.
#pragma once

#include "engine/core/engine_system.h"
#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/object.h"

#include <deque>
#include <vector>

namespace sitework::engine {

class Scheduler : public SingleSystem<Scheduler> {
public:
    enum class Phase { Fixed, Update, EndOfFrame };

    /// Takes the routine over without running it.
    Coroutine Add(Routine routine, const Object& host);
    /// Runs it to its next wait.
    void Resume(Coroutine coroutine);
    void Stop(Coroutine coroutine);
    /// One that waits until it is woken now waits for the next frame, from the frame it began to wait in.
    void Wake(Coroutine coroutine);
    bool IsRunning(Coroutine coroutine) const;
    void RunPhase(Phase phase);

    // For the routine that is running, as it suspends.
    void Suspend(const Wait& wait);
    /// Control passes to a routine that was awaited, or back to its caller, or with null to nobody.
    void ContinueWith(std::coroutine_handle<> frame);

private:
    struct Task {
        std::uint32_t slot = 0;
        Routine routine;
        std::coroutine_handle<> innermost;
        Wait wait;
        double wakeTime = 0;
        int waitFrame = 0;
        bool executing = false;
        bool continues = false;
        bool isAwaited = false;
        Ref<const Object> host;
    };

    bool IsDue(const Task& task, Phase phase) const;
    void Release(std::uint32_t slot);
    void ResumeWaiters(Coroutine ended);

    std::deque<Task> tasks; // a task stays in place while others are added
    /// By slot, beside the tasks, what each phase's walk asks first: which start holds the slot (0 once it has ended
    /// or been stopped) and what it waits for. The fixed steps and the frame's end pass by the many routines that wait
    /// for a frame or for seconds without reading their tasks.
    struct SlotState {
        std::uint64_t serial = 0;
        Wait::Kind waitsFor = Wait::Kind::NextFrame;
    };
    std::vector<SlotState> states;
    std::vector<std::uint32_t> freeSlots;
    std::vector<Coroutine> order;
    Task* current = nullptr;
};

} // namespace sitework::engine
