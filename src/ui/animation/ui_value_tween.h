/// The body shared by the tweens of the state animator that move one value of one component: a colour, an alpha
/// or a fill amount. A kind names its component and reads and writes the value through `Derived::Read` and
/// `Derived::Write`.
#pragma once

#include "engine_api/objects/ref.h"
#include "ui/animation/tweened_property.h"
#include "ui/animation/ui_tween.h"

namespace sitework {

template <class Derived, class Target, class T, class Tween, UITweenKind Kind>
class UIValueTween : public UITween {
public:
    TweenState GetState() const override { return value.tween.State(); }
    UITweenKind GetKind() const override { return Kind; }

    void Start(UIState state, float seconds) override { value.Start(Curve(), state, seconds, Derived::Read(*target)); }

    void Finish(UIState state) override {
        value.Finish();
        Snap(state);
    }

    void Advance(float dt) override {
        value.tween.Advance(dt);
        Apply();
    }

    void Snap(UIState state) override {
        if (const T* stored = value.values.For(state)) {
            Derived::Write(*target, *stored);
        }
    }

    void Capture() override { value.values.normal = Derived::Read(*target); }
    void Apply() override { Derived::Write(*target, value.tween.Value()); }

    Ref<Target> target;
    TweenedProperty<T, Tween> value;

    static void DescribeFields(FieldTable<UIValueTween>& fields);

protected:
    UIValueTween(T active, T hidden) : value{true, active, hidden} {}
};

} // namespace sitework
