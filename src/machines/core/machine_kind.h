/// What a machine drives on, which decides what drives and steers it, what its driving advances and which controls
/// the player gets. Content names it (`machineKind: Tracked`); the old codes stay readable, and the codes that no
/// name covers (3, 5, 6 and 7) drive as a road machine does but advance no distance.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

enum class MachineKind : std::int32_t {
    /// Set up without a vehicle part; a content error.
    None = 0,
    /// Wheels that the drivetrain steers.
    Road = 1,
    /// Tracks, which the tracked drive turns by their speeds; the drivetrain builds nothing.
    Tracked = 2,
    /// Two bodies: the drivetrain steers by the angle of the joint between them, and the second rolls on its own
    /// wheels.
    Articulated = 4,
    /// Stands where it is set up; nothing drives it.
    Fixed = 8,
};
SITEWORK_ENUM_NAMES(MachineKind, None, Road, Tracked, Articulated, Fixed);

} // namespace sitework
