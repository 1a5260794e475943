/// One named input axis whose value the game's own controls set (on-screen wheels, sliders, pedals, the tilt of the
/// device), read beside the engine's axis of the same name.
#pragma once

#include <algorithm>
#include <string>
#include <utility>

namespace sitework {

class VirtualAxis {
public:
    explicit VirtualAxis(std::string name) : name(std::move(name)) {}

    const std::string& GetName() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    /// Always within -1 to 1.
    float GetValue() const { return value; }
    void SetValue(float v) { value = std::clamp(v, -1.0f, 1.0f); }

    /// Whether the engine's bindings name an axis of this name too; the mapper sets it when it registers the axis,
    /// and never asks the engine for a name that it lacks.
    bool engineAxisDefined = true;

private:
    std::string name;
    float value = 0;
};

} // namespace sitework
