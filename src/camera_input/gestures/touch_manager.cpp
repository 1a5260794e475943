// The touches that the gestures work on.
#include "camera_input/gestures/touch_manager.h"

#include "camera_input/gestures/gesture.h"
#include "engine_api/system/engine_static.h"

#include <algorithm>

namespace sitework {
namespace {

/// The touches that are down, the gestures that watch them and the id of the next touch.
struct TouchRegistry {
    // In the order in which the touches began: new ones go to the back and erasing one keeps the
    // order of the rest.
    std::vector<GestureTouch> touches;
    std::vector<Ref<Gesture>> gestures;
    // Counts up from 0, so -1 never names a touch and a late call with the id of a finished touch
    // finds nothing.
    int nextId = 0;
};
EngineStatic<TouchRegistry> registry;

} // namespace

int TouchManager::BeginTouch(Vector2 position) {
    // Both positions start the same, so a new touch shows no movement. It is in the list before
    // the gestures hear of it.
    const GestureTouch touch{registry->nextId++, position, position};
    registry->touches.push_back(touch);
    Tell(Change::Began, touch);
    return touch.id;
}

void TouchManager::MoveTouch(int id, Vector2 position) {
    auto& touches = registry->touches;
    const auto found = std::find_if(touches.begin(), touches.end(), [id](const auto& t) { return t.id == id; });
    if (found == touches.end()) {
        return;
    }
    // The order matters: the old position must be saved before it is overwritten, since gestures
    // work out movement from the pair.
    found->previousPosition = found->position;
    found->position = position;
    Tell(Change::Moved, *found);
}

void TouchManager::EndTouch(int id) {
    Finish(id, Change::Ended);
}

void TouchManager::CancelTouch(int id) {
    Finish(id, Change::Cancelled);
}

void TouchManager::Finish(int id, Change change) {
    auto& touches = registry->touches;
    const auto found = std::find_if(touches.begin(), touches.end(), [id](const auto& t) { return t.id == id; });
    if (found == touches.end()) {
        return;
    }
    // Copied and then erased before anyone is told, so a gesture that reads Touches() while it
    // hears of the end no longer finds this touch there.
    const GestureTouch touch = *found;
    touches.erase(found);
    Tell(change, touch);
}

const std::vector<GestureTouch>& TouchManager::Touches() {
    return registry->touches;
}

void TouchManager::Register(Ref<Gesture> gesture) {
    auto& gestures = registry->gestures;
    // A gesture listed twice would hear of each change twice.
    if (gesture && std::find(gestures.begin(), gestures.end(), gesture) == gestures.end()) {
        gestures.push_back(gesture);
    }
}

void TouchManager::Unregister(const Ref<Gesture>& gesture) {
    std::erase(registry->gestures, gesture);
}

void TouchManager::Tell(Change change, const GestureTouch& touch) {
    std::erase_if(registry->gestures, [](const Ref<Gesture>& gesture) { return !gesture; });
    // A gesture may switch others on or off while it hears of the touch.
    const std::vector<Ref<Gesture>> listeners = registry->gestures;
    for (const Ref<Gesture>& gesture : listeners) {
        // A reference can become empty during the round, when an earlier listener's response
        // destroys that gesture. Because the loop runs over a copy, a gesture unregistered
        // meanwhile still hears of this change, and one registered meanwhile hears from the next
        // change on.
        if (!gesture) {
            continue;
        }
        switch (change) {
        case Change::Began: gesture->HandleTouchBegan(touch); break;
        case Change::Moved: gesture->HandleTouchMoved(touch); break;
        case Change::Ended: gesture->HandleTouchEnded(touch); break;
        case Change::Cancelled: gesture->HandleTouchCancelled(touch); break;
        }
    }
}

} // namespace sitework
