/// A part that may refuse a machine's state change.
#pragma once

#include "engine_api/objects/ref.h"

#include <string>

namespace sitework {

class GameObject;

class IStateCheckPart {
public:
    virtual ~IStateCheckPart() = default;

    virtual bool AllowsState(int state) = 0;
    /// For the player, when the refusal is not shown by its shape.
    virtual std::string GetRefusalText() = 0;
    virtual bool IsBlockedByShape() = 0;
    /// Shown in the stage preview when blocked by shape.
    virtual Ref<GameObject> GetPreviewObject() = 0;
};

} // namespace sitework
