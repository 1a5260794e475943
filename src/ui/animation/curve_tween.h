/// Plays two values of an interface element along curves, over and over: after a wait, a run of `duration` seconds
/// in unscaled time sets each value from the run's progress, then the wait comes round again. Interface code starts
/// and stops it; the interface manager ticks it while it plays.
#pragma once

#include "engine_api/math/animation_curve.h"
#include "foundation/core/managed_behaviour.h"

namespace sitework {

/// What a curve tween drives: a component with two values.
class ICurveTweenTarget {
public:
    virtual void SetTweenValueA(float value) = 0;
    virtual void SetTweenValueB(float value) = 0;

protected:
    ~ICurveTweenTarget() = default;
};

class CurveTween final : public ManagedBehaviour {
public:
    /// The entry of the easing table that channel A eases with.
    static constexpr int kEasingIndex = 9;

    /// A component that is an `ICurveTweenTarget`.
    Ref<Component> target;
    float duration = 3.0f;
    /// Seconds of waiting before each run; a play starts `lead` seconds into the first wait.
    float delay = 5.0f;
    float lead = 1.0f;

    /// Channel A: eased when `easeA`, else along `curveA` when `curveModeA`, else linear.
    bool animateA = true;
    bool easeA = false;
    bool curveModeA = false;
    AnimationCurve curveA;
    /// Channel B: along `curveB` when `curveModeB`, else linear.
    bool animateB = false;
    bool curveModeB = false;
    AnimationCurve curveB;
    /// Channel C writes the second value too, after channel B, so that with both on its value stays.
    bool animateC = false;
    bool curveModeC = false;
    AnimationCurve curveC;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing; }
    float Time() const { return time; }
    float Timer() const { return timer; }
    /// One tick of `deltaTime` unscaled seconds, as the interface manager gives it.
    void Advance(float deltaTime);

protected:
    void OnManagedUpdate() override;
    void OnDestroy() override { UnsubscribeAll(); }

private:
    bool playing = false;
    float time = 0;
    float timer = 0;
    float lastDelta = 0;
};

} // namespace sitework
