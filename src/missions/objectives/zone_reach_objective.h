/// A machine that passes a filter must come into a zone, or go out of it. The zone is a named location, a zone built
/// from the objective's points, or one set in the prefab; the machine may have to stand still there, or lie wholly
/// inside. The objective can guide the player with the navigation target and a marker, and puts the machine back when
/// the objective is cancelled.
#pragma once

#include "engine_api/math/color.h"
#include "foundation/math/pose_value.h"
#include "missions/objectives/recorded_objective.h"
#include "missions/objectives/zone_reach_objective_data.h"

namespace sitework {

class FleetManager;
class GameObject;
class GroundMarkStrip;
class Location;
struct MachineLocationChangedArgs;

class ZoneReachObjective : public RecordedObjective<ZoneReachObjectiveData> {
public:
    enum class ReachMode : std::int32_t { Leave = 0, Enter = 1 };
    /// Any other value: the zone set in the prefab.
    enum class ZoneSource : std::int32_t { Preset = 0, NamedLocation = 1, Points = 2 };

    /// Metres above the zone's centre at which the guide marker floats.
    static constexpr float kMarkerHeight = 5.0f;
    /// The point markers' colour.
    static constexpr Color kPointMarkerColour{0.157f, 0.502f, 0.722f, 1.0f};
    /// The interface sound of a zone reached.
    static constexpr std::int32_t kReachedSound = 22;
    /// A reset pose turned less than this, in degrees, from no turn at all counts as unset.
    static constexpr float kUnsetPoseDegrees = 1.0f;

    ReachMode reachMode = ReachMode::Enter;
    ZoneSource zoneSource = ZoneSource::NamedLocation;
    /// `points` are world positions; else local to the objective.
    bool pointsInWorld = false;
    bool wholeMachineInside = false;
    /// 0: by `machineTypeId`; any other value: by `featureId` at `featureLevel`.
    std::int32_t filterKind = 0;
    bool requireStopped = false;
    /// The machine counts only once its body is off every machine's deck: one that stands on a low-loader inside the
    /// zone has not yet come down onto the ground there.
    bool offDecks = false;
    bool guide = false;
    /// 0: the controlled machine counts.
    std::int32_t machineTypeId = 0;
    /// 1: none.
    std::int32_t featureId = 1;
    std::int32_t featureLevel = 1;
    std::string locationName;
    /// Where a cancelled objective puts the machine back, local to the objective.
    PoseValue resetPose{Vector3::Zero(), Quaternion::Zero()};
    std::vector<Vector3> points;
    bool showPointMarkers = true;
    /// The zone of `Preset`.
    Ref<Location> zone;

    ZoneReachObjective();
    static void DescribeFields(FieldTable<ZoneReachObjective>& fields);
    static std::string FormatDescription(std::int32_t reachMode, std::int32_t zoneSource, std::int32_t filterKind,
                                         std::int32_t machineTypeId, std::int32_t featureId, std::int32_t featureLevel,
                                         const std::string& locationName);

    void FillRecord(ZoneReachObjectiveData& record) override;
    std::vector<MachineRequirement> GetRequiredFeatures() override;
    std::vector<std::int32_t> GetRequiredMachineTypes() override;
    std::string GetDefaultHeading() override;
    std::string GetDefaultText() override;
    void ShowInformation() override;
    void ShowTarget() override;
    float EvaluateCompletion() override;
    bool OnActivate(const ObjectiveState* savedState) override;
    void OnEnd(EndKind kind) override;
    void OnStop(EndKind kind) override;
    void OnReset() override;
    /// A guided parking job says when it is done.
    bool ShowsCompletionNotice() const override;

    bool IsConditionMet() const { return conditionMet; }
    Ref<Location> GetZone() const { return zone; }
    const std::vector<Ref<GroundMarkStrip>>& GetPointMarkers() const { return pointMarkers; }

protected:
    void OnDestroy() override;

private:
    bool IsGuiding() const { return guide && !IsOptional(); }
    /// The named location, or the zone built from the points; whether there is one.
    bool FindZone(bool guiding);
    /// Meets the goal when the player's machine is already where it wants it, inside to enter or out to leave; the
    /// answer is whether the goal then waits on the machine to come off a deck.
    bool CheckCurrentMachine(FleetManager* fleet, bool enter);
    /// The same for the owned machines of the wanted type or feature, by the first found in the zone; the answer is
    /// whether the goal then waits on it to stand or to come off a deck.
    bool CheckFleet(FleetManager* fleet, bool enter);
    void OnMachineZoneChanged(const MachineLocationChangedArgs& args);
    void RemoveHandler();
    void RemovePointMarkers();
    /// The zone built from the points is taken out of the location manager.
    void RemoveBuiltZone();
    void PlaceMachineBack();
    void SetMissionMachine(std::int32_t typeId);
    /// Whether the completion waits on the machine itself, to stand still or to come off a deck.
    bool WatchesMachine() const { return requireStopped || offDecks; }

    Ref<GameObject> markerObject;
    bool useCurrentMachine = false;
    bool conditionMet = false;
    Ref<Machine> stoppedMachine;
    std::vector<Ref<GroundMarkStrip>> pointMarkers;
    /// Squared ground distance at the first distance evaluation.
    float startDistance = 0;
    bool distanceKnown = false;
    bool zoneBuilt = false;
};

} // namespace sitework
