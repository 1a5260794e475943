/// Keeps the machines of a running mission inside its area: a machine lent for the mission that leaves the circle
/// around the area's centre asks the player once whether to bring it back to the company yard or end the mission.
#pragma once

namespace sitework {

class LocationManager;
class MachineRecord;

class MissionAreaGuard {
public:
    explicit MissionAreaGuard(LocationManager& manager) : manager(manager) {}

    /// Asks, unless the question is open already, when the record's machine is on the mission and out of the area.
    void Check(MachineRecord& record);

private:
    LocationManager& manager;
    bool promptShown = false;
};

} // namespace sitework
