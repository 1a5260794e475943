/// What a toggle row is filled from: its action, icon, label, id and icon size.
#pragma once

#include "engine_api/objects/delegate.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sitework {

class Sprite;

enum class ToggleRowSize : std::int32_t { Wide = 0, Large = 2, Small = 3 };

struct ToggleRowData {
    Delegate<void(bool)> onChanged;
    std::shared_ptr<Sprite> sprite;
    std::string labelText;
    std::int32_t id = 0;
    ToggleRowSize sizeKind = ToggleRowSize::Wide;
    /// Loaded by name through the toggle's icon loader instead of `sprite`, for toggles that have one.
    std::string iconName;
    bool useIconName = false;
};

} // namespace sitework
