// A state animator that follows the pointer by itself: pressed shows `Active`, released `Normal`, and leaving the
// element puts it back to `Normal`.
#include "ui/animation/ui_pointer_state_animator.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

void UIPointerStateAnimator::OnPointerActivate() {
    if (IsInitialized() && IsInteractable()) {
        SetState(UIState::Active);
    }
}

void UIPointerStateAnimator::OnPointerDeactivate() {
    if (IsInitialized() && IsInteractable()) {
        SetState(UIState::Normal);
    }
}

void UIPointerStateAnimator::OnPointerReset() {
    if (resetEnabled && IsInitialized() && IsInteractable() && CurrentState() != UIState::Normal) {
        SetState(UIState::Normal);
    }
}

void UIPointerStateAnimator::DescribeFields(FieldTable<UIPointerStateAnimator>& fields) {
    fields.Inherit<UIStateAnimator>();
    fields.Add("resetEnabled", &UIPointerStateAnimator::resetEnabled);
}

SITEWORK_COMPONENT(UIPointerStateAnimator);

} // namespace sitework
