/// The body shared by the tweens of the state animator that move several properties of one component: size,
/// transform and rect. A kind lists its properties with the accessors of the values they move, in the order of
/// writing, through `Derived::Properties`; the first enabled one alone reports the state.
#pragma once

#include "engine_api/objects/ref.h"
#include "ui/animation/tweened_property.h"
#include "ui/animation/ui_tween.h"

#include <tuple>

namespace sitework {

/// A property of a kind and the getter and setter of the value it moves on the target.
template <auto Get, auto Set, class Property>
struct TweenedBinding {
    template <class Target>
    auto Read(const Target& target) const {
        return (target.*Get)();
    }

    template <class Target, class Value>
    void Write(Target& target, const Value& value) const {
        (target.*Set)(value);
    }

    Property& property;
};

template <auto Get, auto Set, class Property>
TweenedBinding<Get, Set, Property> Bind(Property& property) {
    return {property};
}

template <class Derived, class Target, UITweenKind Kind>
class UIPropertiesTween : public UITween {
public:
    TweenState GetState() const override;
    UITweenKind GetKind() const override { return Kind; }
    void Start(UIState state, float seconds) override;
    void Finish(UIState state) override;
    void Advance(float dt) override;
    void Snap(UIState state) override;
    void Capture() override;
    void Apply() override;

    Ref<Target> target;

protected:
    /// False when no property takes part.
    bool AnimatesAny() const;

private:
    /// Calls `visit` with the binding of each property, in the order of writing.
    template <class Self, class Visit>
    static void ForEach(Self& self, Visit visit) {
        std::apply([&](auto... bindings) { (visit(bindings), ...); }, Derived::Properties(self));
    }
};

template <class Derived, class Target, UITweenKind Kind>
TweenState UIPropertiesTween<Derived, Target, Kind>::GetState() const {
    bool seen = false;
    TweenState state = TweenState::Stopped;
    ForEach(static_cast<const Derived&>(*this), [&](auto binding) {
        if (!seen && binding.property.enabled) {
            seen = true;
            state = binding.property.tween.State();
        }
    });
    return state;
}

template <class Derived, class Target, UITweenKind Kind>
bool UIPropertiesTween<Derived, Target, Kind>::AnimatesAny() const {
    bool any = false;
    ForEach(static_cast<const Derived&>(*this), [&](auto binding) { any = any || binding.property.enabled; });
    return any;
}

template <class Derived, class Target, UITweenKind Kind>
void UIPropertiesTween<Derived, Target, Kind>::Start(UIState state, float seconds) {
    ForEach(static_cast<Derived&>(*this),
            [&](auto binding) { binding.property.Start(Curve(), state, seconds, binding.Read(*target)); });
}

template <class Derived, class Target, UITweenKind Kind>
void UIPropertiesTween<Derived, Target, Kind>::Finish(UIState state) {
    ForEach(static_cast<Derived&>(*this), [](auto binding) { binding.property.Finish(); });
    Snap(state);
}

template <class Derived, class Target, UITweenKind Kind>
void UIPropertiesTween<Derived, Target, Kind>::Advance(float dt) {
    ForEach(static_cast<Derived&>(*this), [dt](auto binding) { binding.property.tween.Advance(dt); });
    Apply();
}

template <class Derived, class Target, UITweenKind Kind>
void UIPropertiesTween<Derived, Target, Kind>::Snap(UIState state) {
    ForEach(static_cast<Derived&>(*this), [&](auto binding) {
        if (binding.property.enabled) {
            if (const auto* value = binding.property.values.For(state)) {
                binding.Write(*target, *value);
            }
        }
    });
}

template <class Derived, class Target, UITweenKind Kind>
void UIPropertiesTween<Derived, Target, Kind>::Capture() {
    ForEach(static_cast<Derived&>(*this),
            [&](auto binding) { binding.property.values.normal = binding.Read(*target); });
}

template <class Derived, class Target, UITweenKind Kind>
void UIPropertiesTween<Derived, Target, Kind>::Apply() {
    ForEach(static_cast<Derived&>(*this), [&](auto binding) {
        if (binding.property.enabled) {
            binding.Write(*target, binding.property.tween.Value());
        }
    });
}

} // namespace sitework
