// A control that reports a click.
#include "engine_api/canvas/widgets/button.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

SITEWORK_COMPONENT(Button);

void Button::OnPointerClick(PointerEventData& event) {
    if (Accepts(event)) {
        onClick.Raise();
    }
}

void Button::OnSubmit() {
    if (AcceptsInput()) {
        onClick.Raise();
    }
}

} // namespace sitework
