/// What the player's devices are doing in this frame. Positions are pixels from the screen's bottom left corner.
#pragma once

#include "engine_api/input/key_code.h"
#include "engine_api/input/touch.h"
#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"

#include <span>
#include <string_view>

namespace sitework {

enum class MouseButton { Left, Right, Middle };

/// A mouse button or a finger never goes down and up in the same frame, however short the click.
class Input {
public:
    /// Held; went down in this frame; went up in this frame.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    /// Went down in this frame or repeats because it is held, as when editing text.
    static bool GetKeyRepeat(KeyCode key);

    static bool IsShiftHeld() { return GetKey(KeyCode::LeftShift) || GetKey(KeyCode::RightShift); }
    static bool IsControlHeld() { return GetKey(KeyCode::LeftControl) || GetKey(KeyCode::RightControl); }
    static bool IsAltHeld() { return GetKey(KeyCode::LeftAlt) || GetKey(KeyCode::RightAlt); }

    /// The characters typed in this frame, as UTF-8, without control characters.
    static std::string_view TypedText();

    /// Set while a text field has the keyboard. Keys then move no named axis.
    static void SetTextEntryActive(bool active);
    static bool IsTextEntryActive();
    /// Whether the key's last press came while a text field had the keyboard: the field took it, also when the
    /// field let go of the keyboard in that frame, and its release is the field's too.
    static bool WasPressedWhileTyping(KeyCode key);

    static Vector2 MousePosition();
    static bool GetMouseButton(MouseButton button);
    static bool GetMouseButtonDown(MouseButton button);
    static bool GetMouseButtonUp(MouseButton button);

    /// Notches that the wheel turned in this frame; y is positive away from the player.
    static Vector2 MouseScrollDelta();

    /// The fingers on a touch screen, with those that left it in this frame. The mouse is not among them.
    static std::span<const Touch> Touches();
    static int TouchCount() { return static_cast<int>(Touches().size()); }

    /// What gestures read: the fingers, or while there are none the left mouse button held as finger 0.
    static std::span<const Touch> Fingers();
    /// How much two fingers moved apart in this frame, as a factor of their distance. Each notch of the mouse wheel
    /// away from the player counts as a pinch outwards of `kWheelPinchStep`.
    static float PinchScale();
    static constexpr float kWheelPinchStep = 1.1f;

    /// The pull on the device in units of gravity; zero without a sensor.
    static Vector3 Acceleration();

    /// Whether content/input/bindings.input.yaml names the axis. One that it does not name reads 0.
    static bool IsAxisDefined(std::string_view name);

    /// From -1 to 1. Keys ease the axis in and out, except for the raw value.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);

    /// The positive keys of a named axis, read as one button.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
};

} // namespace sitework
