/// The one way in for input: devices, replays and tests all queue these events, and the next frame takes them.
#pragma once

#include "engine_api/input/key_code.h"
#include "engine_api/input/touch.h"
#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"

#include <string>
#include <variant>

namespace sitework::engine {

/// Also for mouse and controller buttons. A second "down" without an "up" is a key repeat.
struct KeyEvent {
    KeyCode key = KeyCode::None;
    bool down = false;
};

struct TextEvent {
    std::string text;
};

struct MouseMoveEvent {
    Vector2 position;
};

struct WheelEvent {
    Vector2 notches;
};

struct TouchEvent {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
};

struct AccelerationEvent {
    Vector3 acceleration;
};

/// Sticks go from -1 to 1, right and up being positive; triggers from 0 to 1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
inline constexpr int kPadAxisCount = 6;

struct PadAxisEvent {
    PadAxis axis = PadAxis::LeftX;
    float value = 0.0f;
};

/// Holds a named axis at a value, as a stick bound to it would.
struct NamedAxisEvent {
    std::string name;
    float value = 0.0f;
};

using InputEvent = std::variant<KeyEvent, TextEvent, MouseMoveEvent, WheelEvent, TouchEvent, AccelerationEvent,
                                PadAxisEvent, NamedAxisEvent>;

void QueueInput(InputEvent event);

} // namespace sitework::engine
