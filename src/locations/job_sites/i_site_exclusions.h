/// Where the objects of an active job site keep the ambient life of a stage area away: the owner of the areas' crowds
/// puts itself in, and the job sites add and remove the bounds of their objects. Nobody listening is fine.
#pragma once

#include "engine_api/math/bounds.h"

#include <cstdint>

namespace sitework {

class ISiteExclusions {
public:
    virtual ~ISiteExclusions() = default;
    /// Stage area 1 to 4: no ambient character may stand in the bounds; those standing there go.
    virtual void AddExclusion(std::int32_t areaId, const Bounds& bounds) = 0;
    virtual void RemoveExclusion(std::int32_t areaId, const Bounds& bounds) = 0;
};

} // namespace sitework
