/// A mission step that makes sure the mission's machine is there: it brings an owned one from the depot or lends one
/// the player does not own, puts it at a place, hands it to the player when asked, and gives it back when the stage
/// or the mission ends.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "missions/steps/mission_action.h"
#include "missions/steps/step_close_mode.h"

#include <cstdint>
#include <string>

namespace sitework {

class Location;
class Machine;

class ProvideMachineStep final : public MissionAction {
public:
    enum PlacementMode : std::int32_t { kAtPose = 0, kAtLocationSlot = 1, kNotMoved = 2 };
    std::int32_t placementMode = kAtPose;
    /// The machine's fleet record id; 0 is the machine in the player's hands.
    std::int32_t machineId = 0;
    /// Hands the machine to the player afterwards.
    bool makeCurrent = false;
    /// A machine the player does not own is lent for the mission instead of refused.
    bool lendIfNotOwned = false;
    /// `StageEnd` or `MissionEnd` give a provided machine back then; any other value never.
    StepCloseMode releaseMode = StepCloseMode::MissionEnd;
    /// `position` and `rotation` are a world pose, else local to the step's object.
    bool worldCoordinates = false;
    Vector3 position;
    Quaternion rotation = Quaternion::Identity();
    /// For `kAtLocationSlot`; the reserved name is the mission's own area.
    std::string locationName;

    ProvideMachineStep();
    static void DescribeFields(FieldTable<ProvideMachineStep>& fields);

    Routine Execute() override;
    void OnStarted() override { placed = false; }
    Routine StageEndRoutine(EndKind kind) override;
    void OnMissionEnd(EndKind kind) override;
    Routine RestoreRoutine() override;
    std::vector<std::int32_t> GetMarkedMachines() override;
    std::vector<std::int32_t> GetLentMachines() override;

    /// Takes the player off the machine when needed and returns it to the fleet.
    void GiveBack();
    bool IsProvided() const { return provided; }

private:
    /// The machine to work with, brought or lent as needed; none when the step must end.
    Ref<Machine> ObtainMachine();
    /// False when the place is taken and the machine must stay where it is.
    bool Place(Machine& machine);

    Ref<Location> location;
    bool provided = false;
    bool placed = false;
};

} // namespace sitework
