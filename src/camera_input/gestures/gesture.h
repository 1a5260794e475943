/// The base of the game's touch gestures: it follows the touches on the screen, knows where they are, and runs
/// through its states. A discrete gesture (tap, press, release, long press) goes from possible to recognised or
/// failed; a continuous one (the screen transform) from possible through began and changed to ended. When its last
/// touch is gone a gesture is reset to possible.
#pragma once

#include "camera_input/gestures/gesture_touch.h"
#include "engine_api/objects/behaviour.h"

#include <vector>

namespace sitework {

enum class GestureState { Possible, Began, Changed, Ended, Recognized, Failed, Cancelled };

class Gesture : public Behaviour {
public:
    GestureState State() const { return state; }
    int NumTouches() const { return static_cast<int>(touches.size()); }
    const std::vector<GestureTouch>& ActiveTouches() const { return touches; }

    /// Pixels: the centre of the touches, or where the last of them was.
    Vector2 ScreenPosition() const { return screenPosition; }
    Vector2 PreviousScreenPosition() const { return previousScreenPosition; }
    /// The same as shares of the screen's width and height.
    Vector2 NormalizedScreenPosition() const;
    Vector2 PreviousNormalizedScreenPosition() const;

    // Called by the touch manager.
    void HandleTouchBegan(const GestureTouch& touch);
    void HandleTouchMoved(const GestureTouch& touch);
    void HandleTouchEnded(const GestureTouch& touch);
    void HandleTouchCancelled(const GestureTouch& touch);

protected:
    void OnEnable() override;
    void OnDisable() override;

    virtual void TouchBegan(const GestureTouch&) {}
    virtual void TouchMoved(const GestureTouch&) {}
    virtual void TouchEnded(const GestureTouch&) {}
    virtual void OnReset() {}

    /// To a new state; one that has failed or finished waits for its touches to go.
    void SetState(GestureState next);
    bool IsActive() const { return state == GestureState::Began || state == GestureState::Changed; }
    bool IsOver() const;
    /// For input that comes without touches, such as the mouse wheel.
    void PlaceAt(Vector2 position) {
        previousScreenPosition = position;
        screenPosition = position;
    }

private:
    Vector2 Centre() const;
    void RefreshPosition(bool moved);
    void Reset();
    void Remove(const GestureTouch& touch);

    GestureState state = GestureState::Possible;
    std::vector<GestureTouch> touches;
    Vector2 screenPosition;
    Vector2 previousScreenPosition;
};

} // namespace sitework
