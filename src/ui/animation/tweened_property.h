/// One animated property of an interface tween: whether it takes part, its value for each look and the value
/// tween that moves it.
#pragma once

#include "foundation/math/easing_curves.h"
#include "ui/animation/ui_state.h"

namespace sitework {

template <class T>
class FieldTable;

template <class T, class Tween>
struct TweenedProperty {
    TweenedProperty() = default;
    TweenedProperty(bool enabled, T active, T hidden) : enabled(enabled), values{T{}, active, hidden} {}
    // The value tween is run state, made afresh with every copy.
    TweenedProperty(const TweenedProperty& other) : enabled(other.enabled), values(other.values) {}
    TweenedProperty& operator=(const TweenedProperty& other) {
        enabled = other.enabled;
        values = other.values;
        return *this;
    }

    /// False for a state without a look, which leaves the tween as it was.
    bool Start(EasingFunction curve, UIState state, float seconds, const T& present) {
        const T* to = values.For(state);
        if (!enabled || to == nullptr) {
            return false;
        }
        tween.Start(curve, present, *to, seconds);
        return true;
    }

    void Finish() {
        if (tween.State() != TweenState::Stopped) {
            tween.Stop(true);
        }
    }

    bool enabled = true;
    UIStateValues<T> values;
    Tween tween;

    static void DescribeFields(FieldTable<TweenedProperty>& fields);
};

} // namespace sitework
