// Sequences that span frames, written as C++ coroutines.
#include "engine_api/coroutines/routine.h"

#include "engine/coroutines/scheduler.h"

namespace sitework {

using engine::Scheduler;

bool Coroutine::IsRunning() const {
    // A handle may be asked when there is no scheduler; it then counts as ended.
    return Scheduler::TryGet() && Scheduler::Get().IsRunning(*this);
}

void Coroutine::Stop() const {
    if (Scheduler* scheduler = Scheduler::TryGet()) {
        scheduler->Stop(*this);
    }
}

void Coroutine::Wake() const {
    if (Scheduler* scheduler = Scheduler::TryGet()) {
        scheduler->Wake(*this);
    }
}

void Wait::await_suspend(std::coroutine_handle<>) const {
    Scheduler::Get().Suspend(*this);
}

void Routine::promise_type::ReturnToCaller::await_suspend(std::coroutine_handle<promise_type> self) const noexcept {
    // The outermost routine has a null caller, which ends the loop in `Scheduler::Resume`.
    Scheduler::Get().ContinueWith(self.promise().caller);
}

void Routine::await_suspend(std::coroutine_handle<> caller) const {
    // The caller is noted in the awaited frame, so that its end can hand control back there.
    frame.promise().caller = caller;
    Scheduler::Get().ContinueWith(frame);
}

void Routine::await_resume() const {
    // A failure of the awaited routine surfaces in the one that awaited it.
    if (frame && frame.promise().failure) {
        std::rethrow_exception(frame.promise().failure);
    }
}

} // namespace sitework
