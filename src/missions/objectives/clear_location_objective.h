/// An objective that asks for a place to be emptied: the player's machines, the cargo pieces, or both must leave a
/// named place or a zone made of points. Skipped, or counted done when the stage ends, it moves what is left out
/// for the player.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "missions/objectives/clear_location_objective_data.h"
#include "missions/objectives/mission_objective.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sitework {

class GroundMarkStrip;
class Location;
class MachineRecord;
struct CargoLocationChangedArgs;
struct MachineLocationChangedArgs;

class ClearLocationObjective final : public MissionObjective {
public:
    enum ZoneKind : std::int32_t { kNoArea = 0, kNamedLocation = 1, kFromPoints = 2 };
    /// `Machine::MoveNear` flags for a machine moved out of the place.
    static constexpr int kMoveOutFlags = 6;
    static constexpr std::string_view kListPrefix = "- ";
    /// The colour of this type's zone outline.
    static constexpr Color kMarkerColour{0.157f, 0.502f, 0.722f, 1.0f};

    std::int32_t zoneKind = kNoArea;
    bool clearMachines = true;
    bool clearCargo = false;
    /// The machine held by the mission's machine slot does not count.
    bool ignoreMissionMachine = true;
    std::string locationName;
    bool pointsWorld = false;
    std::vector<Vector3> zonePoints;
    bool showMarkers = true;

    ClearLocationObjective();
    static void DescribeFields(FieldTable<ClearLocationObjective>& fields);

    std::type_index GetDataType() const override { return typeid(ClearLocationObjectiveData); }
    std::string GetDefaultHeading() override;
    std::string GetDefaultText() override;
    void PrepareData() override;
    /// A chore before the work: its popup is not offered again, and it adds nothing to the stage's progress.
    bool CanReshowInfoByDefault() const override { return false; }
    bool CountsTowardProgressByDefault() const override { return false; }
    float EvaluateCompletion() override;
    bool OnActivate(const ObjectiveState* savedState) override;
    void OnEnd(EndKind kind) override;
    void OnStop(EndKind kind) override;
    void OnMissionEnd(EndKind kind) override;
    void OnReset() override;
    void ShowInformation() override;

    Ref<Location> GetArea() const { return area; }
    std::int32_t GetStartCount() const { return startMachines + startCargo; }

protected:
    void OnDestroy() override;

private:
    void ResolveArea();
    /// The mission slot's machine record; none without one.
    Ref<MachineRecord> FindMissionMachine();
    std::int32_t CountMachines(bool withoutIgnored);
    void OnMachineLocationChanged(const MachineLocationChangedArgs& args);
    void OnCargoLocationChanged(const CargoLocationChangedArgs& args);
    void StopListening();
    void RemoveOwnZone();

    Ref<Location> area;
    bool ownsZone = false;
    std::vector<Ref<GroundMarkStrip>> markers;
    std::int32_t startMachines = 0;
    std::int32_t currentMachines = 0;
    std::int32_t startCargo = 0;
    std::int32_t currentCargo = 0;
    bool listening = false;
};

} // namespace sitework
