/// The touches that the gestures work on. An input source begins, moves, ends and cancels them; every gesture that
/// is switched on hears of each change at once.
#pragma once

#include "camera_input/gestures/gesture_touch.h"
#include "engine_api/objects/ref.h"

#include <vector>

namespace sitework {

class Gesture;

class TouchManager {
public:
    /// The id of the new touch.
    static int BeginTouch(Vector2 position);
    /// An id that is not live is ignored.
    static void MoveTouch(int id, Vector2 position);
    static void EndTouch(int id);
    static void CancelTouch(int id);

    static const std::vector<GestureTouch>& Touches();

    static void Register(Ref<Gesture> gesture);
    static void Unregister(const Ref<Gesture>& gesture);

private:
    enum class Change { Began, Moved, Ended, Cancelled };
    static void Tell(Change change, const GestureTouch& touch);
    static void Finish(int id, Change change);
};

} // namespace sitework
