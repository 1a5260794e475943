/// A square slot of a mission's area where the player places one of the owned machines: it works out the slot's pose
/// and corners from the mission's area box, lists the owned machines that qualify, brings the chosen one to the slot
/// and returns it afterwards, shows a marker, and while its stages run creates a named area and a trigger volume and
/// marks the ground under the slot with the work mark.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "foundation/core/managed_behaviour.h"
#include "foundation/math/pose_value.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace sitework {

class GameObject;
class Location;
class LocationPanel;
class Machine;
class MachineRecord;
class Mission;

class MissionMachineSlot : public ManagedBehaviour {
public:
    /// The ground cell flag of the green work mark.
    static constexpr std::int32_t kWorkMarkFlag = 0x0002;
    /// Metres: a ground cell's side.
    static constexpr float kCellSize = 25.0f / 128.0f;
    /// The slot's sides at which the marker is at its smallest and its largest scale.
    static constexpr float kSmallMarkerSize = 7.0f;
    static constexpr float kLargeMarkerSize = 10.0f;
    static constexpr float kLargeMarkerScale = 1.4f;
    static constexpr std::string_view kMarkerPrefab = "missions/markers/machine_slot_marker";
    static constexpr std::string_view kTriggerName = "MachineSlotTrigger";
    /// The layer of mission triggers.
    static constexpr int kTriggerLayer = 21;
    /// Metres: the height of the named area.
    static constexpr float kAreaHeight = 10.0f;
    /// The machine type and feature that a machine placed in a slot must have: an excavator, which digs.
    static constexpr std::int32_t kSlotCategory = 2;
    static constexpr std::int32_t kSlotFeature = 8;
    /// The child of the trigger whose box a tap on the stand hits, on the default layer that the pick ray sees.
    static constexpr std::string_view kTapTargetName = "Tap Target";
    /// Metres: the tap target's height over the ground.
    static constexpr float kTapTargetHeight = 1.0f;

    // Set in the prefab.

    /// A machine record's value must be at least this to qualify.
    std::int32_t minValue = 5;
    /// Metres: the slot's side, and the largest footprint that fits.
    std::int32_t size = 7;
    std::int32_t firstStage = 0;
    std::int32_t lastStage = std::numeric_limits<std::int32_t>::max();
    /// Metres: the trigger volume's height.
    float height = 2.0f;
    /// 0 for any machine; otherwise only this one.
    std::int32_t requiredMachineId = 0;
    /// The slot's pose, local to the mission.
    PoseValue localPose;
    /// The machine the player gets back when the placed one was under control; 0 for the player's own.
    std::int32_t returnMachineId = 0;

    static void DescribeFields(FieldTable<MissionMachineSlot>& fields);

    /// Takes the mission as the slot's owner once; later calls change nothing.
    void Attach(Ref<Mission> mission);
    bool HasMachine() const { return static_cast<bool>(machine); }
    const std::vector<std::int32_t>& GetCandidates() const { return candidates; }
    const Vector3& GetPosition() const { return position; }
    const Quaternion& GetRotation() const { return rotation; }
    const std::array<Vector3, 4>& GetCorners() const { return corners; }
    Ref<Location> GetZone() const { return zone; }
    Ref<Machine> GetMachine() const { return machine; }
    bool IsActive() const { return active; }
    Ref<GameObject> GetMarker() const { return marker; }
    /// The stand's place menu, while the slot is active.
    Ref<LocationPanel> GetPanel() const { return panel; }

    void FindCandidates();
    bool IsEligible(const MachineRecord& record) const;
    void AssignMachine(std::int32_t id);
    /// Hands a placed machine back to the fleet.
    void Release();
    void ReleaseHeldMachine() { Release(); }
    void ShowMarker(bool show);
    void SetStageActive(std::int32_t stage, bool activate);

protected:
    void OnDestroy() override;

private:
    void MarkGround() const;
    void MakeTrigger();
    /// Takes the stand's place menu out of the context menu.
    void TearDownPanel();
    void RemoveTrigger();

    Ref<Machine> machine;
    std::vector<std::int32_t> candidates;
    Ref<Mission> owner;
    std::array<Vector3, 4> corners{};
    Vector3 position;
    Quaternion rotation = Quaternion::Identity();
    Ref<Location> zone;
    std::string zoneName;
    Ref<GameObject> trigger;
    Ref<LocationPanel> panel;
    Ref<GameObject> marker;
    bool active = false;
};

} // namespace sitework
