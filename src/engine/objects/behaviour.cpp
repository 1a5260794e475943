// A component that can host coroutines and delayed calls: the base of the game's components.
#include "engine_api/objects/behaviour.h"

#include "engine/coroutines/delayed_calls.h"
#include "engine/coroutines/scheduler.h"
#include "engine_api/system/log.h"

#include <utility>

namespace sitework {

using engine::DelayedCalls;

// Runs the routine's first stretch before returning, so the handle may already be finished when
// the caller gets it. On an inactive object the handle is empty.
Coroutine Behaviour::StartCoroutine(Routine routine) {
    if (!GetGameObject().IsActiveInHierarchy()) {
        Log::Warning(*this, "a coroutine cannot start on an inactive object");
        return {};
    }
    engine::Scheduler& scheduler = engine::Scheduler::Get();
    const Coroutine coroutine = scheduler.Add(std::move(routine), *this);
    // Finished coroutines are swept out only when the list is full, just before it would grow, so
    // most starts cost no search.
    if (coroutines.size() == coroutines.capacity()) {
        std::erase_if(coroutines, [](Coroutine old) { return !old.IsRunning(); });
    }
    // Listed before it first runs, so that a StopAllCoroutines from within the routine reaches it
    // too.
    coroutines.push_back(coroutine);
    scheduler.Resume(coroutine);
    return coroutine;
}

void Behaviour::StopAllCoroutines() {
    // The list is emptied first: whatever a stop sets off may start new coroutines without
    // disturbing this loop.
    for (const Coroutine coroutine : std::exchange(coroutines, {})) {
        coroutine.Stop();
    }
}

void Behaviour::Invoke(Action call, float delay) {
    // No interval means that the call is made once.
    DelayedCalls::Get().Add(*this, std::move(call), delay, std::nullopt);
}

void Behaviour::InvokeRepeating(Action call, float delay, float interval) {
    DelayedCalls::Get().Add(*this, std::move(call), delay, interval);
}

bool Behaviour::IsInvoking(const Action& call) const {
    return DelayedCalls::Get().Contains(*this, &call);
}

bool Behaviour::IsInvoking() const {
    // A null call stands for any call of this component, here and in CancelInvoke.
    return DelayedCalls::Get().Contains(*this, nullptr);
}

void Behaviour::CancelInvoke(const Action& call) {
    DelayedCalls::Get().Cancel(*this, &call);
}

void Behaviour::CancelInvoke() {
    DelayedCalls::Get().Cancel(*this, nullptr);
}

} // namespace sitework
