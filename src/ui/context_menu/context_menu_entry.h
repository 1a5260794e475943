/// One action of a context menu: what it does, its label and icon, the button slot that shows it and whether it can
/// be used now. Providers build their entries once and reuse them on every opening.
#pragma once

#include "engine_api/objects/delegate.h"
#include "ui/icons/icon_id.h"

#include <cstdint>
#include <string>

namespace sitework {

struct ContextMenuEntry {
    explicit ContextMenuEntry(Action action) : action(std::move(action)) {}

    Action action;
    /// Every provider sets it from a text id.
    std::string label;
    IconId iconId = IconId::Joystick;
    /// 0 to 7.
    std::int32_t slot = 0;
    bool enabled = true;
};

} // namespace sitework
