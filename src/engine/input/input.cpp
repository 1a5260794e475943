// What the player's devices are doing in this frame.
#include "engine_api/input/input.h"

#include "engine/input/input_system.h"

namespace sitework {
namespace {

using engine::InputSystem;

/// A button of a named axis counts as pressed from half way.
constexpr float kButtonThreshold = 0.5f;

// Answers questions about keys, pointer, touches and named axes by passing them to the input
// system, and keeps no state of its own. The reads go through Query, which returns a fallback when
// there is no input system: false, zero or empty unless the caller names another. Buttons on named
// axes are worked out here, by comparing the axis's raw value, and for changes its previous one,
// with the threshold.
template <class Read, class Result = std::invoke_result_t<Read, const InputSystem&>>
Result Query(Read read, Result fallback = {}) {
    const InputSystem* system = InputSystem::TryGet();
    return system ? read(*system) : fallback;
}

} // namespace

bool Input::GetKey(KeyCode key) {
    return Query([key](const InputSystem& system) { return system.Held(key); });
}

bool Input::GetKeyDown(KeyCode key) {
    return Query([key](const InputSystem& system) { return system.WentDown(key); });
}

bool Input::GetKeyUp(KeyCode key) {
    return Query([key](const InputSystem& system) { return system.WentUp(key); });
}

bool Input::GetKeyRepeat(KeyCode key) {
    return Query([key](const InputSystem& system) { return system.Repeated(key); });
}

std::string_view Input::TypedText() {
    // The lambda builds the view itself, so that Query's deduced result is a view and not a
    // temporary string that would be gone before the caller reads it.
    return Query([](const InputSystem& system) { return std::string_view(system.TypedText()); });
}

// Does nothing without an input system. GuiSystem writes the same flag: it sets it in each frame
// in which one of its fields is edited, and clears it once when that ends.
void Input::SetTextEntryActive(bool active) {
    if (InputSystem* system = InputSystem::TryGet()) {
        system->textEntryActive = active;
    }
}

bool Input::IsTextEntryActive() {
    return Query([](const InputSystem& system) { return system.textEntryActive; });
}

bool Input::WasPressedWhileTyping(KeyCode key) {
    return Query([key](const InputSystem& system) { return system.WentDownWhileTyping(key); });
}

Vector2 Input::MousePosition() {
    return Query([](const InputSystem& system) { return system.MousePosition(); });
}

namespace {
// Relies on MouseButton counting up in the same order as the key codes from Mouse0. Mouse buttons
// then share the path of the keys.
KeyCode KeyOf(MouseButton button) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + static_cast<int>(button));
}
} // namespace

bool Input::GetMouseButton(MouseButton button) {
    return GetKey(KeyOf(button));
}

bool Input::GetMouseButtonDown(MouseButton button) {
    return GetKeyDown(KeyOf(button));
}

bool Input::GetMouseButtonUp(MouseButton button) {
    return GetKeyUp(KeyOf(button));
}

Vector2 Input::MouseScrollDelta() {
    return Query([](const InputSystem& system) { return system.WheelNotches(); });
}

// The span refers to the system's own touches and copies none, so it should be read at once and
// not stored.
std::span<const Touch> Input::Touches() {
    return Query([](const InputSystem& system) { return std::span<const Touch>(system.Touches()); });
}

std::span<const Touch> Input::Fingers() {
    return Query([](const InputSystem& system) { return std::span<const Touch>(system.Fingers()); });
}

float Input::PinchScale() {
    // The fallback is 1, the scale that changes nothing; the default of 0 would collapse a zoom
    // that is multiplied by it.
    return Query([](const InputSystem& system) { return system.PinchScale(); }, 1.0f);
}

Vector3 Input::Acceleration() {
    return Query([](const InputSystem& system) { return system.Acceleration(); });
}

// Tells a missing axis from one at rest, which GetAxis and GetAxisRaw both report as 0.
bool Input::IsAxisDefined(std::string_view name) {
    return Query([name](const InputSystem& system) { return system.Axis(name) != nullptr; });
}

float Input::GetAxis(std::string_view name) {
    return Query([name](const InputSystem& system) {
        const auto* axis = system.Axis(name);
        return axis ? axis->value : 0.0f;
    });
}

float Input::GetAxisRaw(std::string_view name) {
    return Query([name](const InputSystem& system) {
        const auto* axis = system.Axis(name);
        return axis ? axis->raw : 0.0f;
    });
}

// Only the positive side counts: a raw value of 0.5 is pressed, while -1 is not. An undefined axis
// reads 0 and so is not pressed.
bool Input::GetButton(std::string_view name) {
    return GetAxisRaw(name) >= kButtonThreshold;
}

bool Input::GetButtonDown(std::string_view name) {
    return Query([name](const InputSystem& system) {
        const auto* axis = system.Axis(name);
        return axis && axis->raw >= kButtonThreshold && axis->previousRaw < kButtonThreshold;
    });
}

// The opposite crossing: from 0.6 to 0.4 is a release, but from 0.6 to 0.5 is not, since exactly
// half way still counts as pressed.
bool Input::GetButtonUp(std::string_view name) {
    return Query([name](const InputSystem& system) {
        const auto* axis = system.Axis(name);
        return axis && axis->raw < kButtonThreshold && axis->previousRaw >= kButtonThreshold;
    });
}

} // namespace sitework
