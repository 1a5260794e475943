/// The content fields of a tweened property, for the source files of the tween kinds.
#pragma once

#include "engine_api/resources/field_table.h"
#include "ui/animation/tweened_property.h"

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

} // namespace sitework
