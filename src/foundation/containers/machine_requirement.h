/// A machine feature: one entry of a machine record's feature list (a feature id, one state bit from 2 to 131072, its
/// level and a value), and so also what a mission's stage needs of a machine; with the order in which the mission
/// sorts the needs before it merges them.
#pragma once

#include <span>
#include <string>

namespace sitework {

template <class T>
class FieldTable;

struct MachineRequirement {
    /// The feature id.
    int key = 0;
    /// The feature's level.
    int order = 0;
    float amount = 0;

    bool operator==(const MachineRequirement&) const = default;

    /// The requirement is met by a feature with this id, at least its level and at least its amount.
    bool Matches(int featureId, int featureLevel, float featureAmount) const {
        return key == featureId && featureLevel >= order && featureAmount >= amount;
    }
    std::string ToString() const;

    /// Written in content as `{id: 4, level: 2, value: 1.5}`.
    static void DescribeFields(FieldTable<MachineRequirement>& fields);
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
