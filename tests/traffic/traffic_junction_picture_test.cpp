#include "data/config/game_flags.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/shader.h"
#include "engine_api/resources/resources.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/jobs/worker_thread_pool.h"
#include "foundation/physics/physics_layer.h"
#include "support/engine_test.h"
#include "support/outdoor_scene.h"
#include "traffic/junctions/junction_arm.h"
#include "traffic/manager/traffic_manager.h"
#include "traffic/network/waypoint_node.h"
#include "traffic/signals/traffic_light.h"
#include "traffic/vehicles/traffic_vehicle.h"
#include "world/environment/environment_controller.h"
#include "world/halos/light_halo_renderer.h"
#include "world/streaming/asset_streamer.h"
#include "world/streaming/grid_streaming_manager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sitework::test {
namespace {

/// The crossing of the main street and the high street, seen from above its south-east corner as the town draws it,
/// with its lights and the cars that wait at them, by day and by night. The pictures are kept beside the baked
/// content (`pictures/traffic_junction_day.png`, `..._night.png`).
class TrafficJunctionPictureTest : public EngineTest {
protected:
    TrafficJunctionPictureTest() {
        camera = &GameObject::Create("Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        camera->GetTransform().SetPosition({8, 48, -18});
        camera->GetTransform().LookAt({-20, 32, 20});
        GameObject::Create("Jobs").AddComponent<WorkerThreadPool>();
        Instantiate(Resources::LoadPrefab("world/town"));
        Instantiate(Resources::LoadPrefab("world/pools"));
        Instantiate(Resources::LoadPrefab("world/halos/light_halos"));
        environment = Instantiate(Resources::LoadPrefab("world/environment"))->GetComponent<EnvironmentController>();
        // The scene starts the screen covered until the game's load uncovers it.
        environment->StartCoroutine(environment->Grading().FadeIn(0));
        GameObject& object = GameObject::Create("Traffic");
        traffic = &object.AddComponent<TrafficManager>();
        for (const char* name : {"hatchback", "saloon", "estate", "pickup", "panel_van", "box_van"}) {
            traffic->vehiclePrefabs.push_back(
                Resources::LoadPrefab(std::string("traffic/") + name)->GetComponent<TrafficVehicle>());
        }
        traffic->spawnWeights.assign(TrafficManager::kAreaCount, std::vector<float>(6, 1));
        traffic->trafficLayerMask = LayerMask::Of(PhysicsLayer::kTrafficLayer);
        traffic->signalLayerMask = LayerMask::Of(2);
        scenery = Instantiate(Resources::LoadPrefab("world/town_traffic"));
        RunFrames(3);
        const Ref<AssetStreamer> streamer = AssetStreamer::Instance();
        streamer->StartCoroutine(streamer->PrepareAll());
        const Ref<GridStreamingManager> grid = GridStreamingManager::Instance();
        grid->gridFocus = &camera->GetTransform();
        grid->StartStreaming();
        Stream();
        GameFlags::SetInGame(true);
        traffic->maxVehicles = 30;
        EventChannelRegistry::SiteAreaChanged.Raise({}, SiteAreaChangedArgs(4, true, 0, 0));
        traffic->Restart();
        SpawnAround({-20, 32, 20});
    }

    /// Until the land and the town round the camera have come in.
    void Stream() {
        const Ref<AssetStreamer> streamer = AssetStreamer::Instance();
        for (int frame = 0; frame < 600 && !(streamer->IsIdle() && frame > 60); ++frame) {
            RunFrames(1);
        }
    }

    /// Cars on every lane within 80 m of a crossing, which drive up to it.
    void SpawnAround(const Vector3& crossing) {
        for (WaypointNode& node : WaypointNode::GetAllNodes()) {
            const Vector3 offset = node.position - crossing;
            if (!node.IsConnector() && offset.XZ().Magnitude() > 15 && offset.XZ().Magnitude() < 80) {
                traffic->SpawnAt(node, node.sourceValue);
            }
        }
    }
    /// Frames as the game draws them: the lamps' halos follow the camera in each.
    void RunDrawn(double seconds) {
        for (long frame = 0; frame < std::lround(seconds * 30); ++frame) {
            RunFrames(1);
            if (const Ref<LightHaloRenderer> halos = LightHaloRenderer::Instance()) {
                halos->Render();
            }
        }
    }

    ~TrafficJunctionPictureTest() override { GameFlags::SetInGame(false); }

    Ref<GameObject> camera;
    Ref<GameObject> scenery;
    Ref<EnvironmentController> environment;
    Ref<TrafficManager> traffic;
};

TEST_F(TrafficJunctionPictureTest, TheCrossingByDayAndByNight) {
    environment->SetTimeOfDay(0.45f);
    RunDrawn(12);
    ASSERT_GT(traffic->AliveCount(), 6);
    const auto day = CapturePicture("traffic_junction_day");
    // Before the head of the eastbound lane's light, west of the crossing, its lit lens beside the dark two.
    camera->GetTransform().SetPosition({-31, 35.4f, 15.2f});
    camera->GetTransform().LookAt({-25.3f, 35.1f, 13.9f});
    RunDrawn(1.0 / 30);
    CapturePicture("traffic_junction_day_head");
    // The cars flat, as the developer's shading switch shows them: their paint and shapes without the light.
    const auto paint = Resources::Load<Material>("traffic/car_paint");
    paint->SetShader(Resources::Load<Shader>("shaders/unlit"));
    camera->GetTransform().SetPosition({8, 48, -18});
    camera->GetTransform().LookAt({-20, 32, 20});
    RunDrawn(1.0 / 30);
    CapturePicture("traffic_junction_day_flat");
    paint->SetShader(Resources::Load<Shader>("shaders/lit"));
    environment->SetTimeOfDay(0.95f);
    RunDrawn(6);
    EXPECT_EQ(environment->GetDayPhase(), DayPhase::Night);
    for (const Ref<TrafficVehicle>& vehicle : traffic->GetVehicles()) {
        EXPECT_TRUE((vehicle->LampFlags() & kHeadLamps) != 0) << "a car drives without its lamps by night";
    }
    const auto night = CapturePicture("traffic_junction_night");
    // Over the main street, east of the crossing, facing its lights.
    camera->GetTransform().SetPosition({12, 36.5f, 19});
    camera->GetTransform().LookAt({-20, 33.5f, 20});
    RunDrawn(2); // the halos fade in from behind the houses
    CapturePicture("traffic_junction_night_close");
    camera->GetTransform().SetPosition({-31, 35.4f, 15.2f});
    camera->GetTransform().LookAt({-25.3f, 35.1f, 13.9f});
    RunDrawn(2);
    CapturePicture("traffic_junction_night_head");
    EXPECT_TRUE(TakeErrors().empty());
}

/// The main street's crossing with the west ring, which has no lights: the ring's traffic gives way to the street's.
TEST_F(TrafficJunctionPictureTest, TheCrossingWithoutLightsByDayAndByNight) {
    traffic->junctionRoot = &scenery->GetTransform().Find("Junctions")->GetGameObject();
    traffic->SetupJunctions();
    ASSERT_EQ(traffic->junctionArms.size(), 4u);
    const Vector3 crossing(-300, 35.4f, 20);
    camera->GetTransform().SetPosition(crossing + Vector3(26, 15, -36));
    camera->GetTransform().LookAt(crossing);
    Stream();
    SpawnAround(crossing);
    environment->SetTimeOfDay(0.45f);
    // Over a while some car waits its turn, held by an approach.
    bool held = false;
    for (int frame = 0; frame < 360; ++frame) {
        RunDrawn(1.0 / 30);
        for (const Ref<JunctionArm>& arm : traffic->junctionArms) {
            held = held || arm->yielding;
        }
    }
    EXPECT_TRUE(held);
    CapturePicture("traffic_junction_unsignalled_day");
    // By night, a fresh wave of cars comes up to it with their lamps on.
    traffic->DespawnAll(true);
    environment->SetTimeOfDay(0.95f);
    RunFrames(1);
    SpawnAround(crossing);
    RunDrawn(6);
    CapturePicture("traffic_junction_unsignalled_night");
    EXPECT_TRUE(TakeErrors().empty());
}

} // namespace
} // namespace sitework::test
