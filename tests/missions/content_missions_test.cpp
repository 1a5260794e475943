#include "cargo/hook/crane_hook.h"
#include "cargo/piece/cargo_component.h"
#include "cargo/receivers/cargo_attach_point.h"
#include "cargo/receivers/cargo_holder.h"
#include "engine/resources/resource_store.h"
#include "engine/system/build_info.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/resources/content_node.h"
#include "engine_api/resources/field_table.h"
#include "ground/containers/material_container_group.h"
#include "ground/patches/deformable_ground.h"
#include "ground/work/work_area_mesh.h"
#include "locations/core/location_kind.h"
#include "machines/core/machine.h"
#include "machines/coupling/host_coupling_point.h"
#include "machines/coupling/implement_coupling_point.h"
#include "machines/coupling/machine_spawn_zone.h"
#include "machines/joints/jointed_machine_part.h"
#include "machines/tools/digging_tool.h"
#include "machines/tools/material_dump.h"
#include "machines/tools/road_work_tool.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "missions/mission_fixture.h"
#include "missions/objectives/action_objective.h"
#include "missions/objectives/coupling_objective.h"
#include "missions/objectives/deliver_cargo_objective.h"
#include "missions/objectives/fill_ground_patch_objective.h"
#include "missions/objectives/ground_dig_objective.h"
#include "missions/objectives/ground_fill_objective.h"
#include "missions/objectives/ground_flag_objective.h"
#include "missions/objectives/ground_flatten_objective.h"
#include "missions/objectives/ground_level_objective.h"
#include "missions/objectives/ground_mark_objective.h"
#include "missions/objectives/ground_work_objective.h"
#include "missions/objectives/ground_work_texts.h"
#include "missions/objectives/group_objective.h"
#include "missions/objectives/hook_load_objective.h"
#include "missions/objectives/joint_range_objective.h"
#include "missions/objectives/linked_objectives_objective.h"
#include "missions/objectives/machine_part_value_objective.h"
#include "missions/objectives/mission_objective.h"
#include "missions/objectives/navigation_target_objective.h"
#include "missions/objectives/placeholder_objective.h"
#include "missions/objectives/surface_cover_objective.h"
#include "missions/objectives/use_machine_objective.h"
#include "missions/objectives/zone_reach_objective.h"
#include "missions/runtime/mission_stage.h"
#include "missions/steps/fill_part_step.h"
#include "missions/steps/message_panel_step.h"
#include "missions/steps/mission_action.h"
#include "missions/steps/objective_info_step.h"
#include "missions/steps/provide_machine_step.h"
#include "missions/steps/spawn_objects_step.h"
#include "world/streaming/collider_proxy_record.h"
#include "world/streaming/world_tile_asset.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace sitework::test {
namespace {

/// Metres from the town's centre to its edge, on both axes.
constexpr float kTownHalfSize = 450.0f;
/// Metres from a one-tile site's centre to its edge.
constexpr float kTileHalfSize = 12.5f;
constexpr std::int32_t kTileCells = 128;

/// What a machine of the catalogue can do for a job, read from its prefab.
struct MachineAbilities {
    bool carries = false; // a bed or forks
    bool hooks = false;   // a crane's hook
    bool dumps = false;   // an outlet that lets its load out onto a fill patch
    bool bucket = false;  // a bucket on a jointed arm
    bool tows = false;    // a hitch that a trailer couples to
    bool towed = false;   // a tow eye: a trailer, which goes nowhere without a machine that tows it
    /// A road tool: the state it gives a road's points, and the metres across that its nozzles cover.
    std::int32_t roadState = 0;
    float roadWidth = 0;
    /// Cubic metres that the road tool's material source holds when full; a tool without a source works for free.
    float roadMaterial = std::numeric_limits<float>::infinity();
    /// The machine ids for which its deck has a bay.
    std::set<std::int32_t> bays;
    /// The box that placement and the footprint use.
    Vector3 boundsSize;
    /// How far the outline that a stand must hold wholly reaches ahead of the machine's centre and behind it.
    float outlineAhead = 0;
    float outlineBehind = 0;
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

/// The machine ids of the game's fleet catalogue: a prefab names its machine by the id alone, which must stand there.
std::set<std::int32_t> CatalogueIds() {
    std::set<std::int32_t> ids;
    const ContentNode* scene = engine::ResourceStore::Get().FindDocument("scenes/game.scene.yaml");
    for (const ContentNode& object : scene ? (*scene)["objects"].Items() : std::span<const ContentNode>()) {
        if (const ContentNode* fleet = object.Find("FleetManager")) {
            for (const ContentNode& record : (*fleet)["records"].Items()) {
                ids.insert(record.Get<std::int32_t>("id", 0));
            }
        }
    }
    return ids;
}

/// The features of the game's fleet catalogue's record of the id, empty for an id that it has not.
std::set<std::int32_t> CatalogueFeatures(std::int32_t id) {
    std::set<std::int32_t> features;
    const ContentNode* scene = engine::ResourceStore::Get().FindDocument("scenes/game.scene.yaml");
    for (const ContentNode& object : scene ? (*scene)["objects"].Items() : std::span<const ContentNode>()) {
        if (const ContentNode* fleet = object.Find("FleetManager")) {
            for (const ContentNode& record : (*fleet)["records"].Items()) {
                if (record.Get<std::int32_t>("id", 0) != id) {
                    continue;
                }
                if (const ContentNode* listed = record.Find("features")) {
                    for (const ContentNode& feature : listed->Items()) {
                        features.insert(feature.Get<std::int32_t>("id", 0));
                    }
                }
            }
        }
    }
    return features;
}

/// Every mission of the content folder, loaded as the game loads it, checked against the machines of the catalogue
/// and the cargo that exists.
std::vector<Ref<MissionObjective>> AllTasks(const Mission& mission);

/// Whether the task tells itself in a popup as it starts, which a loaded game repeats.
bool IsToldAsItStarts(const MissionObjective& task) {
    return std::ranges::any_of(task.startSteps, [](const Ref<MissionAction>& step) {
        return dynamic_cast<const ObjectiveInfoStep*>(step.Get()) != nullptr;
    });
}

/// The mission kind of the machine trainings.
constexpr std::int32_t kTrainingKind = 0;

class ContentMissionsTest : public MissionTest {
protected:
    ContentMissionsTest() {
        const std::set<std::int32_t> catalogue = CatalogueIds();
        for (const auto& entry :
             std::filesystem::directory_iterator(engine::build_info::ContentDirectory() / "machines")) {
            const std::string file = entry.path().filename().string();
            if (!file.ends_with(".prefab.yaml")) {
                continue;
            }
            const Ref<GameObject> prefab =
                Resources::LoadPrefab("machines/" + file.substr(0, file.size() - std::string(".prefab.yaml").size()));
            const Ref<Machine> machine = prefab->GetComponent<Machine>();
            if (!machine) {
                continue;
            }
            if (!catalogue.contains(machine->prefabRecord.id)) {
                ADD_FAILURE() << file << ": the fleet's catalogue has no machine of its id";
                continue;
            }
            // The jobs name a machine by its catalogue id, and the ids of two machines of one kind differ.
            MachineAbilities& abilities = machines[machine->prefabRecord.id];
            if (const Ref<BoxCollider> bounds = machine->boundsCollider) {
                abilities.boundsSize = bounds->Size();
                // Without an outline of its own, a machine's is its bounds box's footprint.
                abilities.outlineAhead = bounds->Center().z + bounds->Size().z / 2;
                abilities.outlineBehind = bounds->Size().z / 2 - bounds->Center().z;
            }
            if (!machine->GetLocalPoints().empty()) {
                const auto [least, most] = std::ranges::minmax_element(
                    machine->GetLocalPoints(), [](const Vector3& a, const Vector3& b) { return a.z < b.z; });
                abilities.outlineAhead = most->z;
                abilities.outlineBehind = -least->z;
            }
            abilities.carries = !prefab->GetComponentsInChildren<CargoHolder>(true).empty() ||
                                !prefab->GetComponentsInChildren<CargoAttachPoint>(true).empty();
            abilities.hooks = !prefab->GetComponentsInChildren<CraneHook>(true).empty();
            abilities.dumps = !prefab->GetComponentsInChildren<MaterialDump>(true).empty();
            const Ref<DiggingTool> digger = prefab->GetComponentInChildren<DiggingTool>(true);
            abilities.bucket = digger && digger->arm;
            abilities.tows = !prefab->GetComponentsInChildren<HostCouplingPoint>(true).empty();
            abilities.towed = !prefab->GetComponentsInChildren<ImplementCouplingPoint>(true).empty();
            for (const Ref<MachineSpawnZone>& deck : prefab->GetComponentsInChildren<MachineSpawnZone>(true)) {
                for (const ParkingSpot& spot : deck->spots) {
                    abilities.bays.insert(spot.machineId);
                }
            }
            if (const Ref<RoadWorkTool> tool = prefab->GetComponentInChildren<RoadWorkTool>(true)) {
                abilities.roadState = tool->targetState;
                const auto [least, most] = std::ranges::minmax_element(
                    tool->nozzlePoints, [](const Vector3& a, const Vector3& b) { return a.x < b.x; });
                abilities.roadWidth = tool->nozzlePoints.empty() ? 0.0f : most->x - least->x;
                if (const Ref<GameObject> source = tool->materialSourceObject) {
                    // A group's capacity is its containers' average.
                    const Ref<MaterialContainerGroup> group = source->GetComponent<MaterialContainerGroup>();
                    const Ref<IMaterialContainer> container = source->GetComponent<IMaterialContainer>();
                    abilities.roadMaterial = group ? group->GetCapacity() * static_cast<float>(group->containers.size())
                                             : container ? container->GetCapacity()
                                                         : 0.0f;
                }
            }
        }
        for (const auto& entry :
             std::filesystem::directory_iterator(engine::build_info::ContentDirectory() / "cargo")) {
            const std::string file = entry.path().filename().string();
            if (file.ends_with(".prefab.yaml") && file != "cargo_manager.prefab.yaml") {
                const Ref<GameObject> prefab =
                    Resources::LoadPrefab("cargo/" + file.substr(0, file.size() - std::string(".prefab.yaml").size()));
                if (const Ref<CargoComponent> piece = prefab->GetComponent<CargoComponent>()) {
                    cargoNames.insert(piece->cargoName);
                }
            }
        }
    }

    /// The names of the mission prefabs of the content folder.
    static std::vector<std::string> MissionNames() {
        std::vector<std::string> names;
        for (const auto& entry :
             std::filesystem::directory_iterator(engine::build_info::ContentDirectory() / "missions")) {
            const std::string file = entry.path().filename().string();
            if (file.ends_with(".prefab.yaml")) {
                names.push_back(file.substr(0, file.size() - std::string(".prefab.yaml").size()));
            }
        }
        std::ranges::sort(names);
        return names;
    }

    /// Calls `check` with the tasks of each machine training of the content folder, the training's name traced.
    template <typename Check>
    void ForEachTraining(Check&& check) {
        ForEachMission([&](const Mission& mission, const std::vector<Ref<MissionObjective>>& tasks) {
            if (mission.GetData()->missionKind == kTrainingKind) {
                check(tasks);
            }
        });
    }

    /// Calls `check` with each mission of the content folder and its tasks, the mission's name traced.
    template <typename Check>
    void ForEachMission(Check&& check) {
        for (const std::string& name : MissionNames()) {
            SCOPED_TRACE(name);
            const Ref<Mission> mission = LoadMission("missions/" + name);
            ASSERT_TRUE(mission);
            check(*mission, AllTasks(*mission));
            Destroy(&mission->GetGameObject());
        }
    }

    /// The name of the mission and the title of each task of every mission of the content folder that `which` picks,
    /// as the player reads it.
    std::vector<std::pair<std::string, std::string>> TaskTitles(bool (*which)(const MissionObjective& task));

    /// The title of each task that `which` picks among those that follow the taking of a machine of the type, in every
    /// mission of the content folder: what the player reads once at its controls.
    std::vector<std::string> TitlesAfterTaking(std::int32_t machineTypeId, bool (*which)(const MissionObjective& task));

    /// Seen from above, as the least and most x, z and y of a box's corners: the props, the pieces and the machines
    /// stand upright.
    struct Footprint {
        float minX, maxX, minZ, maxZ, minY, maxY;
    };
    static Footprint FootprintOf(const Vector3& position, const Quaternion& rotation, const Vector3& scale,
                                 const Vector3& center, const Vector3& size) {
        Footprint box{1e9f, -1e9f, 1e9f, -1e9f, 1e9f, -1e9f};
        for (const float x : {-0.5f, 0.5f}) {
            for (const float y : {-0.5f, 0.5f}) {
                for (const float z : {-0.5f, 0.5f}) {
                    const Vector3 local = center + Vector3(size.x * x, size.y * y, size.z * z);
                    const Vector3 corner =
                        position + rotation * Vector3(local.x * scale.x, local.y * scale.y, local.z * scale.z);
                    box = {std::min(box.minX, corner.x), std::max(box.maxX, corner.x), std::min(box.minZ, corner.z),
                           std::max(box.maxZ, corner.z), std::min(box.minY, corner.y), std::max(box.maxY, corner.y)};
                }
            }
        }
        return box;
    }

    /// The solid props that the town's cell (x, z) lends colliders to, as its baked content holds them.
    const std::vector<ColliderProxyRecord>& PropsOf(int x, int z) {
        auto [cell, added] = townProps.try_emplace({x, z});
        if (added) {
            const std::shared_ptr<WorldTileAsset> tile =
                Resources::Load<WorldTileAsset>(fmt::format("world/cells/content_{}_{}", x, z));
            if (tile && tile->HasColliderRecords()) {
                cell->second = *tile->GetColliderRecords();
            }
        }
        return cell->second;
    }

    /// Where the first of the town's solid props stands that the footprint reaches into by more than a touch, as
    /// seen from above; none when it is clear of them all.
    std::optional<Vector3> PropIn(const Footprint& footprint) {
        // A few centimetres into a prop only nudge what appears there.
        constexpr float kTouch = 0.05f;
        const auto cellOf = [](float metres) {
            return static_cast<int>(std::floor(metres / ColliderProxyRecord::kCellSize));
        };
        const auto overlap = [](float min, float max, float otherMin, float otherMax) {
            return std::min(max, otherMax) - std::max(min, otherMin) > kTouch;
        };
        for (int x = cellOf(footprint.minX); x <= cellOf(footprint.maxX); ++x) {
            for (int z = cellOf(footprint.minZ); z <= cellOf(footprint.maxZ); ++z) {
                for (const ColliderProxyRecord& prop : PropsOf(x, z)) {
                    const Footprint solid =
                        FootprintOf(prop.position, prop.rotation, prop.scale, prop.center, prop.size);
                    if (overlap(footprint.minX, footprint.maxX, solid.minX, solid.maxX) &&
                        overlap(footprint.minZ, footprint.maxZ, solid.minZ, solid.maxZ) &&
                        overlap(footprint.minY, footprint.maxY, solid.minY, solid.maxY)) {
                        return prop.position + prop.center;
                    }
                }
            }
        }
        return std::nullopt;
    }

    std::map<std::int32_t, MachineAbilities> machines;
    std::set<std::string> cargoNames;
    std::map<std::pair<int, int>, std::vector<ColliderProxyRecord>> townProps;
};

void CollectObjectives(const Ref<MissionObjective>& objective, std::vector<Ref<MissionObjective>>& into) {
    if (!objective || std::ranges::find(into, objective) != into.end()) {
        return;
    }
    into.push_back(objective);
    for (const Ref<MissionObjective>& child : objective->children) {
        CollectObjectives(child, into);
    }
}

/// Every task of every stage of the mission, each once.
std::vector<Ref<MissionObjective>> AllTasks(const Mission& mission) {
    std::vector<Ref<MissionObjective>> tasks;
    for (const Ref<MissionStage>& stage : mission.stages) {
        for (const Ref<MissionObjective>& top : stage->topObjectives) {
            CollectObjectives(top, tasks);
        }
    }
    return tasks;
}

std::vector<std::pair<std::string, std::string>>
ContentMissionsTest::TaskTitles(bool (*which)(const MissionObjective& task)) {
    std::vector<std::pair<std::string, std::string>> titles;
    for (const std::string& name : MissionNames()) {
        const Ref<Mission> mission = LoadMission("missions/" + name);
        if (!mission) {
            ADD_FAILURE() << name << " does not load";
            continue;
        }
        for (const Ref<MissionObjective>& task : AllTasks(*mission)) {
            if (task && which(*task)) {
                titles.emplace_back(name, task->GetTitle());
            }
        }
        Destroy(&mission->GetGameObject());
    }
    return titles;
}

std::vector<std::string> ContentMissionsTest::TitlesAfterTaking(std::int32_t machineTypeId,
                                                                bool (*which)(const MissionObjective& task)) {
    std::vector<std::string> titles;
    ForEachMission([&](const Mission&, const std::vector<Ref<MissionObjective>>& tasks) {
        for (const Ref<MissionObjective>& taken : tasks) {
            const auto* take = dynamic_cast<const UseMachineObjective*>(taken.Get());
            if (!take || take->machineTypeId != machineTypeId) {
                continue;
            }
            for (const Ref<MissionObjective>& task : taken->children) {
                if (task && which(*task)) {
                    titles.push_back(task->GetTitle());
                }
            }
        }
    });
    return titles;
}

bool InTown(const Vector3& point) {
    return std::abs(point.x) < kTownHalfSize && std::abs(point.z) < kTownHalfSize;
}

TEST_F(ContentMissionsTest, EveryMissionCanBeFinishedWithTheMachinesItOffers) {
    const std::string gameScene = ReadFile(engine::build_info::ContentDirectory() / "scenes/game.scene.yaml");
    const std::vector<std::string> names = MissionNames();
    ASSERT_FALSE(names.empty());
    ASSERT_FALSE(machines.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // The game knows it by name.
        EXPECT_TRUE(std::regex_search(gameScene, std::regex("missionNames: \\[[^\\]]*\\b" + name + "\\b")))
            << "not listed among the game's missions";
        const Ref<Mission> mission = LoadMission("missions/" + name);
        ASSERT_TRUE(mission);
        ASSERT_FALSE(mission->stages.empty());

        std::vector<Ref<MissionObjective>> objectives;
        for (const Ref<MissionStage>& stage : mission->stages) {
            for (const Ref<MissionObjective>& top : stage->topObjectives) {
                CollectObjectives(top, objectives);
            }
        }
        // The machines that the mission names, by objective or brought by a step.
        std::set<std::int32_t> offered;
        std::vector<Vector3> worldPoints;
        for (const Ref<MissionObjective>& objective : objectives) {
            for (const std::int32_t type : objective->GetRequiredMachineTypes()) {
                offered.insert(type);
            }
            for (const auto* steps : {&objective->startSteps, &objective->endSteps}) {
                for (const Ref<MissionAction>& step : *steps) {
                    if (const auto* provide = dynamic_cast<const ProvideMachineStep*>(step.Get())) {
                        offered.insert(provide->machineId);
                        if (provide->worldCoordinates && provide->placementMode == ProvideMachineStep::kAtPose) {
                            worldPoints.push_back(provide->position);
                        }
                    }
                }
            }
        }
        offered.erase(0);
        // A job that names no machine is open to any of the fleet: the player picks one.
        const bool anyMachine = offered.empty();
        for (const std::int32_t type : offered) {
            EXPECT_TRUE(machines.contains(type)) << "machine type " << type << " has no machine in the catalogue";
            // The job names every machine it takes: a trailer's job names the machine that tows it as well.
            if (machines[type].towed) {
                EXPECT_TRUE(std::ranges::any_of(offered, [&](std::int32_t other) { return machines[other].tows; }))
                    << "machine type " << type << " is towed, and the mission names no machine that tows it";
            }
        }
        const auto anyOffered = [&](bool MachineAbilities::* ability) {
            return std::ranges::any_of(machines, [&](const auto& machine) {
                return (anyMachine || offered.contains(machine.first)) && machine.second.*ability;
            });
        };

        for (const Ref<MissionObjective>& objective : objectives) {
            SCOPED_TRACE(objective->GetGameObject().Name());
            if (const auto* hook = dynamic_cast<const HookLoadObjective*>(objective.Get())) {
                // The load is hooked by a crane.
                ASSERT_TRUE(machines.contains(hook->machineTypeId));
                EXPECT_TRUE(machines[hook->machineTypeId].hooks) << "the machine has no hook";
                if (!hook->loadName.empty()) {
                    EXPECT_TRUE(cargoNames.contains(hook->loadName)) << hook->loadName;
                }
            }
            if (const auto* deliver = dynamic_cast<const DeliverCargoObjective*>(objective.Get())) {
                // Every piece exists, and a machine of the mission carries or lifts it.
                for (const std::string& cargo : deliver->cargoNames) {
                    EXPECT_TRUE(cargoNames.contains(cargo)) << cargo;
                }
                EXPECT_TRUE(anyOffered(&MachineAbilities::carries) || anyOffered(&MachineAbilities::hooks))
                    << "no machine of the mission carries cargo";
                if (deliver->pointsWorld) {
                    worldPoints.insert(worldPoints.end(), deliver->dropPoints.begin(), deliver->dropPoints.end());
                    worldPoints.insert(worldPoints.end(), deliver->zonePoints.begin(), deliver->zonePoints.end());
                }
            }
            if (const auto* road = dynamic_cast<const SurfaceCoverObjective*>(objective.Get())) {
                // The road's work area exists, and a machine of the mission gives its points the state it asks for
                // over the whole width of the road, which runs along the area's x.
                const Ref<GameObject> area = Resources::LoadPrefab(road->objectPath);
                ASSERT_TRUE(area) << road->objectPath;
                const Ref<WorkAreaMesh> surface = area->GetComponent<WorkAreaMesh>();
                const Ref<MeshFilter> filter = area->GetComponent<MeshFilter>();
                ASSERT_TRUE(surface && filter && filter->SharedMesh());
                const std::vector<Vector3>& points = filter->SharedMesh()->Vertices();
                const auto [least, most] =
                    std::ranges::minmax_element(points, [](const Vector3& a, const Vector3& b) { return a.z < b.z; });
                const float width = most->z - least->z;
                // What the tool takes for the share of the road that is done: the layer over the mesh's plan.
                const float plan = WorkAreaMesh::PlanArea(*filter->SharedMesh());
                const float material =
                    plan * road->coverTolerance * WorkAreaMesh::kMaterialPerCubicMetre * road->completionThreshold;
                EXPECT_TRUE(std::ranges::any_of(machines,
                                                [&](const auto& machine) {
                                                    return offered.contains(machine.first) &&
                                                           machine.second.roadState == surface->targetState &&
                                                           machine.second.roadWidth >= width &&
                                                           machine.second.roadMaterial >= material;
                                                }))
                    << "no machine of the mission works the " << width << " m of the road with the " << material
                    << " m3 that it takes";
                EXPECT_FALSE(road->finishedPath.empty() || !Resources::LoadPrefab(road->finishedPath));
            }
            if (const auto* coupling = dynamic_cast<const CouplingObjective*>(objective.Get());
                coupling && coupling->carrierFilter.kind == MachineFilterKind::ByType &&
                coupling->attachedFilter.kind == MachineFilterKind::ByType) {
                // The machine to load has a bay on the carrier's deck, where it is parked: a deck without one
                // refuses it, and the task is never done.
                const std::int32_t carrier = coupling->carrierFilter.machineTypeId;
                ASSERT_TRUE(machines.contains(carrier)) << "machine type " << carrier;
                EXPECT_TRUE(machines[carrier].bays.contains(coupling->attachedFilter.machineTypeId))
                    << "the deck of machine type " << carrier << " has no bay for machine type "
                    << coupling->attachedFilter.machineTypeId;
            }
            if (const auto* fill = dynamic_cast<const FillGroundPatchObjective*>(objective.Get())) {
                // The patches are there to be filled, and a machine of the mission pours onto them.
                ASSERT_TRUE(fill->patchTemplate) << "no template for the patches";
                EXPECT_FALSE(fill->patchTemplate->GetComponentsInChildren<DeformableGround>(true).empty());
                EXPECT_TRUE(anyOffered(&MachineAbilities::dumps)) << "no machine of the mission pours material";
                worldPoints.push_back(fill->patchTemplate->GetTransform().Position() + fill->patchOffset);
            }
            if (const auto* zone = dynamic_cast<const ZoneReachObjective*>(objective.Get());
                zone && zone->pointsInWorld) {
                worldPoints.insert(worldPoints.end(), zone->points.begin(), zone->points.end());
            }
            if (const auto* ground = dynamic_cast<const GroundWorkObjective*>(objective.Get())) {
                // Ground work lies on the site's tiles, its outline on the one tile of a town plot.
                for (const TileWorkEntry& entry : ground->tileWork) {
                    for (const std::int32_t cell : entry.targetCells) {
                        EXPECT_GE(cell, 0);
                        EXPECT_LT(cell, kTileCells * kTileCells);
                    }
                }
                if (ground->tileWork.size() == 1) {
                    for (const Vector3& point : ground->points) {
                        EXPECT_LE(std::abs(point.x), kTileHalfSize);
                        EXPECT_LE(std::abs(point.z), kTileHalfSize);
                    }
                }
            }
        }
        for (const Vector3& point : worldPoints) {
            EXPECT_TRUE(InTown(point)) << "a place of the mission lies outside the town: " << point.x << ", "
                                       << point.z;
        }
        Destroy(&mission->GetGameObject());
    }
}

/// Where the game scene puts the job site of that name, or none.
std::optional<Vector3> JobSitePosition(const ContentNode& node, std::string_view siteName) {
    if (const ContentNode* site = node.IsMap() ? node.Find("JobSite") : nullptr;
        site && site->Get<std::string>("name", "") == siteName) {
        const std::span<const ContentNode> xyz = node["position"].Items();
        return Vector3{xyz[0].As<float>(), xyz[1].As<float>(), xyz[2].As<float>()};
    }
    for (const ContentNode& child : node.IsMap() ? node.Entries() : node.Items()) {
        if (!child.IsScalar()) {
            if (const std::optional<Vector3> found = JobSitePosition(child, siteName)) {
                return found;
            }
        }
    }
    return std::nullopt;
}

// Every excavator's dig has a stand that holds the whole machine, and wherever on it the player stops, the dig lies
// within the bucket's reach: the machine's outline is its tracks, and with the boom down the bucket's edge meets the
// ground from 2.7 to 7.8 m ahead of the centre. A stand that only had to be touched once had the player stop short of
// the dig; one too long let the machine stop with the far edge out of reach. Its outline is drawn round the tracks, so
// that a machine that a player sees inside it is inside: an outline of the bounds box, which runs on over the arm and
// 0.7 m behind the tracks, had the stand refuse tracks that stood well within its lines.
// Half a metre down and more, the bucket cuts only from 6.3 to 7.6 m ahead (measured on the far north trench): a dig
// that deep and longer along the stroke has its near end under the arm, and its task tells the player to back up.
TEST_F(ContentMissionsTest, AnExcavatorsDigLiesWithinItsBucketsReachFromAnywhereOnItsStand) {
    constexpr float kTrenchDepth = 0.5f;
    constexpr float kBandAtDepth = 1.3f;
    constexpr float kNearest = 2.7f;
    constexpr float kFarthest = 7.8f;
    const ContentNode* scene = engine::ResourceStore::Get().FindDocument("scenes/game.scene.yaml");
    ASSERT_TRUE(scene);
    std::size_t digs = 0;
    for (const std::string& name : MissionNames()) {
        SCOPED_TRACE(name);
        const Ref<Mission> mission = LoadMission("missions/" + name);
        ASSERT_TRUE(mission);
        const std::optional<Vector3> site = mission->GetData()->useFixedLocation
                                                ? JobSitePosition(*scene, mission->GetData()->fixedLocationName)
                                                : std::nullopt;
        std::vector<Ref<MissionObjective>> objectives;
        for (const Ref<MissionStage>& stage : mission->stages) {
            for (const Ref<MissionObjective>& top : stage->topObjectives) {
                CollectObjectives(top, objectives);
            }
        }
        const auto isStand = [&](const Ref<MissionObjective>& objective) {
            const auto* stand = dynamic_cast<const ZoneReachObjective*>(objective.Get());
            return stand && stand->pointsInWorld && stand->wholeMachineInside && !stand->points.empty() &&
                   machines.contains(stand->machineTypeId) && machines.at(stand->machineTypeId).bucket;
        };
        const auto standAt = std::ranges::find_if(objectives, isStand);
        for (const Ref<MissionObjective>& digObjective : objectives) {
            const auto* dig = dynamic_cast<const GroundDigObjective*>(digObjective.Get());
            if (!dig || dig->points.empty()) {
                continue;
            }
            ++digs;
            ASSERT_TRUE(site) << "a dig away from a job site";
            ASSERT_NE(standAt, objectives.end()) << "a dig without a stand that holds the whole excavator";
            const auto& stand = static_cast<const ZoneReachObjective&>(**standAt);
            Vector3 middle;
            for (const Vector3& corner : stand.points) {
                middle += corner / static_cast<float>(stand.points.size());
            }
            // The machine faces the dig, along the stand's axis that points nearest to it.
            Vector3 digMiddle;
            for (const Vector3& point : dig->points) {
                digMiddle += (*site + point) / static_cast<float>(dig->points.size());
            }
            Vector3 toDig = digMiddle - middle;
            toDig.y = 0;
            const Vector3 forward = std::abs(toDig.x) > std::abs(toDig.z) ? Vector3{toDig.x > 0 ? 1.0f : -1.0f, 0, 0}
                                                                          : Vector3{0, 0, toDig.z > 0 ? 1.0f : -1.0f};
            float front = -std::numeric_limits<float>::infinity();
            float back = std::numeric_limits<float>::infinity();
            for (const Vector3& corner : stand.points) {
                front = std::max(front, Vector3::Dot(corner - middle, forward));
                back = std::min(back, Vector3::Dot(corner - middle, forward));
            }
            // Where the machine's centre may stand, wholly on the stand: its front at the stand's front edge, or its
            // back at the back edge.
            const MachineAbilities& excavator = machines.at(stand.machineTypeId);
            ASSERT_GE(front - excavator.outlineAhead, back + excavator.outlineBehind)
                << "the stand is shorter than the machine";
            // The outline is the machine that a player sees, its tracks, not the bounds box over the arm.
            EXPECT_LT(excavator.outlineAhead, excavator.boundsSize.z / 2);
            for (const float along : {front - excavator.outlineAhead, back + excavator.outlineBehind}) {
                SCOPED_TRACE("the centre " + std::to_string(along) + " m along the stand");
                const Vector3 centre = middle + forward * along;
                for (const Vector3& point : dig->points) {
                    Vector3 offset = *site + point - centre;
                    offset.y = 0;
                    EXPECT_GE(Vector3::Dot(offset, forward), kNearest)
                        << "under the arm: " << point.x << ", " << point.z;
                    EXPECT_LE(offset.Magnitude(), kFarthest) << "out of reach: " << point.x << ", " << point.z;
                }
            }
            float nearest = std::numeric_limits<float>::infinity();
            float farthest = -std::numeric_limits<float>::infinity();
            for (const Vector3& point : dig->points) {
                nearest = std::min(nearest, Vector3::Dot(point, forward));
                farthest = std::max(farthest, Vector3::Dot(point, forward));
            }
            const bool deep = std::ranges::any_of(
                dig->tileWork, [&](const TileWorkEntry& work) { return work.flatTarget <= -kTrenchDepth; });
            if (deep && farthest - nearest > kBandAtDepth) {
                const std::string title = digObjective->GetTitle();
                EXPECT_NE(title.find("back the excavator a metre"), std::string::npos) << title;
            }
        }
        Destroy(&mission->GetGameObject());
    }
    EXPECT_GE(digs, 6u) << "the yard's pit and drain, the west, south, far north and far south plots' digs";
}

// A job tells each stage's first task as the stage starts: the first top task carries the telling step, or, where it
// is done at once (a machine set down in the player's hands) or only groups the tasks under it, the first task under
// it. A task that waits for the player's work, such as a machine to bring onto a stand, tells itself. A delivery that
// opens with its own "Where to?" question tells nothing more, and a stage that only hands over a machine has nothing
// to tell.
TEST_F(ContentMissionsTest, EveryJobTellsEachStagesFirstTaskAsTheStageStarts) {
    for (const std::string& name : MissionNames()) {
        if (name == "intro_mission" || name == "tutorial_mission" || name == "practice_yard") {
            continue; // they talk the player through with their own notices
        }
        SCOPED_TRACE(name);
        const Ref<Mission> mission = LoadMission("missions/" + name);
        ASSERT_TRUE(mission);
        for (std::size_t index = 0; index < mission->stages.size(); ++index) {
            SCOPED_TRACE("stage " + std::to_string(index));
            const Ref<MissionStage>& stage = mission->stages[index];
            ASSERT_FALSE(stage->topObjectives.empty());
            bool told = false;
            Ref<MissionObjective> task = stage->topObjectives.front();
            while (task && !told) {
                told = IsToldAsItStarts(*task);
                const auto* delivery = dynamic_cast<const DeliverCargoObjective*>(task.Get());
                told = told || (delivery && delivery->showTargetOnStart);
                const bool takesAMachine = dynamic_cast<const UseMachineObjective*>(task.Get()) != nullptr;
                if (task->children.empty()) {
                    told = told || takesAMachine;
                    break;
                }
                if (!told && !takesAMachine && !dynamic_cast<const GroupObjective*>(task.Get())) {
                    break; // a task that waits for the player's work, told by nothing until it is done
                }
                task = task->children.front();
            }
            EXPECT_TRUE(told) << "the stage's first task is not told as it starts";
        }
        Destroy(&mission->GetGameObject());
    }
}

// A job on offer can be done: each of its stages holds a task that the player's work closes, not only a placeholder
// that the stage's end alone can close. A mission kept out of the offers may be all placeholders.
TEST_F(ContentMissionsTest, EveryJobOnOfferHasATaskThePlayerCanDoInEachStage) {
    for (const std::string& name : MissionNames()) {
        SCOPED_TRACE(name);
        const std::shared_ptr<MissionData> definition = MissionManager::LoadMissionInfo(name);
        ASSERT_TRUE(definition);
        if (definition->extraFlag1) {
            continue;
        }
        const Ref<Mission> mission = LoadMission("missions/" + name);
        ASSERT_TRUE(mission);
        for (std::size_t index = 0; index < mission->stages.size(); ++index) {
            std::vector<Ref<MissionObjective>> objectives;
            for (const Ref<MissionObjective>& top : mission->stages[index]->topObjectives) {
                CollectObjectives(top, objectives);
            }
            EXPECT_TRUE(std::ranges::any_of(objectives,
                                            [](const Ref<MissionObjective>& objective) {
                                                return dynamic_cast<const PlaceholderObjective*>(objective.Get()) ==
                                                       nullptr;
                                            }))
                << "stage " << index << " can only be given up";
        }
        Destroy(&mission->GetGameObject());
    }
}

// A rolling task tells the player to take the machine that rolls: the marking sentence names a machine of the
// catalogue whose feature is the one that the task asks for.
TEST_F(ContentMissionsTest, TheRollingTaskNamesTheMachineThatRolls) {
    const std::set<std::int32_t> features = CatalogueFeatures(GroundWorkTexts::kMarkingMachineType);
    EXPECT_TRUE(features.contains(GroundMarkObjective::kMarkFeature))
        << "machine " << GroundWorkTexts::kMarkingMachineType << " of the catalogue does not roll";
}

// The cement for the yard's store and the town depot's blocks are brought on the flatbed: the card's and the
// briefing's machine line names it.
TEST_F(ContentMissionsTest, TheYardsCementAndTheDepotsBlocksNameTheFlatbedThatBringsThem) {
    for (const char* name : {"yard_sacks", "cargo_delivery"}) {
        const std::shared_ptr<MissionData> definition = MissionManager::LoadMissionInfo(name);
        ASSERT_TRUE(definition) << name;
        EXPECT_EQ(definition->GetRequiredMachineTypes(), std::vector<std::int32_t>{1}) << name;
    }
}

// A delivery whose load a crane of the job has lifted onto a bed in an earlier stage tells the player to drive it,
// not that it waits at the supplier to be loaded by a long press, as a delivery's own sentence says.
TEST_F(ContentMissionsTest, ADeliveryOfWhatTheJobsCraneLoadedDoesNotTellToLoadItByHand) {
    std::size_t craneDeliveries = 0;
    for (const std::string& name : MissionNames()) {
        SCOPED_TRACE(name);
        const Ref<Mission> mission = LoadMission("missions/" + name);
        ASSERT_TRUE(mission);
        std::set<std::string> hooked;
        for (const Ref<MissionStage>& stage : mission->stages) {
            std::vector<Ref<MissionObjective>> objectives;
            for (const Ref<MissionObjective>& top : stage->topObjectives) {
                CollectObjectives(top, objectives);
            }
            for (const Ref<MissionObjective>& objective : objectives) {
                auto* const delivery = dynamic_cast<DeliverCargoObjective*>(objective.Get());
                if (!delivery || delivery->cargoNames.empty() ||
                    !std::ranges::all_of(delivery->cargoNames,
                                         [&](const std::string& cargo) { return hooked.contains(cargo); })) {
                    continue;
                }
                ++craneDeliveries;
                const std::string title = delivery->GetTitle();
                EXPECT_NE(title, delivery->GetDefaultText()) << objective->GetGameObject().Name();
                EXPECT_EQ(title.find("[missing"), std::string::npos) << title;
            }
            for (const Ref<MissionObjective>& objective : objectives) {
                if (const auto* hook = dynamic_cast<const HookLoadObjective*>(objective.Get())) {
                    hooked.insert(hook->loadName);
                }
            }
        }
        Destroy(&mission->GetGameObject());
    }
    EXPECT_GE(craneDeliveries, 4u) << "the crane jobs that load their own bed";
}

// The beams and the pipe bundles of the crane jobs wait at the supplier, far from the truck's bay, and nothing else
// shows the way there: the crane's task says where; once a load is on the hook the delivery still asks for both on the
// bed, not as if they were there. The crane tasks that set a load on marked spots say where those are rather than "at
// the zone".
TEST_F(ContentMissionsTest, TheCraneJobsTasksSayWhereTheLoadWaitsAndWhereItGoes) {
    const auto titlesOf = [&](const std::string& name) {
        std::vector<std::string> titles;
        const Ref<Mission> mission = LoadMission("missions/" + name);
        EXPECT_TRUE(mission);
        if (!mission) {
            return titles;
        }
        for (const Ref<MissionStage>& stage : mission->stages) {
            std::vector<Ref<MissionObjective>> objectives;
            for (const Ref<MissionObjective>& top : stage->topObjectives) {
                CollectObjectives(top, objectives);
            }
            for (const Ref<MissionObjective>& objective : objectives) {
                if (dynamic_cast<HookLoadObjective*>(objective.Get()) ||
                    dynamic_cast<DeliverCargoObjective*>(objective.Get())) {
                    titles.push_back(objective->GetTitle());
                }
            }
        }
        Destroy(&mission->GetGameObject());
        return titles;
    };
    const auto contains = [](const std::string& text, std::string_view words) {
        return text.find(words) != std::string::npos;
    };
    for (const std::string name : {"yard_beams", "east_plot_beams"}) {
        SCOPED_TRACE(name);
        const std::vector<std::string> beams = titlesOf(name);
        ASSERT_EQ(beams.size(), 2u);
        EXPECT_TRUE(contains(beams[0], "GravelSupplier") || contains(beams[0], "Building supplier")) << beams[0];
        EXPECT_TRUE(contains(beams[1], "both beams onto")) << beams[1];
    }
    for (const std::string name : {"south_plot_pipes", "far_north_pipes"}) {
        SCOPED_TRACE(name);
        const std::vector<std::string> pipes = titlesOf(name);
        ASSERT_EQ(pipes.size(), 2u);
        EXPECT_TRUE(contains(pipes[0], "GravelSupplier") || contains(pipes[0], "Building supplier")) << pipes[0];
        EXPECT_TRUE(contains(pipes[1], "both bundles onto")) << pipes[1];
    }
    {
        const std::vector<std::string> tanks = titlesOf("far_south_water");
        ASSERT_EQ(tanks.size(), 2u);
        EXPECT_TRUE(contains(tanks[0], "GravelSupplier") || contains(tanks[0], "Building supplier")) << tanks[0];
        EXPECT_TRUE(contains(tanks[1], "both pallets of tanks onto")) << tanks[1];
        // The harbour's crane stands beside its beams: the task says where, and which controls lift them.
        const std::vector<std::string> harbour = titlesOf("special_harbour");
        ASSERT_EQ(harbour.size(), 2u);
        EXPECT_TRUE((contains(harbour[0], "GravelSupplier") || contains(harbour[0], "Building supplier")) &&
                    contains(harbour[0], "Work"))
            << harbour[0];
    }
    for (const std::string name : {"building_shell", "building_roof"}) {
        SCOPED_TRACE(name);
        const std::vector<std::string> titles = titlesOf(name);
        ASSERT_EQ(titles.size(), 2u);
        EXPECT_TRUE(contains(titles[1], "marked spot on the slab") || contains(titles[1], "marked spot along the slab"))
            << titles[1];
        EXPECT_FALSE(contains(titles[1], "zone")) << titles[1];
        EXPECT_FALSE(contains(titles[1], "[unknown text")) << titles[1];
    }
}

// What a job sets out in the town lies on open ground: a piece put down through a silo's leg or a wall is pushed
// about by it when it appears, and a crane's hook cannot be let down beside it.
TEST_F(ContentMissionsTest, TheCargoThatAJobSetsOutStandsClearOfTheTownsSolidProps) {
    std::map<std::string, Vector3> sizes;
    for (const auto& entry : std::filesystem::directory_iterator(engine::build_info::ContentDirectory() / "cargo")) {
        const std::string file = entry.path().filename().string();
        if (file.ends_with(".prefab.yaml")) {
            const Ref<GameObject> prefab =
                Resources::LoadPrefab("cargo/" + file.substr(0, file.size() - std::string(".prefab.yaml").size()));
            if (const Ref<CargoComponent> piece = prefab->GetComponent<CargoComponent>()) {
                sizes[piece->cargoName] = piece->size;
            }
        }
    }
    ASSERT_FALSE(PropsOf(1, -2).empty()) << "the supplier's cell has its silos' legs";
    int pieces = 0;
    for (const std::string& name : MissionNames()) {
        SCOPED_TRACE(name);
        const Ref<Mission> mission = LoadMission("missions/" + name);
        ASSERT_TRUE(mission);
        for (const Ref<MissionObjective>& objective : AllTasks(*mission)) {
            for (const Ref<MissionAction>& action : objective->startSteps) {
                const auto* spawn = dynamic_cast<const SpawnObjectsStep*>(action.Get());
                if (!spawn || !spawn->asCargo || !spawn->worldCoordinates) {
                    continue;
                }
                for (std::size_t entry = 0; entry < spawn->resourceNames.size(); ++entry) {
                    const std::string& path = spawn->resourceNames[entry];
                    const auto size = sizes.find(path.substr(path.rfind('/') + 1));
                    ASSERT_NE(size, sizes.end()) << path;
                    const Vector3 at = entry < spawn->positions.size() ? spawn->positions[entry] : Vector3();
                    const Quaternion turn =
                        entry < spawn->rotations.size() ? spawn->rotations[entry] : Quaternion::Identity();
                    // A piece's origin is its underside.
                    const Footprint piece =
                        FootprintOf(at, turn, Vector3::One(), Vector3(0, size->second.y / 2, 0), size->second);
                    ++pieces;
                    if (const std::optional<Vector3> prop = PropIn(piece)) {
                        ADD_FAILURE() << path << " " << entry << " at " << at.x << ", " << at.z
                                      << " stands in a prop at " << prop->x << ", " << prop->z;
                    }
                }
            }
        }
        Destroy(&mission->GetGameObject());
    }
    EXPECT_GT(pieces, 10);
}

// A road job starts behind the loading screen, which takes down any toast raised under it: the road task itself says
// which key switches the machine's tool on, and how to find the lane after dark.
TEST_F(ContentMissionsTest, EveryRoadTaskSaysHowItsToolGoesOnAndHowToFindTheLane) {
    const auto titles = TaskTitles(
        [](const MissionObjective& task) { return dynamic_cast<const SurfaceCoverObjective*>(&task) != nullptr; });
    for (const auto& [name, title] : titles) {
        EXPECT_NE(title.find(">T</color> or "), std::string::npos) << name << ": " << title;
        EXPECT_NE(title.find(">H</color> shows it after dark"), std::string::npos) << name << ": " << title;
    }
    EXPECT_GE(titles.size(), 3u) << "the main street's milling, base course and paving";
}

// A blade cuts the ground down to the plan and no lower, and what it carries goes on ahead of it: it never lays
// ground up to a plan above the plot. A grade to a level above the ground is only finished on fill that the job has
// brought first (the shed plot's low end); the north plot's hut yard asked one over bare ground, and a dozer's passes
// there moved its progress by a few hundredths.
TEST_F(ContentMissionsTest, AGradeAboveTheGroundComesWithTheFillThatRaisesIt) {
    std::size_t raised = 0;
    for (const std::string& name : MissionNames()) {
        SCOPED_TRACE(name);
        const Ref<Mission> mission = LoadMission("missions/" + name);
        ASSERT_TRUE(mission);
        bool fills = false;
        bool gradesAbove = false;
        for (const Ref<MissionObjective>& task : AllTasks(*mission)) {
            fills = fills || dynamic_cast<GroundFillObjective*>(task.Get()) != nullptr;
            if (const auto* grade = dynamic_cast<GroundLevelObjective*>(task.Get())) {
                for (const TileWorkEntry& entry : grade->tileWork) {
                    gradesAbove = gradesAbove || entry.flatTarget > 0.0f;
                }
            }
        }
        if (gradesAbove) {
            ++raised;
            EXPECT_TRUE(fills) << "a grade above the ground with no fill to raise it";
        }
        Destroy(&mission->GetGameObject());
    }
    EXPECT_GE(raised, 1u) << "the shed plot, graded on the fill tipped on its low end";
}

// The grader's task says which key lowers its blade, as the road tasks say which key switches their tools on: the
// briefing and the task are all that a player reads before the strip.
TEST_F(ContentMissionsTest, EveryGradersTaskSaysHowItsBladeGoesDown) {
    // The roller's marking task is a kind of it, and has no blade.
    const auto titles =
        TaskTitles([](const MissionObjective& task) { return typeid(task) == typeid(GroundFlagObjective); });
    for (const auto& [name, title] : titles) {
        EXPECT_NE(title.find(">F</color> or "), std::string::npos) << name << ": " << title;
        EXPECT_NE(title.find("Raise or lower the blade"), std::string::npos) << name << ": " << title;
    }
    EXPECT_GE(titles.size(), 1u) << "the west plot's site road";
}

// A roll names the key of the drum, and that the drum works only on the site's ground: a drum switched on before the
// plot switched itself off again, and the task said only "Mark out the zone". Its popup is headed as a roll, where it
// was headed "Mark out".
TEST_F(ContentMissionsTest, EveryRollersTaskSaysHowItsDrumGoesOn) {
    const auto titles =
        TaskTitles([](const MissionObjective& task) { return typeid(task) == typeid(GroundMarkObjective); });
    for (const auto& [name, title] : titles) {
        EXPECT_NE(title.find(">T</color>"), std::string::npos) << name << ": " << title;
        EXPECT_NE(title.find("site's ground"), std::string::npos) << name << ": " << title;
    }
    const Ref<Mission> mission = LoadMission("missions/level_plot");
    ASSERT_TRUE(mission);
    int rolls = 0;
    for (const Ref<MissionObjective>& task : AllTasks(*mission)) {
        if (!task) {
            continue;
        }
        const MissionObjective& objective = *task;
        if (typeid(objective) == typeid(GroundMarkObjective)) {
            EXPECT_EQ(task->GetHeading().rfind("Roll", 0), 0u) << task->GetHeading();
            ++rolls;
        }
    }
    EXPECT_EQ(rolls, 1) << "the yard plot's roll";
    Destroy(&mission->GetGameObject());
    EXPECT_GE(titles.size(), 7u) << "the plots' pads and the yard's plot";
}

// The yard plot's dozer tasks say how the blade does the work, which the ground's titles alone left out: the blade
// lays what it carries some 16 m ahead at the dozer's working speed, off the plot, and let down beside the plot it
// digs below the plot's level and stalls against it. The dozer's task, which the stage opens with, and the fill tell
// the pace; the grade tells where the blade goes down.
TEST_F(ContentMissionsTest, TheYardPlotsDozerTasksSayWhereTheBladeGoesDownAndHowFast) {
    const Ref<Mission> mission = LoadMission("missions/level_plot");
    ASSERT_TRUE(mission);
    int told = 0;
    for (const Ref<MissionObjective>& task : AllTasks(*mission)) {
        const MissionObjective& objective = *task;
        const bool dozer = typeid(objective) == typeid(UseMachineObjective) &&
                           static_cast<const UseMachineObjective&>(objective).machineTypeId == 5;
        const bool blade =
            typeid(objective) == typeid(GroundFillObjective) || typeid(objective) == typeid(GroundLevelObjective);
        if (!dozer && !blade) {
            continue;
        }
        const std::string title = task->GetTitle();
        EXPECT_NE(title.find(">F</color>"), std::string::npos) << title;
        EXPECT_NE(title.find("slowly"), std::string::npos) << title;
        if (typeid(objective) == typeid(GroundLevelObjective)) {
            EXPECT_NE(title.find("only once its edge is over the outline"), std::string::npos) << title;
        }
        ++told;
    }
    EXPECT_EQ(told, 3) << "the dozer taken, the fill and the grade";
    Destroy(&mission->GetGameObject());
}

// A dozer's cut or grade of a plot's pad, strip or yard says how the blade does it, as the yard plot's tasks do: the
// plots' cuts said only "Level the zone at this site to the marked height", and nothing told which key lets the blade
// down, nor that it goes down on the outline's edge and comes up at the lane's far end, off which it pushes the spoil.
TEST_F(ContentMissionsTest, EveryDozersCutSaysWhereTheBladeGoesDownAndUp) {
    const auto titles = TitlesAfterTaking(5, [](const MissionObjective& task) {
        return typeid(task) == typeid(GroundFlattenObjective) || typeid(task) == typeid(GroundLevelObjective);
    });
    for (const std::string& title : titles) {
        for (const char* words : {">F</color>", ">R</color>", "blade"}) {
            EXPECT_NE(title.find(words), std::string::npos) << words << " in " << title;
        }
    }
    EXPECT_GE(titles.size(), 6u) << "the west, south, north, east and far north plots' cuts and the far north handover";
}

// A wheel loader's fill says where its soil comes from and how the bucket takes it: the south plot's said only "Fill
// the zone at this site with soil up to the marked height", and nothing told of the heap, nor that the arm moves only
// at work and the loader drives only when switched back, so that the bucket is let down at work, driven into the heap
// and curled there at work again.
TEST_F(ContentMissionsTest, EveryLoadersFillSaysWhereTheSoilComesFromAndHowTheBucketTakesIt) {
    const auto titles = TitlesAfterTaking(
        3, [](const MissionObjective& task) { return dynamic_cast<const GroundFillObjective*>(&task) != nullptr; });
    for (const std::string& title : titles) {
        for (const char* words : {"heap", ">Work</color>", ">Drive</color>", ">Left</color>", ">Right</color>"}) {
            EXPECT_NE(title.find(words), std::string::npos) << words << " in " << title;
        }
    }
    EXPECT_GE(titles.size(), 1u) << "the south plot's car park";
}

// A roll that follows a cut leaves out the cut's west column and south row. The drum marks a cell only where the
// ground's height there, the mean of the cell and its west, south and south-west neighbours, lies within half a cell
// under it; a blade cuts deeper past the planned cells than on them, so those edge cells read the deeper ground and
// no roller marks them: on the north plot's small yard they were a twentieth of the roll, half its slack. The east
// plot's long floor keeps its cells: the edges are a smaller share of it, and its plan on them is what its roll was
// worked out on (the edge cells that leave the roll leave its plan too, and the drum evens them otherwise).
TEST_F(ContentMissionsTest, ARollAfterACutLeavesOutTheCutsWestAndSouthEdges) {
    std::size_t rolls = 0;
    for (const std::string& name : MissionNames()) {
        if (name == "east_plot_floor") {
            continue;
        }
        SCOPED_TRACE(name);
        const Ref<Mission> mission = LoadMission("missions/" + name);
        ASSERT_TRUE(mission);
        const std::vector<Ref<MissionObjective>> tasks = AllTasks(*mission);
        for (const Ref<MissionObjective>& task : tasks) {
            const auto* roll = dynamic_cast<const GroundMarkObjective*>(task.Get());
            if (roll == nullptr) {
                continue;
            }
            for (const Ref<MissionObjective>& other : tasks) {
                const auto* cut = dynamic_cast<const GroundLevelObjective*>(other.Get());
                if (cut == nullptr || cut->tileWork.size() != roll->tileWork.size()) {
                    continue;
                }
                for (std::size_t tile = 0; tile < roll->tileWork.size(); ++tile) {
                    const std::vector<std::int32_t>& cutCells = cut->tileWork[tile].targetCells;
                    if (cutCells.empty()) {
                        continue;
                    }
                    std::int32_t minCol = kTileCells;
                    std::int32_t minRow = kTileCells;
                    for (const std::int32_t cell : cutCells) {
                        minCol = std::min(minCol, cell % kTileCells);
                        minRow = std::min(minRow, cell / kTileCells);
                    }
                    const auto onEdge = std::ranges::count_if(roll->tileWork[tile].targetCells, [&](std::int32_t cell) {
                        return std::ranges::find(cutCells, cell) != cutCells.end() &&
                               (cell % kTileCells == minCol || cell / kTileCells == minRow);
                    });
                    EXPECT_EQ(onEdge, 0u)
                        << task->GetGameObject().Name() << " on the cut of " << other->GetGameObject().Name();
                    ++rolls;
                }
            }
        }
        Destroy(&mission->GetGameObject());
    }
    EXPECT_GE(rolls, 3u) << "the north plot's yard, the far north pad and the east plot's floor";
}

// A grader's job shows the grader on its card and briefing, not the dozer that levels the other plots.
TEST_F(ContentMissionsTest, EveryGradersJobShowsTheGraderOnItsCard) {
    std::size_t graders = 0;
    for (const std::string& name : MissionNames()) {
        const Ref<Mission> mission = LoadMission("missions/" + name);
        ASSERT_TRUE(mission) << name;
        const auto tasks = AllTasks(*mission);
        if (std::ranges::any_of(tasks, [](const Ref<MissionObjective>& task) {
                const MissionObjective& objective = *task;
                return typeid(objective) == typeid(GroundFlagObjective);
            })) {
            ++graders;
            EXPECT_EQ(mission->GetData()->imagePath, "ui/icons/grader") << name;
        }
        Destroy(&mission->GetGameObject());
    }
    EXPECT_GE(graders, 1u) << "the west plot's site road";
}

// A task that waits for others names them by their records' names: one that names no task of its stage waits for
// ever, and the stage never ends.
TEST_F(ContentMissionsTest, EveryLinkedTaskNamesTasksOfItsOwnStage) {
    for (const std::string& name : MissionNames()) {
        SCOPED_TRACE(name);
        const Ref<Mission> mission = LoadMission("missions/" + name);
        ASSERT_TRUE(mission);
        for (const Ref<MissionStage>& stage : mission->stages) {
            std::vector<Ref<MissionObjective>> objectives;
            for (const Ref<MissionObjective>& top : stage->topObjectives) {
                CollectObjectives(top, objectives);
            }
            for (const Ref<MissionObjective>& objective : objectives) {
                const auto* linked = dynamic_cast<const LinkedObjectivesObjective*>(objective.Get());
                if (!linked) {
                    continue;
                }
                for (const std::string& target : linked->targetNames) {
                    EXPECT_TRUE(stage->FindObjectiveByName(target)) << "no task named " << target << " in its stage";
                }
            }
        }
        Destroy(&mission->GetGameObject());
    }
}

// A task to move a part that tells only "the way the arrows show" has arrows to show: its part carries the highlight
// mesh that they stand on. Without one the player is told of arrows that never come and is left to guess the lever.
TEST_F(ContentMissionsTest, APartToMoveTheWayTheArrowsShowHasArrows) {
    std::map<std::int32_t, Ref<GameObject>> prefabs;
    for (const auto& entry : std::filesystem::directory_iterator(engine::build_info::ContentDirectory() / "machines")) {
        const std::string file = entry.path().filename().string();
        if (file.ends_with(".prefab.yaml")) {
            const Ref<GameObject> prefab =
                Resources::LoadPrefab("machines/" + file.substr(0, file.size() - std::string(".prefab.yaml").size()));
            if (const Ref<Machine> machine = prefab->GetComponent<Machine>()) {
                prefabs[machine->prefabRecord.id] = prefab;
            }
        }
    }
    std::size_t checked = 0;
    for (const std::string& name : MissionNames()) {
        SCOPED_TRACE(name);
        const Ref<Mission> mission = LoadMission("missions/" + name);
        ASSERT_TRUE(mission);
        for (const Ref<MissionObjective>& objective : AllTasks(*mission)) {
            const auto* goal = dynamic_cast<const JointRangeObjective*>(objective.Get());
            if (!goal || goal->previewMode || (goal->data && goal->data->hasTitleId)) {
                continue;
            }
            SCOPED_TRACE(objective->GetGameObject().Name());
            ASSERT_TRUE(prefabs.contains(goal->machineTypeId)) << "machine type " << goal->machineTypeId;
            const auto parts = prefabs[goal->machineTypeId]->GetComponentsInChildren<JointedMachinePart>(true);
            const auto part = std::ranges::find_if(
                parts, [&](const Ref<JointedMachinePart>& candidate) { return candidate->id == goal->partId; });
            ASSERT_NE(part, parts.end()) << "no jointed part " << goal->partId;
            EXPECT_TRUE((*part)->Hints().highlightMesh) << "part " << goal->partId << " shows no arrows";
            ++checked;
        }
        Destroy(&mission->GetGameObject());
    }
    EXPECT_GT(checked, 0u);
}

// Every task that a job tells in a popup has a heading over its sentence: a popup with none opens on a bare line.
TEST_F(ContentMissionsTest, EveryTaskToldAsItStartsHasAHeading) {
    for (const std::string& name : MissionNames()) {
        SCOPED_TRACE(name);
        const Ref<Mission> mission = LoadMission("missions/" + name);
        ASSERT_TRUE(mission);
        for (const Ref<MissionObjective>& objective : AllTasks(*mission)) {
            if (IsToldAsItStarts(*objective)) {
                EXPECT_FALSE(objective->GetHeading().empty()) << objective->GetGameObject().Name() << ": no heading";
            }
        }
        Destroy(&mission->GetGameObject());
    }
}

// Every dig, fill, grade and roll tells its task as it starts, and so again when a game saved while it is worked is
// played on: a loaded job repeats a task only through its telling step. The yard's drain and the yard plot's fill had
// none, and said nothing after the switch to work or the dozer taken, nor after a load.
TEST_F(ContentMissionsTest, EveryGroundWorkTaskIsToldAsItStarts) {
    std::size_t works = 0;
    ForEachMission([&](const Mission&, const std::vector<Ref<MissionObjective>>& tasks) {
        for (const Ref<MissionObjective>& task : tasks) {
            if (dynamic_cast<const GroundWorkObjective*>(task.Get())) {
                EXPECT_TRUE(IsToldAsItStarts(*task)) << task->GetGameObject().Name() << ": " << task->GetTitle();
                ++works;
            }
        }
    });
    EXPECT_GE(works, 20u) << "the digs, fills, grades and rolls of the yard and the plots";
}

// A machine training goes on as soon as the machine is in the player's hands or at the place it was brought to: the
// task that follows is told as it starts, so that the player is not left at the machine to find the next step on the
// job's page (the cranes' outriggers were set down by a Work that nothing named, and the roller stood on the far
// south plot with nothing to say that Work and Drive were still to come). A machine brought onto a stand is taken
// there, where the player has it already.
TEST_F(ContentMissionsTest, EveryTrainingTellsTheTaskThatFollowsTakingOrBringingTheMachine) {
    std::size_t told = 0;
    ForEachTraining([&](const std::vector<Ref<MissionObjective>>& tasks) {
        for (const Ref<MissionObjective>& task : tasks) {
            const bool taken = dynamic_cast<const UseMachineObjective*>(task.Get()) != nullptr;
            if (!taken && !dynamic_cast<const ZoneReachObjective*>(task.Get())) {
                continue;
            }
            for (const Ref<MissionObjective>& next : task->children) {
                if (!taken && dynamic_cast<const UseMachineObjective*>(next.Get())) {
                    continue;
                }
                const bool tells = IsToldAsItStarts(*next);
                EXPECT_TRUE(tells) << next->GetGameObject().Name() << ": " << next->GetTitle();
                told += tells ? 1 : 0;
            }
        }
    });
    EXPECT_GE(told, 6u) << "the cranes', the dozer's, the mixer's, the tipper's and the roller's trainings";
}

// A job that brings a machine up for a task that fills its load brings it empty: the tipper that a dig had loaded
// came back with that spoil to the pit when the dig was taken again, and to the yard's drain, whose task to fill it
// was then done and paid before the bucket had touched the ground.
TEST_F(ContentMissionsTest, AMachineThatAJobBringsToBeLoadedComesEmpty) {
    std::size_t loads = 0;
    ForEachMission([&](const Mission&, const std::vector<Ref<MissionObjective>>& tasks) {
        std::set<std::int32_t> brought;
        std::set<std::int32_t> emptied;
        for (const Ref<MissionObjective>& task : tasks) {
            for (const auto* steps : {&task->startSteps, &task->endSteps}) {
                for (const Ref<MissionAction>& step : *steps) {
                    if (const auto* provide = dynamic_cast<const ProvideMachineStep*>(step.Get())) {
                        brought.insert(provide->machineId);
                    } else if (const auto* fill = dynamic_cast<const FillPartStep*>(step.Get());
                               fill && fill->byRatio && fill->amount == 0) {
                        emptied.insert(fill->machineId);
                    }
                }
            }
        }
        for (const Ref<MissionObjective>& task : tasks) {
            const auto* load = dynamic_cast<const MachinePartValueObjective*>(task.Get());
            if (!load || load->compareMode != MachinePartValueObjective::kRising ||
                load->valueKind != MachineValueKind::LooseLoad || !brought.contains(load->machineTypeId)) {
                continue;
            }
            EXPECT_TRUE(emptied.contains(load->machineTypeId))
                << task->GetGameObject().Name() << ": " << task->GetTitle();
            ++loads;
        }
    });
    EXPECT_GE(loads, 6u) << "the tippers of the pit, the footing, the drains and the trenches";
}

// A dig whose spoil the job wants in the tipper says so as it is told: the yard's pit, its drain and the west plot's
// trench said only "Dig out the zone at this site down to the marked depth", and their tipper's load was told only
// when asked for, so that a player who tipped the spoil beside the pit found the dig done and the job stuck. These
// three, where the tipper stands beside the excavator, say too how a bucket's stroke goes, with the keys of the bucket
// and the house, which work alike in every operating mode.
TEST_F(ContentMissionsTest, EveryDigIntoTheTipperSaysWhereTheSpoilGoes) {
    constexpr std::int32_t kTipper = 7;
    std::size_t digs = 0;
    std::size_t strokes = 0;
    ForEachMission([&](const Mission&, const std::vector<Ref<MissionObjective>>& tasks) {
        const bool intoTipper = std::ranges::any_of(tasks, [](const Ref<MissionObjective>& task) {
            const auto* load = dynamic_cast<const MachinePartValueObjective*>(task.Get());
            return load && load->compareMode == MachinePartValueObjective::kRising &&
                   load->valueKind == MachineValueKind::LooseLoad && load->machineTypeId == kTipper;
        });
        for (const Ref<MissionObjective>& task : tasks) {
            if (!intoTipper || !dynamic_cast<const GroundDigObjective*>(task.Get())) {
                continue;
            }
            const std::string title = task->GetTitle();
            EXPECT_NE(title.find("into the tipper"), std::string::npos)
                << task->GetGameObject().Name() << ": " << title;
            ++digs;
            if (title.find("beside the excavator") != std::string::npos) {
                for (const char* key : {">Right</color>", ">Left</color>", ">A</color>", ">D</color>"}) {
                    EXPECT_NE(title.find(key), std::string::npos) << key << " in " << title;
                }
                ++strokes;
            }
        }
    });
    EXPECT_GE(digs, 6u) << "the pit, the footing, the drains and the trenches";
    EXPECT_EQ(strokes, 3u) << "the yard's pit and drain and the west plot's trench";
}

/// Every machine id that the node's tasks and steps name a machine by.
void CollectMachineIds(const ContentNode& node, std::set<std::int32_t>& into) {
    if (node.IsList()) {
        for (const ContentNode& item : node.Items()) {
            CollectMachineIds(item, into);
        }
    } else if (node.IsMap()) {
        for (const ContentNode& entry : node.Entries()) {
            if ((entry.Key() == "machineTypeId" || entry.Key() == "machineId") && entry.IsScalar()) {
                into.insert(entry.As<std::int32_t>());
            } else {
                CollectMachineIds(entry, into);
            }
        }
    }
}

// A machine's card at the dealer starts the training of the machine's id, the first there is, and the board offers it
// to the company that has that machine: the tandem roller's and the steered low-bed's trainings gave the ids of the
// kinds they are listed under, the rollers' and the trailers', so their cards had no training and the low-loader's
// started the steered low-bed's or its own, whichever was loaded first.
TEST_F(ContentMissionsTest, EveryTrainingIsTheOneOfTheMachineItTrainsOnAlone) {
    std::map<std::int32_t, std::string> trainings;
    for (const std::string& name : MissionNames()) {
        SCOPED_TRACE(name);
        const std::shared_ptr<MissionData> definition = BakeDefinition("missions/" + name);
        if (definition->missionKind != kTrainingKind) {
            continue;
        }
        const std::int32_t machine = definition->machineType;
        EXPECT_TRUE(machines.contains(machine)) << "no machine of the catalogue has the id " << machine;
        const auto [other, first] = trainings.emplace(machine, name);
        EXPECT_TRUE(first) << "the machine " << machine << " has the training " << other->second << " too";
        std::set<std::int32_t> named;
        CollectMachineIds(
            ContentNode::ParseFile(engine::build_info::ContentDirectory() / "missions" / (name + ".prefab.yaml")),
            named);
        EXPECT_TRUE(named.contains(machine)) << "its tasks never name the machine " << machine;
    }
    EXPECT_GE(trainings.size(), 16u);
}

// A task that sends the player to pick a stage's place on the map counts that place alone: with no stage given, any
// stage's place would do, and the company yard, which the map opens on, finished the roller's "tap the far south
// plot" before the player had found the plot.
TEST_F(ContentMissionsTest, APlaceToPickOnTheMapIsThatStagesPlaceAlone) {
    std::size_t picks = 0;
    for (const std::string& name : MissionNames()) {
        SCOPED_TRACE(name);
        const Ref<Mission> mission = LoadMission("missions/" + name);
        ASSERT_TRUE(mission);
        for (const Ref<MissionObjective>& task : AllTasks(*mission)) {
            if (const auto* pick = dynamic_cast<const NavigationTargetObjective*>(task.Get());
                pick && pick->locationKind == static_cast<std::int32_t>(LocationKind::StageYard)) {
                EXPECT_NE(pick->locationId, 0) << task->GetGameObject().Name() << ": " << task->GetTitle();
                ++picks;
            }
        }
        Destroy(&mission->GetGameObject());
    }
    EXPECT_GE(picks, 1u) << "the roller's training";
}

// A training teaches the levers by name: each part that it asks the player to move comes with its stick and its key,
// since no one at the keyboard guesses that the mixer's chute folds on the Down arrow; so does each part that a job's
// own sentence asks for, such as the chute swung down to pour, in that sentence or in the message that tells the task
// as it starts. A part that a menu's entry moved in the task before needs none, nor does a job's task told only by
// the arrows on the part.
TEST_F(ContentMissionsTest, EveryTaskToMoveAPartNamesItsKey) {
    std::size_t named = 0;
    ForEachMission([&](const Mission& mission, const std::vector<Ref<MissionObjective>>& tasks) {
        const bool training = mission.GetData()->missionKind == kTrainingKind;
        std::set<const MissionObjective*> movedByMenu;
        for (const Ref<MissionObjective>& task : tasks) {
            if (dynamic_cast<const ActionObjective*>(task.Get())) {
                for (const Ref<MissionObjective>& next : task->children) {
                    movedByMenu.insert(next.Get());
                }
            }
        }
        for (const Ref<MissionObjective>& task : tasks) {
            const auto* goal = dynamic_cast<const JointRangeObjective*>(task.Get());
            const bool ownSentence = goal && !goal->previewMode && goal->data && goal->data->hasTitleId;
            if (goal && (training || ownSentence) && !movedByMenu.contains(task.Get())) {
                const std::string title = task->GetTitle();
                const bool toldInAMessage = std::ranges::any_of(task->startSteps, [](const Ref<MissionAction>& step) {
                    auto* message = dynamic_cast<MessagePanelStep*>(step.Get());
                    return message && message->GetText().find("key") != std::string::npos;
                });
                EXPECT_TRUE(title.find("key") != std::string::npos || toldInAMessage)
                    << task->GetGameObject().Name() << ": " << title;
                ++named;
            }
        }
    });
    EXPECT_GE(named, 8u);
}

// The machines that a task sets out as it starts stand apart: a place's free-spot search, made for each in the same
// frame, does not yet see the one set there before it, so two sent to one place would stand inside each other.
// A machine that a job sets out at a pose of its own stands on open ground. The props' colliders come only as the
// machine in the player's hands nears them: the crane truck set down under the supplier's silos took their legs
// into its bed as it was handed over, sank 0.35 m into the ground on them and rolled away when put to work.
TEST_F(ContentMissionsTest, TheMachinesThatATaskSetsOutStandClearOfTheTownsSolidProps) {
    std::size_t checked = 0;
    ForEachMission([&](const Mission&, const std::vector<Ref<MissionObjective>>& tasks) {
        for (const Ref<MissionObjective>& task : tasks) {
            for (const Ref<MissionAction>& step : task->startSteps) {
                const auto* provide = dynamic_cast<const ProvideMachineStep*>(step.Get());
                if (!provide || provide->placementMode != ProvideMachineStep::kAtPose || !provide->worldCoordinates) {
                    continue;
                }
                const auto machine = machines.find(provide->machineId);
                ASSERT_NE(machine, machines.end()) << "machine " << provide->machineId;
                const Vector3 size = machine->second.boundsSize;
                ASSERT_GT(size.x, 0.0f) << "machine " << provide->machineId << " has no bounds";
                // The bounds' middle comes down on the pose, and the machine stands on the ground below it.
                const Footprint footprint =
                    FootprintOf(provide->position, provide->rotation, Vector3::One(), {0, size.y / 2, 0}, size);
                ++checked;
                if (const std::optional<Vector3> prop = PropIn(footprint)) {
                    ADD_FAILURE() << task->GetGameObject().Name() << ": machine " << provide->machineId << " at "
                                  << provide->position.x << ", " << provide->position.z << " stands in a prop at "
                                  << prop->x << ", " << prop->z;
                }
            }
        }
    });
    EXPECT_GE(checked, 10u);
}

TEST_F(ContentMissionsTest, TheMachinesThatATaskSetsOutStandAtPlacesOfTheirOwn) {
    // Metres between two machines' poses, centre to centre: the width of a truck and a little room beside it.
    constexpr float kApart = 3.0f;
    std::size_t placed = 0;
    ForEachMission([&](const Mission&, const std::vector<Ref<MissionObjective>>& tasks) {
        for (const Ref<MissionObjective>& task : tasks) {
            SCOPED_TRACE(task->GetGameObject().Name());
            std::set<std::string> places;
            std::vector<Vector3> poses;
            for (const Ref<MissionAction>& step : task->startSteps) {
                const auto* provide = dynamic_cast<const ProvideMachineStep*>(step.Get());
                if (!provide || provide->placementMode == ProvideMachineStep::kNotMoved) {
                    continue;
                }
                ++placed;
                if (provide->placementMode == ProvideMachineStep::kAtLocationSlot) {
                    EXPECT_TRUE(places.insert(provide->locationName).second)
                        << "a second machine sent to " << provide->locationName;
                } else if (provide->worldCoordinates) {
                    for (const Vector3& other : poses) {
                        EXPECT_GE(std::hypot(provide->position.x - other.x, provide->position.z - other.z), kApart)
                            << "machine " << provide->machineId << " stands on another";
                    }
                    poses.push_back(provide->position);
                }
            }
        }
    });
    EXPECT_GE(placed, 10u);
}

} // namespace
} // namespace sitework::test
