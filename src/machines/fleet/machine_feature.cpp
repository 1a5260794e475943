#include "machines/fleet/machine_feature.h"

#include "engine_api/resources/field_table.h"
#include "machines/core/machine.h"

#include <fmt/format.h>

namespace sitework {

void MachineFeature::DescribeFields(FieldTable<MachineFeature>& fields) {
    fields.Add("id", &MachineFeature::id);
    fields.Add("level", &MachineFeature::level);
    fields.Add("value", &MachineFeature::value);
}

int MachineFeature::GetTextId(std::int32_t featureId) {
    // Features are named as the machine states of the same bit.
    return Machine::GetStateTextId(featureId);
}

std::string MachineFeature::ToString() const {
    return fmt::format("{} / {} / {}", id, level, value);
}

} // namespace sitework
