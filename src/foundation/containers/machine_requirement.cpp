// A machine feature: one entry of a machine record's feature list (a feature id, one state bit from 2 to 131072, its
// level and a value), and so also what a mission's stage needs of a machine; with the order in which the mission sorts
// the needs before it merges them.
#include "foundation/containers/machine_requirement.h"

#include "engine_api/resources/field_table.h"

#include <fmt/format.h>

#include <algorithm>

namespace sitework {

std::string MachineRequirement::ToString() const {
    return fmt::format("{} / {} / {}", key, order, amount);
}

void MachineRequirement::DescribeFields(FieldTable<MachineRequirement>& fields) {
    fields.Add("id", &MachineRequirement::key);
    fields.Add("level", &MachineRequirement::order);
    fields.Add("value", &MachineRequirement::amount);
}

int MachineRequirementComparer::Compare(const MachineRequirement& x, const MachineRequirement& y) {
    if (x.key != y.key) {
        return x.key < y.key ? -1 : 1;
    }
    if (x.order != y.order) {
        return x.order < y.order ? -1 : 1;
    }
    if (x.amount != y.amount) {
        return x.amount < y.amount ? -1 : 1;
    }
    return 0;
}

void MachineRequirementComparer::Sort(std::span<MachineRequirement> requirements) {
    std::stable_sort(requirements.begin(), requirements.end(), MachineRequirementComparer());
}

} // namespace sitework
