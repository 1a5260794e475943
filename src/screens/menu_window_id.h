/// The windows of the main menu, by the ids that its panel opens them with. Back from any but the two roots goes
/// to the slots.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

enum class MenuWindowId : std::int32_t {
    Root = 1,
    Slots = 2,
    Summary = 3,
    Setup = 4,
    Manage = 5,
    Options = 6,
};
SITEWORK_ENUM_NAMES(MenuWindowId, Root, Slots, Summary, Setup, Manage, Options);

constexpr std::int32_t ToPageId(MenuWindowId id) {
    return static_cast<std::int32_t>(id);
}

} // namespace sitework
