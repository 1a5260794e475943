/// What the pointers are on, and which object has the keyboard. There is always one; no scene needs to hold it.
#pragma once

#include "engine_api/canvas/events/event_data.h"

#include <functional>
#include <string_view>
#include <vector>

namespace sitework {

class Selectable;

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

    /// Whether the selection came from the menus' arrows, stick or buttons rather than from a press: only then is it
    /// shown as the place where the player is.
    static bool IsNavigating();
    /// The selected control took the menus' Submit in this frame: nothing else answers that press.
    static bool SubmittedThisFrame();

    /// Asked before the menus' arrows or stick select a control when none is: while it says no, as while a machine is
    /// driven by the same keys, they select nothing. Unset lets them always.
    static void SetNavigationGate(std::function<bool()> gate);
    /// Selects a control as the menus' arrows or stick would, whatever the gate says.
    static void NavigateTo(const Selectable& control);
    /// Takes the selection away and ends the navigation, as a press does: the control nearest to where it was is not
    /// looked for again, so the keys drive the machine once more.
    static void EndNavigation();

    /// The named axes of the menus (content/input/bindings.input.yaml).
    static constexpr std::string_view kHorizontalAxis = "Horizontal";
    static constexpr std::string_view kVerticalAxis = "Vertical";
    static constexpr std::string_view kSubmitAxis = "Submit";
    static constexpr std::string_view kCancelAxis = "Cancel";

    /// How far a press must move to become a drag, in pixels.
    static float DragThreshold();
};

} // namespace sitework
