/// Limits a machine's speed while one of its jointed parts is out of its transport position: an excavator may not
/// race with its boom up. A tool that hangs on a host limits the host.
#pragma once

#include "machines/core/machine_component.h"

#include <vector>

namespace sitework {

class JointedMachinePart;

struct PositionSpeedEntry {
    Ref<JointedMachinePart> part;
    /// How far the part's position may lie from its stored position.
    float tolerance = 0;
    /// km/h while the part is out of place.
    float limitSpeed = 0;

    static void DescribeFields(FieldTable<PositionSpeedEntry>& fields);
};

class PartPositionSpeedLimit final : public MachineComponent {
public:
    /// In order of priority.
    std::vector<PositionSpeedEntry> entries;

    PartPositionSpeedLimit() { order = 90; }

    void OnInitialize() override { CheckEntries(); }
    void OnMachineUpdate() override { UpdateSpeedLimit(); }
    void OnMachineStateChanged(int oldState, int newState) override;
    void OnRemovedFromMachine() override { ClearSpeedLimit(); }

    /// An error for every entry whose part has no limits; it is still tested.
    void CheckEntries();
    void UpdateSpeedLimit();
    void ClearSpeedLimit();

    static void DescribeFields(FieldTable<PartPositionSpeedLimit>& fields);

private:
    /// The machine whose speed is limited: this one, or the host it hangs on.
    Machine* TargetMachine() const;
};

} // namespace sitework
