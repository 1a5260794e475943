/// The content fields of a tweened property and of a one-value tween, for the source files of the tween kinds.
#pragma once

#include "engine_api/resources/field_table.h"
#include "ui/animation/tweened_property.h"
#include "ui/animation/ui_value_tween.h"

namespace sitework {

template <class T>
void UIStateValues<T>::DescribeFields(FieldTable<UIStateValues>& fields) {
    fields.Add("active", &UIStateValues::active);
    fields.Add("hidden", &UIStateValues::hidden);
}

template <class T, class Tween>
void TweenedProperty<T, Tween>::DescribeFields(FieldTable<TweenedProperty>& fields) {
    fields.Add("enabled", &TweenedProperty::enabled);
    fields.Flatten(&TweenedProperty::values);
}

template <class Derived, class Target, class T, class Tween, UITweenKind Kind>
void UIValueTween<Derived, Target, T, Tween, Kind>::DescribeFields(FieldTable<UIValueTween>& fields) {
    fields.template Inherit<UITween>();
    fields.Require("target", &UIValueTween::target);
    fields.Flatten(&UIValueTween::value);
}

} // namespace sitework
