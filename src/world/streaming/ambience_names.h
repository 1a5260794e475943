/// The day and night sound names of a cell.
#pragma once

#include <string>

namespace sitework {

struct AmbienceNames {
    std::string day;
    std::string night;
    bool operator==(const AmbienceNames&) const = default;
};

} // namespace sitework
