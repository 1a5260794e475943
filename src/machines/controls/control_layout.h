/// The on-screen control set-up of one machine: a control group for each state it may be in (driving, working), built
/// from its driving controls and its jointed parts when it sets up its inputs, and read by the HUD whenever the
/// controlled machine or its state changes.
#pragma once

#include "machines/controls/control_group.h"
#include "machines/core/machine_kind.h"

#include <array>
#include <cstdint>
#include <map>
#include <string_view>

namespace sitework {

class JointedMachinePart;
class Machine;

class ControlLayout {
public:
    /// The states that have groups, in the order their groups are made.
    static constexpr std::array<std::int32_t, 3> kModeBits{2, 4, 8};
    /// Shown in every state of a machine with more than one, so that the player can switch between them.
    static constexpr std::int32_t kStateToggleBit = 32768;

    ControlLayout() = default;
    /// An empty group for each of the mode bits set in `modeFlags`.
    ControlLayout(MachineKind machineKind, std::int32_t modeFlags);

    /// The layout of a machine as it stands: its driving controls, its jointed parts and its state switch.
    static ControlLayout Build(const Machine& machine);

    /// A jointed part: its control name (by the player's control layout option) puts its icon set on a stick.
    void AddInputA(const JointedMachinePart& part);
    /// A control of one name and value, in the states of `modeMask`.
    void AddInputB(std::int32_t modeMask, std::string_view controlName, std::int32_t value);
    /// `bits` join the mask of every group whose mode is in `modeMask`.
    void AddBits(std::int32_t modeMask, std::int32_t bits);
    /// The group of a state; an empty one, not kept, when the state has none.
    ControlGroup GetGroup(std::int32_t mode) const;
    /// False when the state has no group.
    bool HasBits(std::int32_t mode, std::int32_t bits) const;

    MachineKind GetMachineKind() const { return machineKind; }
    const std::map<std::int32_t, ControlGroup>& GetGroups() const { return groups; }

private:
    MachineKind machineKind = MachineKind::None;
    std::map<std::int32_t, ControlGroup> groups;
};

} // namespace sitework
