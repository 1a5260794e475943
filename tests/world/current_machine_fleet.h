/// A fleet of one machine for the world's tests: it names the machine that the player drives, and nothing more.
#pragma once

#include "engine_api/objects/ref.h"
#include "foundation/core/manager.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/machine.h"

namespace sitework::test {

class CurrentMachineFleet final : public Manager<CurrentMachineFleet>, public IMachineFleet {
public:
    Ref<Machine> current;

    Ref<MachineRecord> GetMachineRecord(int) override { return {}; }
    Ref<Machine> ControlledMachine() override { return current; }
    int GetCurrentMachineTypeId() override { return 0; }
    Ref<Transform> GetMachineRoot() override { return {}; }
    Ref<ManagerBase> GetUpdateHost() override { return this; }
    bool IsPresetMachine(int) override { return false; }
    void UseMachine(int) override {}

    static void DescribeFields(FieldTable<CurrentMachineFleet>& fields);
};

} // namespace sitework::test
