/// A mission step that sets the load of the machine parts that hold loose material: a bucket filled for a lesson, a
/// tipper emptied before a job. By volume or by fill ratio.
#pragma once

#include "missions/steps/mission_action.h"

#include <cstdint>
#include <vector>

namespace sitework {

class IMaterialContainer;
class Machine;
class MachineComponent;

class FillPartStep final : public MissionAction {
public:
    /// Frames the step waits for the mission to choose its machine.
    static constexpr std::int32_t kMissionMachineWaitFrames = 1000;
    /// A fill below this counts as empty.
    static constexpr float kEmptyAmount = 0.001f;
    /// The fill ratio's nudge that makes a holder redraw after its volume was set.
    static constexpr float kRedrawNudge = 0.01f;
    /// `partId` of the machine's first part.
    static constexpr std::int32_t kFirstPart = -1;

    /// The machine's fleet record id; 0 is the machine in the player's hands.
    std::int32_t machineId = 0;
    /// Indexes into the machine's part list; when empty, `partId` names the part.
    std::vector<std::int32_t> partIndexes;
    /// The mission's chosen machine instead of `machineId`.
    bool useMissionMachine = false;
    std::int32_t partId = kFirstPart;
    /// `amount` is a fill ratio from 0 to 1, else a volume in cubic metres.
    bool byRatio = false;
    float amount = 1.0f;

    static void DescribeFields(FieldTable<FillPartStep>& fields);

    Routine Execute() override;
    void OnStarted() override;
    std::vector<std::int32_t> GetMarkedMachines() override;

    /// Sets the part's load, when it holds material.
    void ApplyToPart(Machine& machine, MachineComponent& part);

private:
    std::int32_t waitFrames = 0;
    bool waitLogged = false;
};

} // namespace sitework
