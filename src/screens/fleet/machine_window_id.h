/// The ids of the machine windows in the career menu, as its tiles and the HUD open them.
#pragma once

#include <cstdint>

namespace sitework {

enum MachineWindowId : std::int32_t {
    kDealerWindowId = 21,
    kMainPageId = 23,
    kFilterWindowId = 26,
    kFleetWindowId = 35,
};

} // namespace sitework
