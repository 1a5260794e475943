// A square slot of a mission's area where the player places one of the owned machines: it works out the slot's pose and
// corners from the mission's area box, lists the owned machines that qualify, brings the chosen one to the slot and
// returns it afterwards, shows a marker, and while its stages run creates a named area and a trigger volume and marks
// the ground under the slot with the work mark.
#include "missions/zones/mission_machine_slot.h"

#include "engine_api/math/mathf.h"
#include "engine_api/math/vector2.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/guid.h"
#include "foundation/math/polygon_contains_point.h"
#include "foundation/math/pose_util.h"
#include "ground/tiles/ground_tile_manager.h"
#include "ground/tiles/ground_tile_table.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "locations/menu/location_panel.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_list.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_stage.h"
#include "texts/mission_basics.h"
#include "ui/popups/popup_manager.h"

#include <algorithm>
#include <array>

namespace sitework {

namespace {
/// Teleport flags for a machine put into the slot: every part follows, at the exact pose.
constexpr int kTeleportFlags = 7;
constexpr float kNoticeSeconds = 2.0f;
/// A slot's area follows its machine's membership of machines and cargo.
constexpr std::int32_t kAreaTracking = Location::kTrackMachines | Location::kTrackCargo;
} // namespace

void MissionMachineSlot::DescribeFields(FieldTable<MissionMachineSlot>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("minValue", &MissionMachineSlot::minValue);
    fields.Add("size", &MissionMachineSlot::size);
    fields.Add("firstStage", &MissionMachineSlot::firstStage);
    fields.Add("lastStage", &MissionMachineSlot::lastStage);
    fields.Add("height", &MissionMachineSlot::height);
    fields.Add("requiredMachineId", &MissionMachineSlot::requiredMachineId);
    fields.Add("localPose", &MissionMachineSlot::localPose);
    fields.Add("returnMachineId", &MissionMachineSlot::returnMachineId);
}
SITEWORK_COMPONENT(MissionMachineSlot);

void MissionMachineSlot::Attach(Ref<Mission> mission) {
    if (owner || !mission) {
        return;
    }
    owner = mission;
    const PoseValue pose = PoseUtil::ToWorld(mission->GetTransform(), localPose);
    position = pose.position;
    rotation = pose.rotation;
    const float half = static_cast<float>(size) / 2.0f;
    const std::array<Vector3, 4> local{Vector3(half, 0, half), Vector3(half, 0, -half), Vector3(-half, 0, -half),
                                       Vector3(-half, 0, half)};
    for (std::size_t i = 0; i < local.size(); ++i) {
        corners[i] = rotation * local[i] + position;
    }
    const auto stageCount = static_cast<std::int32_t>(mission->stages.size());
    lastStage = std::min(lastStage, stageCount - 1);
    FindCandidates();
}

void MissionMachineSlot::FindCandidates() {
    candidates.clear();
    const Ref<FleetManager> fleet = FleetManager::Instance();
    if (!fleet) {
        return;
    }
    for (const MachineRecord& record : fleet->records) {
        if (record.state == MachineRecord::kNotOwned) {
            continue;
        }
        if ((requiredMachineId == 0 || requiredMachineId == record.id) && IsEligible(record) &&
            std::find(candidates.begin(), candidates.end(), record.id) == candidates.end()) {
            candidates.push_back(record.id);
        }
    }
}

bool MissionMachineSlot::IsEligible(const MachineRecord& record) const {
    // The category is the record's machine type and the feature the work it does (8: it digs); the value is its
    // catalogue rating.
    return record.machineType == kSlotCategory && record.GetMaxFootprint() <= static_cast<float>(size) &&
           record.HasFeature(kSlotFeature) && record.catalogValueA >= minValue;
}

void MissionMachineSlot::AssignMachine(std::int32_t id) {
    if (machine) {
        Release();
        return;
    }
    if (zone) {
        if (!zone->GetCargoInside().empty()) {
            PopupManager::ShowToastById(text::kSlotHoldsCargo, 0, true, kNoticeSeconds, 0.0f);
            return;
        }
        // Only a machine still in the world stands in the way: one just sent to the depot may still be listed.
        const auto& inside = zone->GetMachinesInside();
        if (std::any_of(inside.begin(), inside.end(), [](const Ref<MachineRecord>& record) {
                return record && record->IsInWorld() && record->machine;
            })) {
            PopupManager::ShowToastById(text::kSlotHoldsMachines, 0, true, kNoticeSeconds, 0.0f);
            return;
        }
    }
    FindCandidates();
    if (std::find(candidates.begin(), candidates.end(), id) == candidates.end()) {
        return;
    }
    const Ref<FleetManager> fleet = FleetManager::Instance();
    const Ref<MachineRecord> record = fleet ? fleet->GetMachineRecord(id) : nullptr;
    if (!record) {
        return;
    }
    if (record->state == MachineRecord::kAtDepot) {
        const std::string place = zone ? zone->name : std::string();
        if (!fleet->RequestMachineAt(id, place, false, false)) {
            return;
        }
    }
    if (!record->machine) {
        return;
    }
    record->machine->Teleport(kTeleportFlags, Machine::kMove, position, rotation);
    machine = record->machine;
}

void MissionMachineSlot::Release() {
    if (!machine) {
        return;
    }
    const Ref<FleetManager> fleet = FleetManager::Instance();
    if (fleet) {
        const Ref<MachineRecord> record = machine->GetRecord();
        if (machine == FleetManager::GetCurrentMachine()) {
            const Ref<Machine> back = returnMachineId != 0 ? fleet->GetMachineInstance(returnMachineId) : nullptr;
            if (back) {
                fleet->SwitchToMachine(back, true, true);
            } else {
                fleet->UseMachineOfRecord(true, true);
            }
        }
        if (record) {
            // A rented machine goes back to its lessor and a job's lent one away with the job; one of the company's
            // own goes to the depot, still the company's.
            std::int32_t mode = FleetList::kToDepot;
            if (record->state == MachineRecord::kRented) {
                mode = FleetList::kReturnRented;
            } else if (record->state == MachineRecord::kOnMission) {
                mode = FleetList::kDismiss;
            }
            bool farSwitch = false;
            fleet->SendAway(record->id, mode, farSwitch);
        }
    }
    machine = nullptr;
}

void MissionMachineSlot::ShowMarker(bool show) {
    if (!show) {
        if (marker) {
            Destroy(marker);
        }
        marker = nullptr;
        return;
    }
    if (marker || !owner) {
        return;
    }
    if (!Resources::FindFile(std::string(kMarkerPrefab) + ".prefab.yaml")) {
        return;
    }
    const Ref<GameObject> prefab = Resources::LoadPrefab(kMarkerPrefab);
    if (!prefab) {
        return;
    }
    marker = Instantiate(prefab, position, rotation, &owner->GetTransform());
    const float t = (static_cast<float>(size) - kSmallMarkerSize) / (kLargeMarkerSize - kSmallMarkerSize);
    marker->GetTransform().SetLocalScale(Vector3::One() * Mathf::Lerp(1.0f, kLargeMarkerScale, t));
}

void MissionMachineSlot::SetStageActive(std::int32_t stage, bool activate) {
    if (!activate) {
        if (!active || stage < lastStage) {
            return;
        }
        Release();
        if (!zoneName.empty()) {
            LocationManager::RemoveLocation(zoneName);
        }
        RemoveTrigger();
        zone = nullptr;
        zoneName.clear();
        ShowMarker(false);
        active = false;
        return;
    }
    if (active || stage < firstStage || stage > lastStage) {
        return;
    }
    zoneName = Guid::NewGuid().ToString();
    const std::vector<PoseValue> spots{PoseValue{position, rotation}};
    zone = LocationManager::CreateLocation(zoneName, LocationKind::MissionMachineStand,
                                           std::vector<Vector3>(corners.begin(), corners.end()), &spots, kAreaTracking,
                                           false, false, position, kAreaHeight);
    MakeTrigger();
    ShowMarker(true);
    MarkGround();
    active = true;
    if (const Ref<FleetManager> fleet = FleetManager::Instance(); fleet && zone) {
        for (const std::int32_t id : candidates) {
            const Ref<Machine> spawned = fleet->GetMachineInstance(id);
            // The body, which a teleport moves: the machine's root stays where it was first placed.
            if (spawned && zone->ContainsPoint(spawned->GetBodyTransform().Position())) {
                machine = spawned;
                break;
            }
        }
    }
}

void MissionMachineSlot::MakeTrigger() {
    GameObject& volume = GameObject::Create(std::string(kTriggerName));
    volume.SetLayer(kTriggerLayer);
    volume.GetTransform().SetPositionAndRotation(position, rotation);
    const auto side = static_cast<float>(size);
    auto& box = volume.AddComponent<BoxCollider>();
    box.SetSize(Vector3(side, height, side));
    box.SetCenter(Vector3(0, height / 2.0f, 0));
    box.SetTrigger(true);
    // The stand's own place menu: a tap on it offers the machines that fit, or takes the placed one back. The pick
    // ray does not see the mission triggers' layer, so a flat box of its own over the stand takes the tap.
    GameObject& tapTarget = GameObject::Create(std::string(kTapTargetName));
    tapTarget.GetTransform().SetParent(&volume.GetTransform(), false);
    auto& tapBox = tapTarget.AddComponent<BoxCollider>();
    tapBox.SetSize(Vector3(side, kTapTargetHeight, side));
    tapBox.SetCenter(Vector3(0, kTapTargetHeight / 2.0f, 0));
    tapBox.SetTrigger(true);
    volume.AddComponent<MeshFilter>();
    auto& menu = volume.AddComponent<LocationPanel>();
    menu.locationName = zoneName;
    // Where the ray meets the yard's place as well, near the stand's front rail, the stand answers.
    menu.pickPriority = LocationPanel::kInnerMenuOrder;
    if (owner) {
        volume.GetTransform().SetParent(&owner->GetTransform(), true);
    }
    menu.Init();
    trigger = &volume;
    panel = &menu;
}

void MissionMachineSlot::TearDownPanel() {
    if (panel) {
        panel->TearDown();
    }
    panel = nullptr;
}

void MissionMachineSlot::RemoveTrigger() {
    TearDownPanel();
    if (trigger) {
        Destroy(trigger);
    }
    trigger = nullptr;
}

void MissionMachineSlot::OnDestroy() {
    // The stand's menu leaves the context menu with the mission, whichever way the mission ends.
    TearDownPanel();
    ManagedBehaviour::OnDestroy();
}

void MissionMachineSlot::MarkGround() const {
    float minX = corners[0].x;
    float maxX = corners[0].x;
    float minZ = corners[0].z;
    float maxZ = corners[0].z;
    std::array<Vector2, 4> outline{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        minX = std::min(minX, corners[i].x);
        maxX = std::max(maxX, corners[i].x);
        minZ = std::min(minZ, corners[i].z);
        maxZ = std::max(maxZ, corners[i].z);
        outline[i] = Vector2(corners[i].x, corners[i].z);
    }
    GroundTileTable& tiles = GroundTileManager::Table();
    for (float x = minX; x < maxX; x += kCellSize) {
        for (float z = minZ; z < maxZ; z += kCellSize) {
            if (PolygonContainsPoint(outline, x, z)) {
                tiles.SetCellFlagsAt(static_cast<std::uint16_t>(kWorkMarkFlag), true, Vector3(x, 0, z));
            }
        }
    }
}

} // namespace sitework
