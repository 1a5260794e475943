// The base of the game's touch gestures: it follows the touches on the screen, knows where they are, and runs through
// its states.
#include "camera_input/gestures/gesture.h"

#include "camera_input/gestures/touch_manager.h"
#include "engine_api/system/screen.h"

#include <algorithm>

namespace sitework {
namespace {

// At 1920 x 1080 the pixel (960, 270) becomes (0.5, 0.25). The lower limit of 1 keeps a screen
// size of zero from dividing by zero.
Vector2 Normalized(Vector2 position) {
    return {position.x / static_cast<float>(std::max(Screen::Width(), 1)),
            position.y / static_cast<float>(std::max(Screen::Height(), 1))};
}

} // namespace

Vector2 Gesture::NormalizedScreenPosition() const {
    return Normalized(screenPosition);
}

Vector2 Gesture::PreviousNormalizedScreenPosition() const {
    return Normalized(previousScreenPosition);
}

void Gesture::OnEnable() {
    TouchManager::Register(this);
}

// The touches are dropped before the reset, so `OnReset` sees none, and the gesture is back at
// possible when it is enabled again.
void Gesture::OnDisable() {
    TouchManager::Unregister(this);
    if (IsActive()) {
        SetState(GestureState::Cancelled);
    }
    touches.clear();
    Reset();
}

bool Gesture::IsOver() const {
    return state == GestureState::Ended || state == GestureState::Recognized || state == GestureState::Failed ||
           state == GestureState::Cancelled;
}

void Gesture::SetState(GestureState next) {
    state = next;
}

// The touch is stored before the hook runs, so `NumTouches` there already counts it. A gesture
// that is over still records touches, because its reset waits for the last of them to go.
void Gesture::HandleTouchBegan(const GestureTouch& touch) {
    touches.push_back(touch);
    RefreshPosition(false);
    if (!IsOver()) {
        TouchBegan(touch);
    }
}

void Gesture::HandleTouchMoved(const GestureTouch& touch) {
    const auto found = std::find_if(touches.begin(), touches.end(), [&](const auto& t) { return t.id == touch.id; });
    // A touch that this gesture never saw begin, or dropped when it was disabled, is ignored.
    if (found == touches.end()) {
        return;
    }
    *found = touch;
    RefreshPosition(true);
    if (!IsOver()) {
        TouchMoved(touch);
    }
}

// The touch is removed before the hook, so `NumTouches` there counts only those left. The reset
// comes after the hook: a state set by the last touch's hook lasts only until this call returns.
void Gesture::HandleTouchEnded(const GestureTouch& touch) {
    if (std::none_of(touches.begin(), touches.end(), [&](const auto& t) { return t.id == touch.id; })) {
        return;
    }
    Remove(touch);
    if (!IsOver()) {
        TouchEnded(touch);
    }
    if (touches.empty()) {
        Reset();
    }
}

// No touch hook runs here; a derived class hears of it only through `OnReset`, once no touch is
// left.
void Gesture::HandleTouchCancelled(const GestureTouch& touch) {
    if (std::none_of(touches.begin(), touches.end(), [&](const auto& t) { return t.id == touch.id; })) {
        return;
    }
    Remove(touch);
    if (IsActive()) {
        SetState(GestureState::Cancelled);
    } else if (!IsOver()) {
        SetState(GestureState::Failed);
    }
    if (touches.empty()) {
        Reset();
    }
}

void Gesture::Remove(const GestureTouch& touch) {
    std::erase_if(touches, [&](const auto& t) { return t.id == touch.id; });
    if (touches.empty()) {
        // Where the last touch left the screen.
        previousScreenPosition = screenPosition;
        screenPosition = touch.position;
    } else {
        RefreshPosition(false);
    }
}

// With no touches the last position stands, which also avoids dividing by zero.
Vector2 Gesture::Centre() const {
    Vector2 sum;
    for (const GestureTouch& touch : touches) {
        sum += touch.position;
    }
    return touches.empty() ? screenPosition : sum / static_cast<float>(touches.size());
}

void Gesture::RefreshPosition(bool moved) {
    // A touch that comes or goes moves the centre without any finger moving: that is no movement.
    const Vector2 centre = Centre();
    // With one finger at (100, 100), a second landing at (300, 100) puts both positions at (200,
    // 100), so their difference is zero.
    previousScreenPosition = moved ? screenPosition : centre;
    screenPosition = centre;
}

// The state is set first, so `OnReset` already finds the gesture possible.
void Gesture::Reset() {
    state = GestureState::Possible;
    OnReset();
}

} // namespace sitework
