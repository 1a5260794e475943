/// A machine that a mission's stage needs, and the order in which the mission sorts them before it merges them.
#pragma once

#include <span>

namespace sitework {

struct MachineRequirement {
    int key = 0;
    int order = 0;
    float amount = 0;

    bool operator==(const MachineRequirement&) const = default;
};

/// By key, then order, then amount: a true ordering, so that a sort stays within the list and always ends.
class MachineRequirementComparer {
public:
    /// -1, 0 or 1.
    static int Compare(const MachineRequirement& x, const MachineRequirement& y);
    bool operator()(const MachineRequirement& x, const MachineRequirement& y) const { return Compare(x, y) < 0; }

    /// Equal requirements keep their order.
    static void Sort(std::span<MachineRequirement> requirements);
};

} // namespace sitework
