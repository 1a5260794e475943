/// A control that reports a click.
#pragma once

#include "engine_api/canvas/widgets/selectable.h"
#include "engine_api/objects/event.h"

namespace sitework {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    /// May be moved out and replaced, even by one of its own listeners.
    Event<> onClick;

    void OnPointerClick(PointerEventData& event) override;
    void OnSubmit() override;
};

} // namespace sitework
