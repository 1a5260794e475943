/// The named axes and buttons, as content/input/bindings.input.yaml defines them.
#pragma once

#include "engine/input/input_event.h"
#include "engine_api/resources/asset.h"

#include <optional>
#include <string>
#include <vector>

namespace sitework {
class ContentNode;
}

namespace sitework::engine {

/// Keys ease an axis toward where they hold it, and it springs back when they let go. A stick sets it directly.
struct AxisBinding {
    static constexpr float kDefaultSensitivity = 3; ///< Units a second toward a held key.
    static constexpr float kDefaultGravity = 3;     ///< Units a second back to rest.
    static constexpr float kDefaultDeadZone = 0.19f;

    std::string name;
    std::vector<KeyCode> positive;
    std::vector<KeyCode> negative;
    std::optional<PadAxis> pad;
    bool invertPad = false;
    float sensitivity = kDefaultSensitivity;
    float gravity = kDefaultGravity;
    float deadZone = kDefaultDeadZone;
    /// A key that turns the axis the other way starts it from 0, not from where it was.
    bool snap = true;
};

class InputBindings : public Asset {
public:
    static std::shared_ptr<Asset> Read(const ContentNode& document);

    std::vector<AxisBinding> axes;

    const AxisBinding* Find(std::string_view name) const;
};

} // namespace sitework::engine
