#include "camera_input/camera/camera_obstacles.h"
#include "data/localization/localization_manager.h"
#include "data/mesh_format/mesh_document_loader.h"
#include "engine/resources/resource_store.h"
#include "engine_api/math/mathf.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/resources/content_node.h"
#include "engine_api/resources/resources.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "support/engine_test.h"
#include "support/outdoor_scene.h"
#include "world/streaming/asset_streamer.h"
#include "world/streaming/collider_proxy_pool.h"
#include "world/streaming/collider_proxy_record.h"
#include "world/streaming/streamed_world_test.h"
#include "world/streaming/world_detail_streamer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <string>

namespace sitework::test {
namespace {

const std::string kTownScene =
    TownViewYaml("[50, -30, 0]", "position: [0, 80, -200]\n    rotation: [25, 0, 0]", kWorkerThreadsYaml);

/// A site's gravel drive in the town (content/world/town.world.yaml): from the middle of its road to its gate, 8 m
/// wide, and what the owned company sites show on their ground.
struct Drive {
    const char* name;
    Vector2 road;
    Vector2 gate;
    int companySite = 0; ///< The workshop's or filling station's site number, whose buildings are shown.
};
constexpr float kDriveWidth = 8;
const Drive kDrives[] = {
    {"yard", {45, 20}, {45, 40}},
    {"depot", {-105, 20}, {-105, -30}},
    {"supplier", {180, -220}, {180, -205}},
    {"workshop", {300, -95}, {360, -95}, 1},
    {"filling_station", {300, -35}, {348, -35}, 1},
};

/// How far the box's ground footprint and the drive's strip overlap along `axis`, by the separating axes: negative
/// when they stand apart along it.
float Overlap(Vector2 axis, Vector2 apart, const std::array<Vector2, 2>& boxHalves,
              const std::array<Vector2, 2>& driveHalves) {
    float reach = 0;
    for (const auto& halves : {boxHalves, driveHalves}) {
        for (const Vector2 half : halves) {
            reach += std::abs(Vector2::Dot(half, axis));
        }
    }
    return reach - std::abs(Vector2::Dot(apart, axis));
}

/// Whether the ground under a solid box of the town reaches onto the drive, a strip as wide as given.
bool StandsOn(const ColliderProxyRecord& record, const Drive& drive, float width = kDriveWidth) {
    const Vector3 middle = record.position + record.rotation * Vector3::Scale(record.center, record.scale);
    const Vector3 x = record.rotation * Vector3(record.size.x * record.scale.x / 2, 0, 0);
    const Vector3 z = record.rotation * Vector3(0, 0, record.size.z * record.scale.z / 2);
    const std::array<Vector2, 2> boxHalves{Vector2(x.x, x.z), Vector2(z.x, z.z)};
    const Vector2 along = (drive.gate - drive.road).Normalized();
    const std::array<Vector2, 2> driveHalves{along * ((drive.gate - drive.road).Magnitude() / 2),
                                             Vector2::Perpendicular(along) * (width / 2)};
    const Vector2 apart = Vector2(middle.x, middle.z) - (drive.road + drive.gate) * 0.5f;
    for (const Vector2 axis : {boxHalves[0], boxHalves[1], driveHalves[0], driveHalves[1]}) {
        if (axis.Magnitude() > 1e-4f && Overlap(axis.Normalized(), apart, boxHalves, driveHalves) <= 0) {
            return false;
        }
    }
    return true;
}

class TownDrivesTest : public StreamedWorldTest {
protected:
    TownDrivesTest() {
        Spawn(kTownScene);
        RunFrames(3);
        camera = GameObject::Find("Town View/Camera");
        StreamAround(*camera);
        WorldDetailStreamer::Instance()->SetWorkshopContent(2, true);
        WorldDetailStreamer::Instance()->SetGasStationContent(2, true);
    }

    /// The camera over the point, until the town round it has come in and its boxes stand.
    void LookFrom(Vector3 eye, Vector3 target) {
        camera->GetTransform().SetPosition(eye);
        camera->GetTransform().LookAt(target);
        const Ref<AssetStreamer> streamer = AssetStreamer::Instance();
        for (int frame = 0; frame < 600 && !(streamer->IsIdle() && frame > 60); ++frame) {
            RunFrames(1);
        }
        RunFixedSteps();
    }

    Ref<GameObject> camera;
};

TEST_F(TownDrivesTest, NothingSolidStandsOnASitesDrive) {
    for (const Drive& drive : kDrives) {
        const Vector2 middle = (drive.road + drive.gate) * 0.5f;
        const Vector2 along = (drive.gate - drive.road).Normalized();
        // From above, and from the road at the drive's mouth up it to the gate; the pictures are kept beside the
        // baked content.
        LookFrom({middle.x, 95, middle.y - 30}, {middle.x, 32, middle.y});
        CapturePicture(std::string("town_drive_") + drive.name + "_above");
        int near = 0;
        for (const auto& record : WorldDetailStreamer::Instance()->GetColliderProxyPool().GetRecords()) {
            near += (Vector2(record->position.x, record->position.z) - middle).Magnitude() < 60;
            EXPECT_FALSE(StandsOn(*record, drive))
                << "a box of " << record->size.x << " x " << record->size.z << " m at " << record->position.x << ", "
                << record->position.z << " on the " << drive.name << "'s drive";
        }
        EXPECT_GT(near, 0) << "the town round the " << drive.name << "'s drive has come in";
        const Vector2 eye = drive.road - along * 2;
        LookFrom({eye.x, 35, eye.y}, {drive.gate.x, 34, drive.gate.y});
        CapturePicture(std::string("town_drive_") + drive.name + "_road");
    }
}

TEST_F(TownDrivesTest, APlacesSpotsSetNoMachineAmongTheTownsBoxes) {
    // A machine of 4 x 11 m set down facing north on each spot of every place the fleet sends machines to: the spots
    // are laid where nothing solid stands, since a machine set down far from the player meets no boxes there.
    LocalizationManager::LoadTexts(true);
    const Ref<GameObject> places = Instantiate(Resources::LoadPrefab("world/town_locations"));
    const Ref<LocationManager> manager = places->GetComponent<LocationManager>();
    ASSERT_TRUE(manager);
    int spots = 0;
    for (const Location& place : manager->locations) {
        if (place.spawnPoses.empty()) {
            continue;
        }
        const Vector3 middle = place.spawnPoses.front().position;
        LookFrom({middle.x, 95, middle.z - 30}, {middle.x, 32, middle.z});
        for (const PoseValue& spot : place.spawnPoses) {
            ++spots;
            const Drive footprint{
                "spot", {spot.position.x, spot.position.z - 5.5f}, {spot.position.x, spot.position.z + 5.5f}};
            for (const auto& record : WorldDetailStreamer::Instance()->GetColliderProxyPool().GetRecords()) {
                EXPECT_FALSE(StandsOn(*record, footprint, 4.0f))
                    << "a box of " << record->size.x << " x " << record->size.z << " m at " << record->position.x
                    << ", " << record->position.z << " under the spot at " << spot.position.x << ", " << spot.position.z
                    << " of " << place.name;
            }
        }
    }
    EXPECT_GT(spots, 20);
}

TEST_F(TownDrivesTest, EveryRoadThatRunsOutAtTheTownsEdgeEndsAtABarrierAcrossIt) {
    // The main street and the high street (10 m wide) run to the edge, where a wall keeps machines in the town: a
    // driver sees the road end at a solid barrier across its whole width, just inside the wall.
    struct RoadEnd {
        Vector2 end;
        Vector2 outward;
    };
    constexpr float kRoadWidth = 10;
    const RoadEnd kEnds[] = {{{-450, 20}, {-1, 0}}, {{450, 20}, {1, 0}}, {{-20, -450}, {0, -1}}, {{-20, 450}, {0, 1}}};
    for (const RoadEnd& road : kEnds) {
        const Vector2 eye = road.end - road.outward * 25;
        LookFrom({eye.x, 60, eye.y}, {road.end.x, 42, road.end.y});
        CapturePicture(fmt::format("town_road_end_{}_{}", road.end.x, road.end.y));
        bool barred = false;
        for (const auto& record : WorldDetailStreamer::Instance()->GetColliderProxyPool().GetRecords()) {
            const Vector3 middle = record->position + record->rotation * Vector3::Scale(record->center, record->scale);
            const Vector2 apart = road.end - Vector2(middle.x, middle.z);
            const float inside = Vector2::Dot(apart, road.outward);
            const float aside = Vector2::Dot(apart, Vector2::Perpendicular(road.outward));
            const Vector3 length = record->rotation * Vector3(record->size.x * record->scale.x, 0, 0);
            const Vector2 across(length.x, length.z);
            barred |= inside > 0 && inside < 2 && std::abs(aside) < 1 &&
                      std::abs(Vector2::Dot(across, Vector2::Perpendicular(road.outward))) >= kRoadWidth;
        }
        EXPECT_TRUE(barred) << "the road that runs out at " << road.end.x << ", " << road.end.y;
    }
}

/// The town (content/world/town.world.yaml) reaches 450 m from its middle each way, and its main and high streets run
/// out at the edge at these points.
constexpr float kTownEdge = 450;
const Vector2 kRoadEnds[] = {{-450, 20}, {450, 20}, {-20, -450}, {-20, 450}};

// The houses' boxes are their walls, which machines meet; the camera also keeps out of the roofs over them. Without
// them it stood behind a house's roof with the truck out of sight, over walls that no line of it met.
TEST_F(TownDrivesTest, TheCameraKeepsOutOfEveryHousesRoofAsOfItsWalls) {
    const struct {
        Vector3 walls;
        float roof; ///< How high the roof stands over the walls' middle.
    } houses[] = {{{12, 3.4f, 9}, 2}, {{8, 5.6f, 10}, 3}};
    LookFrom({45, 120, -60}, {45, 32, 20});
    int looked = 0;
    for (const auto& record : WorldDetailStreamer::Instance()->GetColliderProxyPool().GetRecords()) {
        for (const auto& house : houses) {
            if ((record->size - house.walls).Magnitude() > 0.01f) {
                continue;
            }
            ++looked;
            const Vector3 middle = record->position + record->rotation * record->center;
            const float eaves = middle.y + house.walls.y / 2;
            // Down onto the middle of the house, and across it along its width, just over the walls' top.
            const std::optional<float> down =
                CameraObstacles::FirstEntry({middle.x, eaves + 20, middle.z}, {middle.x, eaves, middle.z});
            ASSERT_TRUE(down) << "no roof over the house at " << middle.x << ", " << middle.z;
            EXPECT_NEAR(eaves + 20 - *down, eaves + house.roof, 0.05f) << middle.x << ", " << middle.z;
            const Vector3 side = record->rotation * Vector3(house.walls.x, 0, 0);
            EXPECT_TRUE(CameraObstacles::FirstEntry(middle + Vector3(0, house.walls.y / 2 + 0.2f, 0) - side,
                                                    middle + Vector3(0, house.walls.y / 2 + 0.2f, 0) + side))
                << "a line across the house at " << middle.x << ", " << middle.z << " just over its walls";
        }
    }
    EXPECT_GT(looked, 20) << "the houses round the yard have come in";
}

// Machines drive under the filling station's canopy, which has no box of walls, but the camera keeps out of its roof
// as of a house's while the company owns the station: without it the camera rose through the roof behind a truck at
// the pumps and looked down on the roof with the truck out of sight.
TEST_F(TownDrivesTest, TheCameraKeepsOutOfTheFillingStationsCanopyWhileTheCompanyOwnsIt) {
    constexpr int kSite = 1;
    constexpr Vector2 kPumps(370, -35);
    WorldDetailStreamer::Instance()->SetGasStationContent(kSite, true);
    LookFrom({kPumps.x - 40, 40, kPumps.y}, {kPumps.x, 0, kPumps.y});
    std::optional<float> ground;
    for (const auto& record : WorldDetailStreamer::Instance()->GetColliderProxyPool().GetRecords()) {
        // The pumps stand under the canopy's middle, on its ground.
        const Vector2 at(record->position.x, record->position.z);
        if (record->owner.starts_with(WorldDetailStreamer::kGasStationOwner) && (at - kPumps).Magnitude() < 4) {
            ground = record->position.y;
        }
    }
    ASSERT_TRUE(ground) << "the station's pumps stand";
    const Vector3 over(kPumps.x, *ground + 30, kPumps.y);
    const Vector3 under(kPumps.x, *ground - 10, kPumps.y);
    const std::optional<float> down = CameraObstacles::FirstEntry(over, under);
    ASSERT_TRUE(down) << "no canopy over the pumps";
    EXPECT_NEAR(30 - *down, 5.4f, 0.05f) << "the canopy's top";
    // Its 12 m run across the drive over both pumps; along the drive it is 8 m deep.
    EXPECT_TRUE(CameraObstacles::FirstEntry(over + Vector3(0, 0, 5.8f), under + Vector3(0, 0, 5.8f)));
    EXPECT_FALSE(CameraObstacles::FirstEntry(over + Vector3(5, 0, 0), under + Vector3(5, 0, 0)));
    // From a truck's cab under the roof beside the pumps back and up to where the camera would stand behind it.
    const Vector3 cab(kPumps.x - 2.5f, *ground + 3, kPumps.y + 2);
    const Vector3 eye(kPumps.x - 2.5f, *ground + 8.5f, kPumps.y - 10);
    const std::optional<float> back = CameraObstacles::FirstEntry(cab, eye);
    ASSERT_TRUE(back) << "the camera behind the truck went up through the canopy";
    EXPECT_LT(*back, (eye - cab).Magnitude() * 0.5f);
    // Sold, the station takes its canopy with it.
    WorldDetailStreamer::Instance()->SetGasStationContent(kSite, false);
    EXPECT_FALSE(CameraObstacles::FirstEntry(over, under));
    EXPECT_FALSE(CameraObstacles::FirstEntry(cab, eye));
}

/// A point of the town as the game scene or a baked prefab writes it.
Vector3 PointOf(const ContentNode& node) {
    const std::span<const ContentNode> xyz = node.Items();
    return {xyz[0].As<float>(), xyz[1].As<float>(), xyz[2].As<float>()};
}

/// Whether the line between the two points passes through the box, by its slabs in the box's own frame.
bool Crosses(const ColliderProxyRecord& record, Vector3 from, Vector3 to) {
    const Vector3 middle = record.position + record.rotation * Vector3::Scale(record.center, record.scale);
    const Quaternion back = Quaternion::Inverse(record.rotation);
    const Vector3 a = back * (from - middle);
    const Vector3 d = back * (to - from);
    const Vector3 half = Vector3::Scale(record.size, record.scale) * 0.5f;
    float enter = 0;
    float leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-6f) {
            if (std::abs(a[axis]) > half[axis]) {
                return false;
            }
            continue;
        }
        const float t0 = (-half[axis] - a[axis]) / d[axis];
        const float t1 = (half[axis] - a[axis]) / d[axis];
        enter = std::max(enter, std::min(t0, t1));
        leave = std::min(leave, std::max(t0, t1));
    }
    return enter <= leave;
}

// A townsperson leaves the world at a pavement's exit. A driver waiting at the lights must not see that happen: from
// each stop line, the line from the driver's eye to the walker's head at every exit in view passes through a
// building's walls. In view is what lies within 60 m, where the camera behind the machine looks round it, and what
// lies ahead within 60 degrees of the lane's way, up to the 200 m at which the game lets a walker in view go anyway.
TEST_F(TownDrivesTest, NoDriverAtTheLightsSeesATownspersonLeaveTheWorld) {
    constexpr float kSeenAround = 60;
    constexpr float kSeenAhead = 200;
    const float aheadCosine = std::cos(60 * Mathf::kDeg2Rad);
    constexpr float kBuildingHeight = 3; ///< Lower boxes are fences, bins and posts, which a walker shows over.
    struct StopLine {
        Vector3 eye;
        Vector3 forward;
        std::string name;
    };
    std::vector<StopLine> stopLines;
    const ContentNode* traffic =
        engine::ResourceStore::Get().FindDocument(std::string("world/town_traffic") + engine::kPrefabSuffix);
    ASSERT_NE(traffic, nullptr);
    for (const ContentNode& group : (*traffic)["children"].Items()) {
        if (group.Get<std::string>("name", "") != "Lights") {
            continue;
        }
        for (const ContentNode& light : group["children"].Items()) {
            // A light's trigger lies across its lane at the stop line, facing the way the lane runs; a truck's driver
            // sits 2 m short of it, 2.5 m up.
            const Vector3 forward = Quaternion::Euler(0, PointOf(light["rotation"]).y, 0) * Vector3(0, 0, 1);
            stopLines.push_back({PointOf(light["position"]) - forward * 2 + Vector3(0, 2.5f, 0), forward,
                                 light.Get<std::string>("name", "")});
        }
    }
    ASSERT_GE(stopLines.size(), 8U);
    std::vector<Vector3> exits;
    const ContentNode* scene = engine::ResourceStore::Get().FindDocument("scenes/game.scene.yaml");
    ASSERT_NE(scene, nullptr);
    for (const ContentNode& object : (*scene)["objects"].Items()) {
        if (object.Get<std::string>("name", "") != "Pedestrians") {
            continue;
        }
        for (const ContentNode& pavement : object["children"].Items()) {
            for (const ContentNode& waypoint : pavement["WalkArea"]["waypoints"].Items()) {
                if (waypoint.Get<bool>("exit", false)) {
                    exits.push_back(PointOf(waypoint["position"]) + Vector3(0, 1.7f, 0));
                }
            }
        }
    }
    ASSERT_GE(exits.size(), 4U);
    for (const Vector3& exit : exits) {
        LookFrom({exit.x, 95, exit.z - 30}, {exit.x, 32, exit.z});
        const auto& records = WorldDetailStreamer::Instance()->GetColliderProxyPool().GetRecords();
        ASSERT_TRUE(std::any_of(records.begin(), records.end(),
                                [&](const auto& record) {
                                    return record->size.y * record->scale.y >= kBuildingHeight &&
                                           Vector3::Distance(record->position, exit) < 60;
                                }))
            << "the town round the exit at " << exit.x << ", " << exit.z << " has come in";
        for (const StopLine& stop : stopLines) {
            const Vector3 toExit = Vector3::Scale(exit - stop.eye, Vector3(1, 0, 1));
            const bool inView =
                toExit.Magnitude() <= kSeenAround ||
                (toExit.Magnitude() <= kSeenAhead && Vector3::Dot(toExit.Normalized(), stop.forward) >= aheadCosine);
            if (!inView) {
                continue;
            }
            bool hidden = false;
            for (const auto& record : records) {
                hidden |= record->size.y * record->scale.y >= kBuildingHeight && Crosses(*record, stop.eye, exit);
            }
            EXPECT_TRUE(hidden) << "the exit at " << exit.x << ", " << exit.z << " in sight of the driver at "
                                << stop.name << " (" << stop.eye.x << ", " << stop.eye.z << ")";
        }
    }
}

class TownEdgeTest : public EngineTest {};

TEST_F(TownEdgeTest, AFenceRunsRoundTheTownJustOutsideTheWallThatStopsAMachine) {
    // How far inside the edge the inner face of each wall at the edge stands.
    const Ref<GameObject> land = Instantiate(Resources::LoadPrefab("world/town_land"));
    float wallInset = kTownEdge;
    for (const char* name : {"Edge West", "Edge East", "Edge South", "Edge North"}) {
        const Ref<Transform> wall = land->GetTransform().Find(name);
        ASSERT_TRUE(wall) << name;
        const Ref<BoxCollider> box = wall->GetGameObject().GetComponent<BoxCollider>();
        ASSERT_TRUE(box) << name;
        const Vector3 middle = wall->Position() + box->Center();
        const bool acrossX = box->Size().x < box->Size().z;
        const float reach = acrossX ? std::abs(middle.x) - box->Size().x / 2 : std::abs(middle.z) - box->Size().z / 2;
        wallInset = std::min(wallInset, kTownEdge - reach);
    }
    // Where the fence stands: the posts and rails of the edge cells' scenery, seen every 5 m along each side but
    // where a road runs out.
    int looked = 0;
    for (int side = 0; side < 4; ++side) {
        for (float along = -kTownEdge + 5; along < kTownEdge - 5; along += 5) {
            const Vector2 outward = side == 0   ? Vector2(-1, 0)
                                    : side == 1 ? Vector2(1, 0)
                                    : side == 2 ? Vector2(0, -1)
                                                : Vector2(0, 1);
            const Vector2 edge = outward * kTownEdge + Vector2(std::abs(outward.y), std::abs(outward.x)) * along;
            if (std::any_of(std::begin(kRoadEnds), std::end(kRoadEnds),
                            [&](Vector2 end) { return (end - edge).Magnitude() < 10; })) {
                continue;
            }
            const Vector2 inside = edge - outward * 3;
            const IntPoint cell{static_cast<int>(std::floor(inside.x / 150)),
                                static_cast<int>(std::floor(inside.y / 150))};
            const std::optional<MeshData> mesh =
                MeshDocumentLoader::Load(fmt::format("world/meshes/town_{}_{}_buildings.mesh", cell.x, cell.y));
            ASSERT_TRUE(mesh) << cell.x << ", " << cell.y;
            float nearest = kTownEdge;
            for (const Vector3& vertex : mesh->vertices) {
                const Vector2 p(vertex.x, vertex.z);
                if ((p - edge).Magnitude() < 3) {
                    nearest = std::min(nearest, Vector2::Dot(edge - p, outward));
                }
            }
            ++looked;
            EXPECT_LT(nearest, wallInset) << "no fence at " << edge.x << ", " << edge.y
                                          << " between the town and the wall " << wallInset << " m inside the edge";
            EXPECT_GT(nearest, 0.5f) << "the fence at " << edge.x << ", " << edge.y << " stands on the wall's edge";
        }
    }
    EXPECT_GT(looked, 600);
}

/// The houses' windows are numbered afresh from one house to the next, so that at nightfall the town's rooms light
/// up here and there rather than the same window of every house at once; each number is one that the window light
/// code can count (2 to 11, and 29 for all night), or 13, which it never does.
TEST_F(TownEdgeTest, TheHousesWindowsLightUpByNumbersThatDifferFromHouseToHouse) {
    std::set<int> numbers;
    for (int x = -3; x <= 2; ++x) {
        for (int z = -3; z <= 2; ++z) {
            const std::optional<MeshData> mesh =
                MeshDocumentLoader::Load(fmt::format("world/meshes/town_{}_{}_buildings.mesh", x, z));
            for (const Vector2& surface : mesh ? mesh->uv2 : std::vector<Vector2>{}) {
                if (surface.x < 0) {
                    numbers.insert(static_cast<int>(-surface.x));
                }
            }
        }
    }
    EXPECT_EQ(numbers, (std::set<int>{2, 3, 5, 7, 11, 13, 29}));
}

} // namespace
} // namespace sitework::test
