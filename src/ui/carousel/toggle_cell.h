/// An icon cell with a tab toggle and a canvas group, for lists whose entries are chosen.
#pragma once

#include "engine_api/canvas/canvas_group.h"
#include "ui/carousel/icon_cell.h"
#include "ui/controls/animated_toggle.h"

namespace sitework {

template <class Item>
class ToggleCell : public IconCell<Item> {
public:
    bool Init(Ref<Trackable> owner) override {
        if (IconCell<Item>::Init(owner)) {
            return true;
        }
        tabToggle->GetValueChangedEvent().Add({this, &ToggleCell::OnToggle});
        return false;
    }
    using IconCell<Item>::Init;

    virtual void SetInteractable(bool value) { canvasGroup->SetInteractable(value); }
    void OnToggle(bool value) { OnToggled(value); }

    Ref<AnimatedToggle> tabToggle;
    Ref<CanvasGroup> canvasGroup;

protected:
    /// What the cell does when its toggle changes.
    virtual void OnToggled(bool /*value*/) {}
};

} // namespace sitework
