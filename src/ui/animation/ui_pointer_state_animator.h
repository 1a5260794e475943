/// A state animator that follows the pointer by itself: pressed shows `Active`, released `Normal`, and leaving the
/// element puts it back to `Normal`.
#pragma once

#include "engine_api/canvas/events/event_handlers.h"
#include "ui/animation/ui_state_animator.h"

namespace sitework {

class UIPointerStateAnimator : public UIStateAnimator,
                               public IPointerDownHandler,
                               public IPointerUpHandler,
                               public IPointerExitHandler {
public:
    void OnPointerActivate();
    void OnPointerDeactivate();
    /// Only with `resetEnabled`, and only away from `Normal`.
    void OnPointerReset();

    void OnPointerDown(PointerEventData&) override { OnPointerActivate(); }
    void OnPointerUp(PointerEventData&) override { OnPointerDeactivate(); }
    void OnPointerExit(PointerEventData&) override { OnPointerReset(); }

    bool resetEnabled = true;

    static void DescribeFields(FieldTable<UIPointerStateAnimator>& fields);
};

} // namespace sitework
