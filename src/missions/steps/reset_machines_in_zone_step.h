/// A mission step that puts every machine standing in a zone back to its default state, its parts at their saved
/// poses: the start of a lesson that must not depend on how the player left the arm.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "missions/steps/mission_action.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sitework {

class Location;

class ResetMachinesInZoneStep final : public MissionAction {
public:
    enum ZoneMode : std::int32_t { kKeepZone = 0, kNamedLocation = 1, kFromPoints = 2 };

    std::int32_t zoneMode = kNamedLocation;
    std::vector<Vector3> points;
    /// `points` are world positions, else local to the step's object.
    bool pointsInWorld = false;
    /// For `kNamedLocation`; the reserved name is the mission's own area.
    std::string locationName;

    ResetMachinesInZoneStep();
    static void DescribeFields(FieldTable<ResetMachinesInZoneStep>& fields);

    void OnStarted() override;
    Routine Execute() override;
    void OnFinished() override;
    // A zone of its own also goes when the step is cut short, so that none outlives it.
    void OnObjectiveEnd(EndKind kind) override;
    void OnObjectiveStop(EndKind kind) override;
    void OnReset() override;
    Ref<Location> GetZone() const { return zone; }

protected:
    void OnDestroy() override;

private:
    void RemoveOwnZone();

    Ref<Location> zone;
};

} // namespace sitework
