/// What the pointers are on, and which object has the keyboard. There is always one; no scene needs to hold it.
#pragma once

#include "engine_api/canvas/events/event_data.h"

#include <vector>

namespace sitework {

struct RaycastResult {
    Ref<GameObject> gameObject;
};

class EventSystem {
public:
    /// Replaces `results` with all the interface objects that take pointer events at a screen point, topmost first.
    static void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results);

    /// The topmost of those; unset where the point shows the world.
    static Ref<GameObject> Raycast(Vector2 screenPoint);
    static bool IsOverInterface(Vector2 screenPoint) { return static_cast<bool>(Raycast(screenPoint)); }

    static Ref<GameObject> Selected();

    /// Sends deselect to the old object, then select to the new one, which may be unset.
    static void SetSelected(Ref<GameObject> object);

    /// How far a press must move to become a drag, in pixels.
    static float DragThreshold();
};

} // namespace sitework
