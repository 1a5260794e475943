/// Turns the mouse and the fingers into the touches that the gestures follow, keeping away from the world every
/// touch that starts on the interface: a finger that touched the interface stays out until it lifts, and a mouse drag
/// that reaches the interface ends there. With Alt held the mouse makes a second, fixed touch, so that two-finger
/// gestures can be tried without a touch screen.
#pragma once

#include "engine_api/input/touch.h"
#include "engine_api/objects/behaviour.h"

#include <functional>
#include <map>
#include <set>

namespace sitework {

class StandardInputSource final : public Behaviour {
public:
    /// Whether a screen point, in pixels from the bottom left, is clear of the interface.
    using PointerTest = std::function<bool(Vector2 position)>;
    /// The player input answers; until it is there, a press or a finger is an error.
    static void SetPointerTest(PointerTest test);
    static bool IsPointerFreeOfUi(Vector2 position);

    /// Live touches made by the fingers.
    int TouchCount() const { return touchCount; }

    static void DescribeFields(FieldTable<StandardInputSource>& fields);

private:
    static constexpr int kNoTouch = -1;

    struct MappedFinger {
        int touchId = kNoTouch;
        TouchPhase phase = TouchPhase::Began;
    };

    void Update() override;
    void OnDisable() override;
    void UpdateMouse();
    void UpdateFingers();
    void UpdateFinger(const Touch& finger);

    int Begin(Vector2 position);
    void End(int touchId);
    void Cancel(int touchId);

    int mouseTouch = kNoTouch;
    int fakeTouch = kNoTouch;
    Vector2 mousePosition;

    std::map<int, MappedFinger> fingers;
    std::set<int> blockedFingers;
    int touchCount = 0;
};

} // namespace sitework
