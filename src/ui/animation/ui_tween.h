/// One property of an interface element animated between the looks of the state animator: each kind stores the
/// values of its target component for every state and moves them there over a time, eased in and out.
#pragma once

#include "foundation/math/value_tween.h"
#include "ui/animation/ui_state.h"

namespace sitework {

template <class T>
class FieldTable;

/// Numbers by which content and logs tell the kinds apart; the two colour kinds share one.
enum class UITweenKind : std::int32_t { Color = 0, Transform = 1, Alpha = 2, Fill = 3, Rect = 4, Size = 5 };

class UITween {
public:
    virtual ~UITween() = default;

    /// The state of the (first) value tween; a tween with nothing to animate reports stopped.
    virtual TweenState GetState() const = 0;
    virtual UITweenKind GetKind() const = 0;
    /// Captures the `Normal` values; kinds of several properties make the value tweens of those enabled.
    virtual void Init() { Capture(); }
    /// From the properties' present values towards those of `state`; states without a look do nothing.
    virtual void Start(UIState state, float seconds) = 0;
    /// Stops what still runs on its end value, then writes the state's values exactly.
    virtual void Finish(UIState state) = 0;
    virtual void Advance(float dt) = 0;
    virtual void Snap(UIState state) = 0;
    virtual void Capture() = 0;
    virtual void Apply() = 0;

    void Play(UIState state) { Start(state, duration); }
    void Set(UIState state) { Snap(state); }
    /// The animator's duration unless this tween has its own; then `Init`.
    void Initialize(float defaultDuration);

    bool useCustomDuration = false;
    /// Seconds.
    float duration = 0.0f;

    static void DescribeFields(FieldTable<UITween>& fields);

protected:
    UITween() = default;
    UITween(const UITween&) = default;
    UITween& operator=(const UITween&) = default;

    /// The curve of every interface tween: in-out sine.
    static EasingFunction Curve();
};

} // namespace sitework
