/// One entry of a machine's context menu that sends a set of two-position parts (flaps, gates, legs) to their other
/// position at once.
#pragma once

#include "machines/core/machine_component.h"
#include "ui/icons/icon_id.h"

#include <vector>

namespace sitework {

class JointedMachinePart;

class PartToggleAction final : public MachineComponent {
public:
    std::vector<Ref<JointedMachinePart>> parts;
    /// The parts linked to a listed one stay where they are.
    bool thisPartOnly = false;
    /// The entry's label and icon.
    std::int32_t labelTextId = 3991;
    IconId iconId = IconId::PartToggle;

    std::int32_t GetLabelTextId() const { return labelTextId; }
    IconId GetIconId() const { return iconId; }
    /// The entry was chosen: every listed part goes to its other position, in list order.
    void Execute();

    static void DescribeFields(FieldTable<PartToggleAction>& fields);
};

} // namespace sitework
