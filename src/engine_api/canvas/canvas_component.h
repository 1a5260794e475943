/// A component that needs its object to have a `RectTransform`.
#pragma once

#include "engine_api/canvas/rect_transform.h"
#include "engine_api/objects/behaviour.h"

namespace sitework {

class CanvasComponent : public Behaviour {
public:
    RectTransform& GetRectTransform() const {
        if (!rectTransform) {
            rectTransform = &RectTransform::Of(*this);
        }
        return *rectTransform;
    }

protected:
    /// Stores the value and says whether that changed anything.
    template <class T>
    static bool Change(T& field, const T& value) {
        if (field == value) {
            return false;
        }
        field = value;
        return true;
    }

private:
    mutable RectTransform* rectTransform = nullptr;
};

} // namespace sitework
