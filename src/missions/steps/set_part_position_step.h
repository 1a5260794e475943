/// A mission step that puts a jointed machine part at a position at once: the arm raised for a lesson, a tipper body
/// lowered before a job.
#pragma once

#include "engine_api/objects/ref.h"
#include "missions/steps/mission_action.h"

#include <cstdint>

namespace sitework {

class JointedMachinePart;
class Machine;

class SetPartPositionStep final : public MissionAction {
public:
    std::int32_t machineId = 0;
    std::int32_t partId = -1;
    /// Normalized position of the part, 0 to 1 over its travel.
    float position = 0.0f;

    static void DescribeFields(FieldTable<SetPartPositionStep>& fields);

    void OnStarted() override;
    Routine Execute() override;
    std::vector<std::int32_t> GetMarkedMachines() override;

private:
    Ref<JointedMachinePart> part;
    Ref<Machine> machine;
};

} // namespace sitework
