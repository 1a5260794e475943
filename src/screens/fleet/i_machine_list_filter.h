/// What a machine list window takes from its filter page: a machine category, a required feature and a list option,
/// each with its own value for "no filter".
#pragma once

#include <cstdint>

namespace sitework {

class IMachineListFilter {
public:
    static constexpr std::int32_t kAnyCategory = 0;
    static constexpr std::int32_t kAnyFeature = 1;

    virtual void ApplyFilter(std::int32_t category, std::int32_t feature, std::int32_t option) = 0;

protected:
    ~IMachineListFilter() = default;
};

} // namespace sitework
