/// A pending load of one scenery mesh, ordered by the priority of its kind.
#pragma once

#include "foundation/containers/int_point.h"

#include <cstdint>

namespace sitework {

struct LoadRequest {
    std::int32_t assetId = 0;
    IntPoint cell;
    std::int32_t kind = 0;
    std::int32_t priority = 0;

    LoadRequest(std::int32_t assetId, IntPoint cell, std::int32_t kind, std::int32_t priority)
        : assetId(assetId), cell(cell), kind(kind), priority(priority) {}

    int CompareTo(const LoadRequest& other) const { return CompareAscending(*this, other); }
    static int CompareAscending(const LoadRequest& a, const LoadRequest& b) {
        return (a.priority > b.priority) - (a.priority < b.priority);
    }
    static int CompareDescending(const LoadRequest& a, const LoadRequest& b) { return CompareAscending(b, a); }
};

} // namespace sitework
