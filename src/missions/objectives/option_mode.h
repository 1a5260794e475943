/// The three-valued switch that mission designers set on a node: leave it to the node's type, or force it on or off.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

enum class OptionMode : std::int32_t {
    Default = 0, // the node type's own default decides
    Yes = 1,
    No = 2,
};
SITEWORK_ENUM_NAMES(OptionMode, Default, Yes, No);

/// `Yes` is true, `Default` asks the type, any other value is false.
constexpr bool ResolveOption(OptionMode mode, bool typeDefault) {
    return mode == OptionMode::Default ? typeDefault : mode == OptionMode::Yes;
}

} // namespace sitework
