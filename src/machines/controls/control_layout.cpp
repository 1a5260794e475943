// The on-screen control set-up of one machine: a control group for each state it may be in (driving, working), built
// from its driving controls and its jointed parts when it sets up its inputs, and read by the HUD whenever the
// controlled machine or its state changes.
#include "machines/controls/control_layout.h"

#include "data/config/game_options.h"
#include "machines/core/i_control_part.h"
#include "machines/core/machine.h"
#include "machines/joints/jointed_machine_part.h"

namespace sitework {
namespace {

/// The axis that a jointed part moves on with the player's control layout option.
std::string_view ControlName(const JointedMachinePart& part) {
    return GameOptions::GetControlScheme() == 1 ? part.alternateAxisName : part.axisName;
}

} // namespace

ControlLayout::ControlLayout(MachineKind machineKind, std::int32_t modeFlags) : machineKind(machineKind) {
    for (const std::int32_t mode : kModeBits) {
        if ((modeFlags & mode) != 0) {
            groups.emplace(mode, ControlGroup());
        }
    }
}

ControlLayout ControlLayout::Build(const Machine& machine) {
    const MachineControls& controls = machine.GetControls();
    ControlLayout layout(controls.machineKind, controls.allowedStates);
    for (const std::int32_t bits : controls.drivingGroups) {
        layout.AddBits(Machine::kDriving, bits);
    }
    for (const Ref<IJointedPart>& jointed : controls.jointedControls) {
        if (const auto* part = dynamic_cast<const JointedMachinePart*>(jointed.Get())) {
            layout.AddInputA(*part);
        }
    }
    for (const Ref<MachineComponent>& part : controls.controls) {
        if (const auto* control = dynamic_cast<const IControlPart*>(part.Get())) {
            layout.AddInputB(control->GetControlStates(), control->GetControlName(), 0);
        }
    }
    if (machine.HasSelectableStates()) {
        layout.AddBits(controls.allowedStates, kStateToggleBit);
    }
    return layout;
}

void ControlLayout::AddInputA(const JointedMachinePart& part) {
    const std::string_view name = ControlName(part);
    for (auto& [mode, group] : groups) {
        if ((part.stateMask & mode) == 0) {
            continue;
        }
        group.invertC |= part.invertInLayout1;
        group.invertA |= part.invertInLayout2;
        group.mask |= ControlGroup::CategoryOf(name);
        group.SetSlot(name, static_cast<std::int32_t>(part.controlIcons));
    }
}

void ControlLayout::AddInputB(std::int32_t modeMask, std::string_view controlName, std::int32_t value) {
    for (auto& [mode, group] : groups) {
        if ((modeMask & mode) != 0) {
            group.mask |= ControlGroup::CategoryOf(controlName);
            group.SetSlot(controlName, value);
        }
    }
}

void ControlLayout::AddBits(std::int32_t modeMask, std::int32_t bits) {
    for (auto& [mode, group] : groups) {
        if ((modeMask & mode) != 0) {
            group.AddBits(bits);
        }
    }
}

ControlGroup ControlLayout::GetGroup(std::int32_t mode) const {
    const auto found = groups.find(mode);
    return found != groups.end() ? found->second : ControlGroup();
}

bool ControlLayout::HasBits(std::int32_t mode, std::int32_t bits) const {
    const auto found = groups.find(mode);
    return found != groups.end() && (found->second.mask & bits) != 0;
}

} // namespace sitework
