/// The ratios of a simple gearbox, indexed by gear from 0.
#pragma once

#include <vector>

namespace sitework {

struct GearRatioTable {
    std::vector<float> ratios{1.0f, 2.0f};
};

} // namespace sitework
