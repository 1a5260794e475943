/// A machine's states and its coupling, as the bits that its parts' masks are made of. Content names them:
/// `stateMask: [Driving, Working]`, `couplingMask: [Free, HasImplement, OnHost]`; the old numbers stay readable.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

/// One of them is the machine's state at any time.
enum class MachineState : std::int32_t {
    Idle = 1,
    Driving = 2,
    Working = 4,
};
SITEWORK_ENUM_NAMES(MachineState, Idle, Driving, Working);

enum class MachineCoupling : std::int32_t {
    /// Neither holding an implement nor held by a host.
    Free = 1,
    HasImplement = 2,
    OnHost = 4,
    Carried = 8,
};
SITEWORK_ENUM_NAMES(MachineCoupling, Free, HasImplement, OnHost, Carried);

} // namespace sitework
