// Turns the mouse and the fingers into the touches that the gestures follow, keeping away from the world every touch
// that starts on the interface: a finger that touched the interface stays out until it lifts, and a mouse drag that
// reaches the interface ends there.
#include "camera_input/gestures/standard_input_source.h"

#include "camera_input/gestures/touch_manager.h"
#include "engine_api/input/input.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"

#include <stdexcept>

namespace sitework {
namespace {
// One test serves every caller of IsPointerFreeOfUi, ScreenTransformGesture's wheel included. It
// is empty until PlayerInput::Awake sets it, and PlayerInput::OnDestroy empties it again.
EngineStatic<StandardInputSource::PointerTest> pointerTest;
}

void StandardInputSource::SetPointerTest(PointerTest test) {
    *pointerTest = std::move(test);
}

bool StandardInputSource::IsPointerFreeOfUi(Vector2 position) {
    const PointerTest& test = *pointerTest;
    if (!test) {
        throw std::logic_error("touches are read before the player input can tell the interface from the world");
    }
    return test(position);
}

// Begin, End and Cancel keep touchCount for the fingers only. The mouse code calls TouchManager
// directly, so its touches never enter the count; mixing the two ways for one touch would leave
// the count off by one.
int StandardInputSource::Begin(Vector2 position) {
    ++touchCount;
    return TouchManager::BeginTouch(position);
}

void StandardInputSource::End(int touchId) {
    --touchCount;
    TouchManager::EndTouch(touchId);
}

void StandardInputSource::Cancel(int touchId) {
    --touchCount;
    TouchManager::CancelTouch(touchId);
}

void StandardInputSource::Update() {
    UpdateMouse();
    UpdateFingers();
}

void StandardInputSource::OnDisable() {
    // The mouse's touches were never counted, so they are cancelled at the manager; the fingers
    // below go through Cancel, which takes them off touchCount.
    for (const int touch : {mouseTouch, fakeTouch}) {
        if (touch != kNoTouch) {
            TouchManager::CancelTouch(touch);
        }
    }
    mouseTouch = fakeTouch = kNoTouch;
    for (const auto& [finger, mapped] : fingers) {
        if (mapped.phase != TouchPhase::Canceled) {
            Cancel(mapped.touchId);
        }
    }
    // With both sets empty, a finger still down when updates resume counts as new: its next Moved
    // or Stationary clear of the interface begins a fresh touch.
    fingers.clear();
    blockedFingers.clear();
}

void StandardInputSource::UpdateMouse() {
    // Tells a release that ended an older touch from one that belongs to a press in this same
    // frame; the check at the bottom depends on it.
    bool endedNow = false;
    const bool up = Input::GetMouseButtonUp(MouseButton::Left);
    if (up && mouseTouch != kNoTouch) {
        // The pointer may have moved since the last frame: the touch goes there before it ends, so that a quick
        // drag, let go in the frame after it was pressed, is not lost. Let go over the interface, it ends where it was.
        if (const Vector2 position = Input::MousePosition();
            !(position == mousePosition) && IsPointerFreeOfUi(position)) {
            mousePosition = position;
            TouchManager::MoveTouch(mouseTouch, position);
        }
        TouchManager::EndTouch(mouseTouch);
        mouseTouch = kNoTouch;
        endedNow = true;
    }
    // The fixed touch ends with Alt, not with the button. Press with Alt at x = 100 and let go: it
    // stays there. Press again at x = 300 with Alt still held and mouseTouch begins, so a drag to
    // x = 500 doubles the distance of the two from 200 to 400.
    if (fakeTouch != kNoTouch && !Input::IsAltHeld()) {
        TouchManager::EndTouch(fakeTouch);
        fakeTouch = kNoTouch;
    }
    if (Input::GetMouseButtonDown(MouseButton::Left)) {
        const Vector2 position = Input::MousePosition();
        if (!IsPointerFreeOfUi(position)) {
            return;
        }
        // Noted at the press, so that the first held frame at the same point sends no move.
        mousePosition = position;
        if (Input::IsAltHeld() && fakeTouch == kNoTouch) {
            fakeTouch = TouchManager::BeginTouch(position);
        } else if (mouseTouch == kNoTouch) {
            mouseTouch = TouchManager::BeginTouch(position);
        }
    } else if (Input::GetMouseButton(MouseButton::Left)) {
        const Vector2 position = Input::MousePosition();
        if (IsPointerFreeOfUi(position)) {
            if (!(position == mousePosition)) {
                mousePosition = position;
                // Until mouseTouch exists, a held drag places the fixed touch. If neither exists,
                // as after a press that began on the interface, the id is kNoTouch, which
                // MoveTouch finds nowhere and ignores.
                TouchManager::MoveTouch(mouseTouch != kNoTouch ? mouseTouch : fakeTouch, position);
            }
        } else if (mouseTouch != kNoTouch) {
            // Dragged onto the interface: the touch ends there.
            TouchManager::EndTouch(mouseTouch);
            mouseTouch = kNoTouch;
            endedNow = true;
        }
    }
    // A press and release inside one frame begin the touch above and end it here, so a fast click
    // still makes a whole touch. If the release ended an older touch and the button went down
    // again in the same frame, endedNow is set and the new touch lives on.
    if (up && !endedNow && mouseTouch != kNoTouch) {
        TouchManager::EndTouch(mouseTouch);
        mouseTouch = kNoTouch;
    }
}

void StandardInputSource::UpdateFingers() {
    for (const Touch& finger : Input::Touches()) {
        UpdateFinger(finger);
    }
}

void StandardInputSource::UpdateFinger(const Touch& finger) {
    const int id = finger.fingerId;
    const auto found = fingers.find(id);
    const bool inMap = found != fingers.end();
    const bool mapped = inMap && found->second.phase != TouchPhase::Canceled;
    const bool blocked = blockedFingers.contains(id);

    switch (finger.phase) {
    case TouchPhase::Began: {
        const bool over = !IsPointerFreeOfUi(finger.position);
        // A finger id that begins again while its earlier touch is live has that touch ended
        // first; otherwise the new entry would overwrite the only record of it and nothing could
        // end it.
        if (mapped) {
            End(found->second.touchId);
            fingers.erase(found);
        }
        if (over) {
            blockedFingers.insert(id);
        } else {
            fingers[id] = {Begin(finger.position), finger.phase};
        }
        break;
    }
    case TouchPhase::Moved: {
        const bool over = !IsPointerFreeOfUi(finger.position);
        // A mapped finger moves its touch while clear of the interface and loses it on reaching
        // the interface. An unmapped finger gets a touch only if it is clear and not blocked; in
        // the remaining case it is blocked, even if its Began was never seen.
        if (mapped && !over) {
            found->second.phase = finger.phase;
            TouchManager::MoveTouch(found->second.touchId, finger.position);
        } else if (mapped) {
            blockedFingers.insert(id);
            // Copied out because erasing the entry invalidates the iterator.
            const int touch = found->second.touchId;
            fingers.erase(found);
            End(touch);
        } else if (!over && !blocked) {
            fingers[id] = {Begin(finger.position), finger.phase};
        } else {
            blockedFingers.insert(id);
        }
        break;
    }
    case TouchPhase::Stationary:
        // Reached by a finger that was already resting when this component began to follow it, for
        // example after OnDisable emptied the map.
        if (!inMap && !blocked && IsPointerFreeOfUi(finger.position)) {
            fingers[id] = {Begin(finger.position), finger.phase};
        }
        break;
    case TouchPhase::Ended:
        if (inMap) {
            const MappedFinger lifted = found->second;
            fingers.erase(found);
            if (lifted.phase != TouchPhase::Canceled) {
                End(lifted.touchId);
            }
        } else if (!blocked) {
            End(Begin(finger.position));
        }
        // Lifting is what ends the block, so the same id can make a touch the next time it comes
        // down.
        blockedFingers.erase(id);
        break;
    case TouchPhase::Canceled:
        if (inMap) {
            const MappedFinger lifted = found->second;
            fingers.erase(found);
            if (lifted.phase != TouchPhase::Canceled) {
                Cancel(lifted.touchId);
            }
        } else if (!blocked && IsPointerFreeOfUi(finger.position)) {
            Cancel(Begin(finger.position));
        }
        break;
    }
}

void StandardInputSource::DescribeFields(FieldTable<StandardInputSource>&) {}

SITEWORK_COMPONENT(StandardInputSource);

} // namespace sitework
