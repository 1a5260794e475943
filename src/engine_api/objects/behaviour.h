/// A component that can host coroutines and delayed calls: the base of the game's components.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/delegate.h"
#include "engine_api/objects/game_object.h"

#include <vector>

namespace sitework {

class Behaviour : public Component {
public:
    /// Runs the routine up to its first wait before returning. It goes on while the component is disabled, and ends
    /// when the component is destroyed or its object is switched off. An inactive object refuses, with a warning.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine coroutine) { coroutine.Stop(); }
    void StopAllCoroutines();

    /// Calls `call` after `delay` seconds of scaled time, even if the object is switched off meanwhile.
    void Invoke(Action call, float delay);
    void InvokeRepeating(Action call, float delay, float interval);
    bool IsInvoking(const Action& call) const;
    bool IsInvoking() const;
    void CancelInvoke(const Action& call);
    void CancelInvoke();

private:
    void StopHostedWork() final { StopAllCoroutines(); }

    std::vector<Coroutine> coroutines;
};

} // namespace sitework
