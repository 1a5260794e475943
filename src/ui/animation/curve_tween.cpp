// Plays two values of an interface element along curves, over and over, in unscaled time.
#include "ui/animation/curve_tween.h"

#include "engine_api/time/time.h"
#include "foundation/math/easing_curves.h"
#include "ui/canvas/interface_root.h"

#include <cmath>

namespace sitework {

// Two clocks run while it plays: the timer covers the wait and the run, and the time gives the
// progress within the run. Play subscribes to the interface's updates, which reach Advance until
// Stop. With the defaults the timer starts at 5 - 1 = 4, so the first run comes after 1 second.
void CurveTween::Play() {
    timer = delay - lead;
    time = 0;
    playing = true;
    SubscribeUpdate(InterfaceRoot::UpdateChannel());
}

void CurveTween::Stop() {
    UnsubscribeUpdate();
    playing = false;
}

void CurveTween::OnManagedUpdate() {
    Advance(Time::UnscaledDeltaTime());
}

void CurveTween::Advance(float deltaTime) {
    lastDelta = deltaTime;
    if (!playing || duration <= 0) {
        return;
    }
    timer += deltaTime;
    if (timer > delay) {
        float t = time + deltaTime;
        // Progress stays below 1: a step that reaches the duration sets the values for progress 0
        // instead.
        if (t >= duration) {
            t = 0;
        }
        time = t;
        const float u = t / duration;
        if (auto* driven = dynamic_cast<ICurveTweenTarget*>(target.Get())) {
            if (animateA) {
                driven->SetTweenValueA(easeA        ? EasingCurves::Curves[kEasingIndex](u)
                                       : curveModeA ? curveA.Evaluate(u)
                                                    : u);
            }
            if (animateB) {
                driven->SetTweenValueB(curveModeB ? curveB.Evaluate(u) : u);
            }
            if (animateC) {
                driven->SetTweenValueB(curveModeC ? curveC.Evaluate(u) : u);
            }
        }
    }
    // The overshoot is kept: with a cycle of 5 + 3 seconds, a timer of 8.02 goes on from 0.02.
    if (timer >= delay + duration) {
        timer = std::fmod(timer, delay + duration);
    }
}

} // namespace sitework
