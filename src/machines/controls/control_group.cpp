// The on-screen controls of one machine state: the control-kind bits in use and, for the three sticks and the two work
// buttons, what the machine's parts put on them (the icon set of each stick axis and whether it is reversed).
#include "machines/controls/control_group.h"

#include <algorithm>

namespace sitework {
namespace {

constexpr std::string_view kBladeAxis = "Blade";

constexpr std::array<std::int32_t, ControlGroup::kSlotCount> kSlotCategories{
    ControlGroup::kLeftStick,  ControlGroup::kLeftStick,  ControlGroup::kRightStick, ControlGroup::kRightStick,
    ControlGroup::kThirdStick, ControlGroup::kThirdStick, ControlGroup::kButtonG,    ControlGroup::kButtonH,
};

/// The slot of a control name; `kSlotCount` for none.
std::size_t SlotOf(std::string_view name) {
    return static_cast<std::size_t>(
        std::find(ControlGroup::kControlNames.begin(), ControlGroup::kControlNames.end(), name) -
        ControlGroup::kControlNames.begin());
}

} // namespace

std::int32_t ControlGroup::CategoryOf(std::string_view name) {
    if (name == kBladeAxis) {
        return kBladeLever;
    }
    const std::size_t slot = SlotOf(name);
    return slot < kSlotCount ? kSlotCategories[slot] : kNoCategory;
}

void ControlGroup::SetSlot(std::string_view name, std::int32_t value) {
    if (const std::size_t slot = SlotOf(name); slot < kSlotCount) {
        slots[slot] = value;
    }
}

} // namespace sitework
