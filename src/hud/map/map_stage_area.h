/// One expansion stage area that the map shows before the company reaches it: what its popup says, and where.
#pragma once

#include "engine_api/math/vector3.h"

#include <cstdint>
#include <string>

namespace sitework {

struct MapStageArea {
    std::string title;
    std::string description;
    Vector3 position;
    std::int32_t stage = 0;
};

} // namespace sitework
