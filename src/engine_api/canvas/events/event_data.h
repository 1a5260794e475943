/// What the event system tells a handler about a pointer or a step of navigation.
#pragma once

#include "engine_api/input/input.h"
#include "engine_api/math/vector2.h"
#include "engine_api/objects/ref.h"

namespace sitework {

class GameObject;

/// The pointer id of the mouse. Fingers have their own ids, from 0 up.
inline constexpr int kMousePointerId = -1;

/// One finger, or one button of the mouse. Positions are pixels from the screen's bottom left corner.
struct PointerEventData {
    int pointerId = kMousePointerId;
    /// A finger counts as the left button.
    MouseButton button = MouseButton::Left;

    Vector2 position;
    /// The movement since the last frame.
    Vector2 delta;
    Vector2 pressPosition;
    /// Notches of the wheel; y is positive away from the player.
    Vector2 scrollDelta;

    /// The topmost object under the pointer.
    Ref<GameObject> pointerOver;
    /// The pressed object: it gets the release, and the click if the pointer is still on it. A handler may put
    /// another object here to take the press over.
    Ref<GameObject> pointerPress;
    /// The object that a drag would go to, or is going to.
    Ref<GameObject> pointerDrag;

    bool eligibleForClick = false;
    bool dragging = false;
    /// Cleared by a handler whose drag is to begin with the first pixel of movement.
    bool useDragThreshold = true;

    bool IsPrimary() const { return button == MouseButton::Left; }
};

enum class MoveDirection { Left, Up, Right, Down };

} // namespace sitework
