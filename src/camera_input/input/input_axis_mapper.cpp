// The one place where gameplay reads the player's input: each named axis is the engine's axis (keys, a game controller)
// plus the value that the on-screen controls wrote, saturating at -1 and 1; each key is the keyboard's or a virtual
// press.
#include "camera_input/input/input_axis_mapper.h"

#include "engine_api/input/input.h"

#include <algorithm>
#include <stdexcept>

namespace sitework {

void InputAxisMapper::AddAxis(VirtualAxis axis) {
    if (axes.contains(axis.GetName())) {
        return;
    }
    // The engine is asked once per name; an unbound name is served from virtual values alone.
    axis.engineAxisDefined = Input::IsAxisDefined(axis.GetName());
    std::string name = axis.GetName();
    axes.emplace(std::move(name), std::move(axis));
}

void InputAxisMapper::AddKey(VirtualKey key) {
    keys.emplace(key.GetKeyCode(), key);
}

bool InputAxisMapper::RemoveAxis(const VirtualAxis& axis) {
    const auto found = axes.find(axis.GetName());
    if (found == axes.end()) {
        return false;
    }
    axes.erase(found);
    return true;
}

bool InputAxisMapper::RemoveKey(const VirtualKey& key) {
    return keys.erase(key.GetKeyCode()) > 0;
}

VirtualAxis& InputAxisMapper::Axis(std::string_view name) {
    if (const auto found = axes.find(name); found != axes.end()) {
        return found->second;
    }
    AddAxis(VirtualAxis(std::string(name)));
    return axes.find(name)->second;
}

VirtualKey& InputAxisMapper::Key(KeyCode key) {
    return keys.try_emplace(key, key).first->second;
}

bool InputAxisMapper::IsBlocked() const {
    if (!isInputBlocked) {
        throw std::logic_error("input is read before the player input exists");
    }
    return isInputBlocked();
}

float InputAxisMapper::GetAxis(std::string_view name, bool inverted) {
    if (IsBlocked()) {
        return 0;
    }
    const VirtualAxis& axis = Axis(name);
    const float engine = axis.engineAxisDefined ? Input::GetAxis(name) : 0.0f;
    const float merged = std::clamp(axis.GetValue() + engine, -1.0f, 1.0f);
    return inverted ? -merged : merged;
}

void InputAxisMapper::SetVirtualAxis(std::string_view name, float value) {
    Axis(name).SetValue(value);
}

void InputAxisMapper::PressVirtualKey(KeyCode key) {
    Key(key).Press();
}

void InputAxisMapper::ReleaseVirtualKey(KeyCode key) {
    Key(key).Release();
}

bool InputAxisMapper::GetKey(KeyCode key) {
    return !IsBlocked() && Key(key).GetKey();
}

bool InputAxisMapper::GetKeyDown(KeyCode key) {
    return !IsBlocked() && Key(key).GetKeyDown();
}

bool InputAxisMapper::GetKeyUp(KeyCode key) {
    return !IsBlocked() && Key(key).GetKeyUp();
}

} // namespace sitework
