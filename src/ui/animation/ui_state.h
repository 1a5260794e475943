/// The looks between which the interface's elements move: authored, highlighted or pressed, hidden or disabled.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

template <class T>
class FieldTable;

enum class UIState : std::int32_t {
    Normal = 0,
    /// Only the animator sets it, while a timed change runs; it has no look of its own.
    Transition = 1,
    Active = 2,
    Hidden = 3,
};
SITEWORK_ENUM_NAMES(UIState, Normal, Transition, Active, Hidden);

/// One value for each state that has a look. `Normal` is captured from the element, never authored.
template <class T>
struct UIStateValues {
    T normal{};
    T active{};
    T hidden{};

    static void DescribeFields(FieldTable<UIStateValues>& fields);

    /// Null for a state without a look.
    const T* For(UIState state) const {
        switch (state) {
        case UIState::Normal: return &normal;
        case UIState::Active: return &active;
        case UIState::Hidden: return &hidden;
        default: return nullptr;
        }
    }
};

} // namespace sitework
