#include "camera_input/camera/attached_camera_view.h"
#include "camera_input/camera/camera_collision.h"
#include "camera_input/camera/camera_obstacles.h"
#include "camera_input/camera/chase_camera_view.h"
#include "camera_input/camera/far_orbit_camera_view.h"
#include "camera_input/camera/game_camera_controller.h"
#include "camera_input/camera/heading_camera_view.h"
#include "camera_input/camera/i_showroom_rig.h"
#include "camera_input/camera/orbit_camera_view.h"
#include "camera_input/gestures/standard_input_source.h"
#include "camera_input/input/game_player_input.h"
#include "data/config/game_flags.h"
#include "data/config/game_options.h"
#include "data/config/game_settings.h"
#include "engine/input/input_event.h"
#include "engine/rendering/frame_capture.h"
#include "engine/system/build_info.h"
#include "engine_api/input/key_code.h"
#include "engine_api/math/mathf.h"
#include "engine_api/math/ray.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/physics.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/render_settings.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/screen.h"
#include "foundation/physics/physics_layer.h"
#include "machines/core/machine.h"
#include "machines/joints/jointed_machine_part.h"
#include "machines/parts/fill_container.h"
#include "machines/tools/digging_tool.h"
#include "support/company_test.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cmath>
#include <span>

namespace sitework {
namespace {

constexpr std::string_view kGround = R"(
name: Ground
children:
  - name: Floor
    scale: [200, 1, 200]
    position: [0, -0.5, 0]
    BoxCollider: {size: [1, 1, 1]}
    MeshFilter: {mesh: models/props/ground_tile}
    MeshRenderer: {material: materials/lit}
  - name: Sun
    rotation: [50, -30, 0]
    Light: {intensity: 1.1}
)";

/// The game camera over the truck on open ground, with the player's screen gestures.
class GameCameraControllerTest : public test::CompanyTest {
protected:
    GameCameraControllerTest() {
        Spawn(kGround);
        StandardInputSource::SetPointerTest([](Vector2) { return true; });
        test::CreateGamePlayerInput();
        controller = Instantiate(Resources::LoadPrefab("camera/game_camera"))->GetComponent<GameCameraController>();

        truck = Instantiate(Resources::LoadPrefab("machines/flatbed_truck"))->GetComponent<Machine>();
        // The views ride on the body, which the machine moves when it teleports.
        body = truck->GetTransform().Find("Body");
        // The truck's own views, as the content gives them: 12 to 30 m, pitch 12 to 20 degrees. The chase view is
        // its default; these tests hand that to the orbit view, and the last ones give it back.
        orbit = body->Find("Orbit View")->GetComponent<OrbitCameraView>();
        chase = body->Find("Chase View")->GetComponent<ChaseCameraView>();
        EXPECT_EQ(orbit->stateMask, Machine::kDriving);
        EXPECT_EQ(chase->stateMask, Machine::kDriving);
        EXPECT_FALSE(orbit->isDefault);
        EXPECT_TRUE(chase->isDefault);
        orbit->isDefault = true;
        chase->isDefault = false;
        heading = &AddView<HeadingCameraView>("Heading View", 1);
        heading->referenceTransform = &truck->GetTransform();
        far = &AddView<FarOrbitCameraView>("Far View", 2);
        far->referenceTransform = &truck->GetTransform();
        // The driver's seat, as the content gives it, listed between the orbit and the chase view.
        cab = body->Find("Cab View")->GetComponent<AttachedCameraView>();
        EXPECT_EQ(cab->stateMask, Machine::kDriving);
        RunFrames();
        GameFlags::SetInGame(true);
        truck->Setup(nullptr);
        truck->Activate();
        RunFrames(3);
    }

    ~GameCameraControllerTest() override {
        GameFlags::SetInGame(false);
        CameraObstacles::Clear();
    }

    template <class View>
    View& AddView(std::string name, int id) {
        View& view = GameObject::Create(std::move(name), body).AddComponent<View>();
        view.stateMask = Machine::kDriving;
        view.viewId = id;
        view.minDistance = 10;
        view.maxDistance = 40;
        return view;
    }

    std::vector<Ref<MachineCameraView>> Marked() {
        std::vector<Ref<MachineCameraView>> marked;
        for (const auto& view : GameCameraController::GetViewsForState(0)) {
            if (view->IsCurrent()) {
                marked.push_back(view);
            }
        }
        return marked;
    }

    Transform& Pivot() { return *controller->GetPivot(); }
    Vector3 CameraPosition() { return GameCameraController::GetCamera()->GetTransform().Position(); }

    /// The game's masks, which see past the machine in play, its arm and the cargo.
    void UseTheGamesMasks() {
        controller->collision->obstructionMask = controller->collision->overlapMask =
            LayerMask::DefaultRaycast().Without(2, PhysicsLayer::Cargo, PhysicsLayer::ActiveArm,
                                                PhysicsLayer::ActiveMachine);
    }

    /// One finger down, moving a step a frame, then lifted.
    void Drag(Vector2 from, Vector2 to, int steps = 6) {
        engine::QueueInput(engine::TouchEvent{1, TouchPhase::Began, from});
        RunFrames();
        for (int i = 1; i <= steps; ++i) {
            engine::QueueInput(engine::TouchEvent{1, TouchPhase::Moved, from + (to - from) * (float(i) / steps)});
            RunFrames();
        }
        engine::QueueInput(engine::TouchEvent{1, TouchPhase::Ended, to});
        RunFrames();
    }

    void Hold(KeyCode key, int frames) {
        engine::QueueInput(engine::KeyEvent{key, true});
        RunFrames(frames);
        engine::QueueInput(engine::KeyEvent{key, false});
        RunFrames(1);
    }

    /// The tracked excavator beside the truck, taken over from it and put to work; the camera is on its work view
    /// two frames later, as the fleet's notice of the new state puts it there in the game.
    Ref<Machine> PutExcavatorToWork(const char* prefab = "machines/tracked_excavator") {
        GameObject& spawned = *Instantiate(Resources::LoadPrefab(prefab));
        spawned.GetTransform().SetPosition({15, 0.5f, 0});
        const Ref<Machine> excavator = spawned.GetComponent<Machine>();
        excavator->Setup(nullptr);
        truck->Deactivate();
        excavator->Activate();
        RunSeconds(1);
        EXPECT_TRUE(excavator->SetState(Machine::kWorking));
        GameCameraController::ChooseView(true, 0);
        RunFrames(2);
        return excavator;
    }

    Ref<GameCameraController> controller;
    Ref<Machine> truck;
    Ref<Transform> body;
    Ref<OrbitCameraView> orbit;
    Ref<ChaseCameraView> chase;
    Ref<HeadingCameraView> heading;
    Ref<FarOrbitCameraView> far;
    Ref<AttachedCameraView> cab;
};

TEST_F(GameCameraControllerTest, TakingControlStartsBehindTheMachineAtTheViewsNearestDistance) {
    ASSERT_EQ(truck->GetState(), Machine::kDriving);
    EXPECT_EQ(controller->GetTarget(), orbit);
    EXPECT_TRUE(orbit->IsCurrent());
    EXPECT_FLOAT_EQ(controller->GetDistance(), 12);
    EXPECT_FLOAT_EQ(controller->GetPitch(), 12 + 8 * 12.0f / 30);
    // Behind the truck (it faces +z), above the ground, looking at it.
    const Vector3 camera = CameraPosition();
    EXPECT_LT(camera.z, -8);
    EXPECT_GT(camera.y, 2);
    const Vector3 toTruck = (orbit->GetTransform().Position() - camera).Normalized();
    EXPECT_GT(Vector3::Dot(GameCameraController::GetCamera()->GetTransform().Forward(), toTruck), 0.99f);
    EXPECT_EQ(GameCameraController::GetCameraPosition(), camera);
}

TEST_F(GameCameraControllerTest, DragsTurnTheOrbitAndPinchesAndTheWheelZoom) {
    const float startYaw = controller->GetYawTarget();
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    Drag({w * 0.3f, h * 0.5f}, {w * 0.6f, h * 0.5f});
    RunFrames(2);
    const float turned = Mathf::DeltaAngle(startYaw, controller->GetYawTarget());
    EXPECT_GT(turned, 20) << "a sideways drag turns the camera round the machine";
    RunSeconds(8); // the orbit eases round slowly
    EXPECT_NEAR(Mathf::DeltaAngle(controller->GetYaw(), controller->GetYawTarget()), 0, 2);

    // An upward drag lowers the camera; the pitch never goes under the view's curve or over the top.
    const float startPitch = controller->GetPitchTarget();
    Drag({w * 0.5f, h * 0.3f}, {w * 0.5f, h * 0.9f});
    RunFrames(2);
    EXPECT_LE(controller->GetPitchTarget(), startPitch);
    EXPECT_GE(controller->GetPitchTarget(), orbit->pitchCurve.Evaluate(controller->GetDistance()) - 1e-3f);
    Drag({w * 0.5f, h * 0.9f}, {w * 0.5f, h * 0.1f});
    RunFrames(2);
    EXPECT_LE(controller->GetPitchTarget(), controller->maxPitch);

    // Two fingers spreading zoom in; the wheel away zooms out, up to the farthest distance.
    engine::QueueInput(engine::TouchEvent{1, TouchPhase::Began, {w * 0.45f, h * 0.5f}});
    engine::QueueInput(engine::TouchEvent{2, TouchPhase::Began, {w * 0.55f, h * 0.5f}});
    RunFrames();
    for (int i = 1; i <= 5; ++i) {
        engine::QueueInput(engine::TouchEvent{1, TouchPhase::Moved, {w * (0.45f - 0.03f * i), h * 0.5f}});
        engine::QueueInput(engine::TouchEvent{2, TouchPhase::Moved, {w * (0.55f + 0.03f * i), h * 0.5f}});
        RunFrames();
    }
    engine::QueueInput(engine::TouchEvent{1, TouchPhase::Ended, {w * 0.3f, h * 0.5f}});
    engine::QueueInput(engine::TouchEvent{2, TouchPhase::Ended, {w * 0.7f, h * 0.5f}});
    RunFrames();
    EXPECT_FLOAT_EQ(controller->GetDistanceTarget(), 12) << "already at the nearest: a spread cannot go closer";

    for (int i = 0; i < 40; ++i) {
        engine::QueueInput(engine::MouseMoveEvent{{w * 0.5f, h * 0.5f}});
        engine::QueueInput(engine::WheelEvent{{0, -1}});
        RunFrames();
    }
    EXPECT_GT(controller->GetDistanceTarget(), 12);
    EXPECT_LE(controller->GetDistanceTarget(), 30);
    const float zoomedOut = controller->GetDistanceTarget();
    for (int i = 0; i < 3; ++i) {
        engine::QueueInput(engine::WheelEvent{{0, 1}});
        RunFrames();
    }
    EXPECT_LT(controller->GetDistanceTarget(), zoomedOut);
}

TEST_F(GameCameraControllerTest, FollowsAMovingMachineWithoutJitter) {
    RunSeconds(2);
    // The truck glides forward at 10 m/s; the camera's distance to the view it orbits stays steady frame to frame.
    float lastGap = -1;
    float worstChange = 0;
    for (int frame = 0; frame < 90; ++frame) {
        truck->GetTransform().SetPosition(truck->GetTransform().Position() + Vector3(0, 0, 10.0f / 30));
        RunFrames();
        const float gap = (CameraPosition() - orbit->GetTransform().Position()).Magnitude();
        if (lastGap >= 0) {
            worstChange = std::max(worstChange, std::abs(gap - lastGap));
        }
        lastGap = gap;
    }
    EXPECT_LT(worstChange, 0.05f);
    EXPECT_NEAR(lastGap, 12, 1.0f);
}

TEST_F(GameCameraControllerTest, ATeleportedMachineHasTheCameraWithItAtOnce) {
    controller->StartCoroutine(
        GameCameraController::TeleportMachineRoutine(0, Machine::kMove, {100, 0, 100}, Quaternion::Identity()));
    ASSERT_NEAR(body->Position().x, 100, 1);
    EXPECT_LT((CameraPosition() - orbit->GetTransform().Position()).Magnitude(), 13);
    RunFrames();
    EXPECT_LT((CameraPosition() - orbit->GetTransform().Position()).Magnitude(), 13);
}

TEST_F(GameCameraControllerTest, AWallBetweenMachineAndCameraPullsTheCameraIn) {
    RunSeconds(1);
    const float free = (CameraPosition() - orbit->GetTransform().Position()).Magnitude();
    GameObject& wall = GameObject::Create("Wall");
    wall.GetTransform().SetPosition({0, 3, -6});
    wall.AddComponent<BoxCollider>().SetSize({20, 8, 0.5f});
    RunSeconds(1);
    ASSERT_TRUE(controller->collision);
    const Vector3 camera = CameraPosition();
    EXPECT_GT(camera.z, -5.75f) << "the camera stays on the machine's side of the wall";
    EXPECT_LT((camera - orbit->GetTransform().Position()).Magnitude(), free);

    Destroy(&wall);
    RunSeconds(2);
    EXPECT_NEAR((CameraPosition() - orbit->GetTransform().Position()).Magnitude(), free, 0.2f);
}

// The casts see past the machine in play, so a machine parked against it, or a wall, pulled the camera in up to
// itself, which stood inside the machine's own body: the screen showed the inside of the dozer, or the forklift
// filled it. The camera comes no nearer than just out of the machine's bounds, and over what hugs the machine the
// ground lift sets it on top, looking down at the machine; what stands farther off still pulls it in.
TEST_F(GameCameraControllerTest, AnObstructionAgainstTheMachineLeavesTheCameraOutOfItsBoundsLookingAtIt) {
    UseTheGamesMasks();
    const Transform& bounds = truck->boundsCollider->GetTransform();
    const Vector3 half = truck->boundsCollider->Size() * 0.5f;
    const auto outOfBounds = [&](const Vector3& point) {
        const Vector3 local = bounds.InverseTransformPoint(point) - truck->boundsCollider->Center();
        return std::max({std::abs(local.x) - half.x, std::abs(local.y) - half.y, std::abs(local.z) - half.z});
    };
    // The view's point on the picture, in shares of its width and height, and its depth in front of the camera.
    const auto onPicture = [&] {
        return GameCameraController::GetCamera()->WorldToViewportPoint(orbit->GetTransform().Position());
    };
    // The camera beside the truck, to its right, where a parked machine's side stands a hand's width off the truck's.
    controller->SetOrbitImmediate(controller->GetPitch(), truck->GetTransform().EulerAngles().y - 90, 12);
    RunSeconds(1);
    const float side = (bounds.TransformPoint(truck->boundsCollider->Center() - Vector3(half.x, 0, 0)) -
                        bounds.TransformPoint(truck->boundsCollider->Center()))
                           .Magnitude();
    // How far out of the truck's bounds the camera stands at least: in a gap narrower than the camera keeps off
    // either, it stands between the two, out of the parked machine, as far out of the truck as the gap leaves room.
    const struct {
        const char* name;
        float gap;
        float out;
    } cases[] = {
        {"a hand's width off its side", 0.2f, -0.05f},
        {"a stride off its side", 1.5f, 0.3f},
        {"far off, where the pull-in is the wall's", 3.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& parked = GameObject::Create("Parked");
        // A parked machine's height, standing on the ground.
        Vector3 at = orbit->GetTransform().Position() + truck->GetTransform().Right() * (side + c.gap + 1.5f);
        at.y = 1.75f;
        parked.GetTransform().SetPosition(at);
        parked.GetTransform().SetRotation(truck->GetTransform().Rotation());
        parked.AddComponent<BoxCollider>().SetSize({3, 3.5f, 8});
        RunSeconds(1);
        const float along = (CameraPosition() - orbit->GetTransform().Position()).Magnitude();
        EXPECT_LT(along, 12) << "pulled in";
        EXPECT_GT(outOfBounds(CameraPosition()), c.out) << "out of the truck";
        EXPECT_LT(Vector3::Dot(CameraPosition() - orbit->GetTransform().Position(), truck->GetTransform().Right()),
                  side + c.gap)
            << "out of the parked machine";
        const Vector3 seen = onPicture();
        EXPECT_GT(seen.z, 1) << "in front of the camera";
        EXPECT_NEAR(seen.x, 0.5f, 0.05f) << "on the picture";
        EXPECT_THAT(seen.y, testing::AllOf(testing::Gt(0.05f), testing::Lt(0.6f))) << "on the picture";
        Destroy(&parked);
        RunSeconds(1);
    }
}

// The truck pulled up beside a house, the camera turned to the house's side: kept out of the truck's bounds, the
// camera stood in the house's wall, and the lift set it on the walls' top, inside the roof.
TEST_F(GameCameraControllerTest, AHouseBesideTheMachineKeepsTheCameraOutOfItsWalls) {
    UseTheGamesMasks();
    const Transform& bounds = truck->boundsCollider->GetTransform();
    const Vector3 half = truck->boundsCollider->Size() * 0.5f;
    const Vector3 right = truck->GetTransform().Right();
    controller->SetOrbitImmediate(controller->GetPitch(), truck->GetTransform().EulerAngles().y - 90, 12);
    RunSeconds(1);
    const Vector3 view = orbit->GetTransform().Position();
    const float side =
        Vector3::Dot(bounds.TransformPoint(truck->boundsCollider->Center() + Vector3(half.x, 0, 0)) - view, right);
    const struct {
        const char* name;
        float gap;
    } cases[] = {{"touching its side", 0.05f}, {"a hand's width off its side", 0.3f}, {"half a stride off", 0.6f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A gabled house of the town: its walls on the buildings' layer, higher than the camera's line, and its
        // roof a block that only the camera keeps out of.
        const float face = side + c.gap;
        GameObject& walls = GameObject::Create("House");
        walls.SetLayer(PhysicsLayer::Building);
        Vector3 at = view + right * (face + 4);
        at.y = 2.8f;
        walls.GetTransform().SetPosition(at);
        walls.GetTransform().SetRotation(truck->GetTransform().Rotation());
        walls.AddComponent<BoxCollider>().SetSize({8, 5.6f, 10});
        CameraObstacles::SetCellBlocks({0, 0}, {{.base = {at.x, 5.6f, at.z},
                                                 .yaw = truck->GetTransform().EulerAngles().y,
                                                 .height = 3,
                                                 .bottomHalf = {4.5f, 5.3f},
                                                 .topHalf = {0, 5.3f}}});
        RunSeconds(1);
        const Vector3 camera = CameraPosition();
        EXPECT_LT((camera - view).Magnitude(), 11) << "pulled in";
        EXPECT_LT(Vector3::Dot(camera - view, right), face - 0.1f) << "on the truck's side of the wall";
        EXPECT_LT(camera.y, 5.6f) << "not on the walls' top";
        const Vector3 seen = GameCameraController::GetCamera()->WorldToViewportPoint(view);
        EXPECT_GT(seen.z, 0) << "the truck in front of the camera";
        Destroy(&walls);
        CameraObstacles::Clear();
        RunSeconds(1);
    }
}

// A parked excavator's bucket hanging beside the dozer, just off the camera's line: only a corner of the near plane
// met it, nearer the machine than the camera may come, so the camera came in as far as the bounds allowed and stood
// jammed over the hood, the bucket still in front of it. It keeps its distance past what hugs the machine, and what
// the corners meet farther out still pulls it in.
TEST_F(GameCameraControllerTest, SomethingBesideTheLineAgainstTheMachineLeavesTheCameraAtItsDistance) {
    UseTheGamesMasks();
    RunSeconds(1);
    const Vector3 view = orbit->GetTransform().Position();
    const float free = (CameraPosition() - view).Magnitude();
    // Back along the orbit from the view, as the near plane's casts go.
    const Vector3 back = -Pivot().Forward();
    const Camera& camera = *GameCameraController::GetCamera();
    const float corner = std::tan(camera.FieldOfView() * 0.5f * Mathf::kDeg2Rad) * camera.NearClipPlane();
    // A small box whose lower face lies between the line and the near plane's upper corners.
    const auto besideTheLine = [&](const char* name, float along, Vector3 size) -> GameObject& {
        GameObject& thing = GameObject::Create(name);
        thing.GetTransform().SetRotation(Pivot().Rotation());
        thing.GetTransform().SetPosition(view + back * along + Pivot().Up() * (corner * 0.5f + size.y * 0.5f));
        thing.AddComponent<BoxCollider>().SetSize(size);
        return thing;
    };
    GameObject& bucket = besideTheLine("Bucket", 1.0f, {1, 0.3f, 0.6f});
    RunSeconds(1);
    ASSERT_FALSE(Physics::Linecast(view, CameraPosition(), QueryFilter::Solid(controller->collision->obstructionMask)))
        << "the line itself is clear";
    EXPECT_NEAR((CameraPosition() - view).Magnitude(), free, 0.3f) << "at its distance, not over the truck";

    GameObject& farther = besideTheLine("Farther", 7.0f, {2, 0.3f, 0.6f});
    RunSeconds(1);
    EXPECT_LT((CameraPosition() - view).Magnitude(), 7.0f) << "pulled in short of what stands farther out";
    EXPECT_GT((CameraPosition() - view).Magnitude(), 5.0f);
    Destroy(&farther);
    Destroy(&bucket);
}

// A tree's crown, which no machine meets, stops the camera as the wall does: driven past a tree, the chase camera
// stood in its crown.
TEST_F(GameCameraControllerTest, ATreesCrownBetweenMachineAndCameraPullsTheCameraIn) {
    RunSeconds(1);
    const float free = (CameraPosition() - orbit->GetTransform().Position()).Magnitude();
    // Its crown's edge 2 m behind the truck's tail.
    CameraObstacles::SetCell({0, -1}, {{.base = {0.5f, 0, -9}, .parts = {{0, 3, 3, 3}, {3, 9, 3, 0}}}});
    RunSeconds(1);
    const Vector3 camera = CameraPosition();
    EXPECT_GT(camera.z, -6.0f) << "the camera stays on the machine's side of the crown";
    EXPECT_LT((camera - orbit->GetTransform().Position()).Magnitude(), free);

    CameraObstacles::Clear();
    RunSeconds(2);
    EXPECT_NEAR((CameraPosition() - orbit->GetTransform().Position()).Magnitude(), free, 0.2f);
}

// A house's walls reach only to its eaves; its roof stands over them. Seen across a house from a little above its
// walls, the camera stood behind the roof with the truck out of sight: only the walls stopped it.
TEST_F(GameCameraControllerTest, ARoofOverWallsThatTheLineClearsStillPullsTheCameraIn) {
    RunSeconds(1);
    const Vector3 target = orbit->GetTransform().Position();
    const Vector3 free = CameraPosition();
    const auto lineHeight = [&](float z) {
        return target.y + (free.y - target.y) * (z - target.z) / (free.z - target.z);
    };
    const float eaves = lineHeight(-5) - 1;
    GameObject& walls = GameObject::Create("Walls");
    walls.GetTransform().SetPosition({0, eaves / 2, -7});
    walls.AddComponent<BoxCollider>().SetSize({20, eaves, 4});
    RunSeconds(1);
    EXPECT_NEAR((CameraPosition() - free).Magnitude(), 0, 0.2f) << "the line clears the walls";

    // A gabled roof from the eaves, its ridge running across the line, turned a quarter round.
    CameraObstacles::SetCellBlocks(
        {0, -1}, {{.base = {0, eaves, -7}, .yaw = 90, .height = 3, .bottomHalf = {2.3f, 10}, .topHalf = {0, 10}}});
    RunSeconds(1);
    // At the line's height the roof's slope begins 0.5 m past the walls' face.
    EXPECT_GT(CameraPosition().z, -5.4f) << "the camera stays on the machine's side of the roof";

    CameraObstacles::Clear();
    RunSeconds(2);
    EXPECT_NEAR((CameraPosition() - free).Magnitude(), 0, 0.2f);
}

// The camera sees past cargo, whatever layer a part of it is on: the lid of a pallet tank, on the layer that poured
// material lands on, pulled the camera into the tank that the crane truck had set on its own bed. A heap's patch on
// that layer, which is no cargo, still pulls it in.
TEST_F(GameCameraControllerTest, CargoOnTheLineLeavesTheCameraOutThoughItsLidIsOnThePourLayer) {
    UseTheGamesMasks();
    RunSeconds(1);
    const Vector3 target = orbit->GetTransform().Position();
    const Vector3 free = CameraPosition();
    const Vector3 onLine = target + (free - target) * 0.6f;

    // Held where it is put, its lid on the line.
    GameObject& tank = *Instantiate(Resources::LoadPrefab("cargo/tank_pallet"));
    tank.AddComponent<Rigidbody>().SetKinematic(true);
    tank.GetTransform().SetPosition(onLine - Vector3(0, 1.1f, 0));
    // Its fill container puts the lid on the pour layer as the piece is set up in the game.
    tank.GetTransform().Find("Tank")->GetComponent<FillContainer>()->Setup();
    RunSeconds(1);
    ASSERT_EQ(tank.GetTransform().Find("Tank")->GetGameObject().Layer(), PhysicsLayer::PourTarget);
    ASSERT_NEAR(tank.GetTransform().Position().y, onLine.y - 1.1f, 1e-3f);
    EXPECT_NEAR((CameraPosition() - free).Magnitude(), 0, 0.2f) << "the camera sees past the tank and its lid";
    Destroy(&tank);

    GameObject& patch = GameObject::Create("Heap Patch");
    patch.SetLayer(PhysicsLayer::PourTarget);
    patch.GetTransform().SetPosition(onLine);
    patch.AddComponent<BoxCollider>().SetSize({4, 1, 1});
    RunSeconds(1);
    EXPECT_LT((CameraPosition() - target).Magnitude(), (onLine - target).Magnitude()) << "a heap still stops it";
}

/// A line and how far along it the line first enters a shape of the camera's obstacles, if it does.
struct LineCase {
    const char* name;
    Vector3 from;
    Vector3 to;
    std::optional<float> entry;
};

void ExpectEntries(std::span<const LineCase> cases) {
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<float> entry = CameraObstacles::FirstEntry(c.from, c.to);
        ASSERT_EQ(entry.has_value(), c.entry.has_value());
        if (entry) {
            EXPECT_NEAR(*entry, *c.entry, 0.01f);
        }
    }
}

TEST(CameraObstaclesTest, ALineEntersACrownWhereItsSideIsAndPassesOneItStartsIn) {
    CameraObstacles::SetCell({0, 0}, {{.base = {0, 10, 0}, .parts = {{2, 8, 2.8f, 0}}}});
    const LineCase cases[] = {
        {"across its foot", {-10, 12, 0}, {10, 12, 0}, 10 - 2.8f},
        {"halfway up, where it is half as wide", {-10, 15, 0}, {10, 15, 0}, 10 - 1.4f},
        {"below it", {-10, 11, 0}, {10, 11, 0}, std::nullopt},
        {"beside it", {-10, 12, 3}, {10, 12, 3}, std::nullopt},
        {"short of it", {-10, 12, 0}, {-3, 12, 0}, std::nullopt},
        {"out of it from inside", {0, 12, 0}, {10, 12, 0}, std::nullopt},
    };
    ExpectEntries(cases);
    // The nearest of two, and a cell's list replaced.
    CameraObstacles::SetCell({1, 0}, {{.base = {-5, 10, 0}, .parts = {{0, 9, 1, 1}}}});
    EXPECT_NEAR(CameraObstacles::FirstEntry({-10, 12, 0}, {10, 12, 0}).value_or(0), 4, 0.01f);
    // A cell that reaches far beyond the line still has its obstacle beside the line tested.
    CameraObstacles::SetCell(
        {1, 0}, {{.base = {40, 10, 40}, .parts = {{0, 30, 6, 6}}}, {.base = {-5, 10, 0}, .parts = {{0, 9, 1, 1}}}});
    EXPECT_NEAR(CameraObstacles::FirstEntry({-10, 12, 0}, {10, 12, 0}).value_or(0), 4, 0.01f);
    CameraObstacles::SetCell({1, 0}, {});
    EXPECT_EQ(CameraObstacles::Count(), 1u);
    CameraObstacles::Clear();
    EXPECT_FALSE(CameraObstacles::FirstEntry({-10, 12, 0}, {10, 12, 0}));
}

TEST(CameraObstaclesTest, ALineEntersATurnedRoofWhereItsSlopeIsAndPassesOneItStartsIn) {
    // A hipped roof 10 by 6 at its eaves (10 m up), closing to its peak 2 m higher, turned so that its long side runs
    // along z.
    CameraObstacles::SetCellBlocks(
        {0, 0}, {{.base = {0, 10, 0}, .yaw = 90, .height = 2, .bottomHalf = {5, 3}, .topHalf = {0, 0}}});
    const LineCase cases[] = {
        {"across its eaves, the short way", {-10, 10.5f, 0}, {10, 10.5f, 0}, 10 - 3 * 0.75f},
        {"along it, the long way", {0, 10.5f, -10}, {0, 10.5f, 10}, 10 - 5 * 0.75f},
        {"over its peak", {-10, 12.2f, 0}, {10, 12.2f, 0}, std::nullopt},
        {"under its eaves", {-10, 9.8f, 0}, {10, 9.8f, 0}, std::nullopt},
        {"past its end", {-10, 10.5f, 5.5f}, {10, 10.5f, 5.5f}, std::nullopt},
        {"down onto it", {1, 20, 1}, {1, 10, 1}, 20 - (10 + 2 * (1 - 1.0f / 3))},
        {"out of it from inside", {0, 11, 0}, {10, 11, 0}, std::nullopt},
    };
    ExpectEntries(cases);
    // The blocks of a cell and its crowns are replaced apart, and the nearer of a crown and a roof is met first.
    CameraObstacles::SetCell({0, 0}, {{.base = {-6, 9, 0}, .parts = {{0, 5, 1, 1}}}});
    EXPECT_NEAR(CameraObstacles::FirstEntry({-10, 10.5f, 0}, {10, 10.5f, 0}).value_or(0), 3, 0.02f);
    CameraObstacles::SetCell({0, 0}, {});
    EXPECT_NEAR(CameraObstacles::FirstEntry({-10, 10.5f, 0}, {10, 10.5f, 0}).value_or(0), 7.75f, 0.02f);
    EXPECT_EQ(CameraObstacles::Count(), 1u);
    CameraObstacles::Clear();
    EXPECT_FALSE(CameraObstacles::FirstEntry({-10, 10.5f, 0}, {10, 10.5f, 0}));
}

TEST_F(GameCameraControllerTest, TheMultiHitCastAlsoStopsAtTheWallAndCollisionOffSitsAtTheOrbitDistance) {
    GameObject& wall = GameObject::Create("Wall");
    wall.GetTransform().SetPosition({0, 3, -6});
    wall.AddComponent<BoxCollider>().SetSize({20, 8, 0.5f});
    controller->useLinecastCollision = false;
    RunSeconds(1);
    EXPECT_GT(CameraPosition().z, -5.75f);

    controller->collisionEnabled = false;
    controller->overlapTestEnabled = false;
    RunSeconds(1);
    const Vector3 lifted = CameraPosition() - Vector3(0, 0.3f, 0);
    EXPECT_NEAR((lifted - orbit->GetTransform().Position()).Magnitude(), 12, 1e-3f);
}

TEST_F(GameCameraControllerTest, PushedModesReplaceEachOtherOnlyUnderTheLock) {
    int first = 0, second = 0;
    controller->PushCameraMode([&](float) { ++first; }, false, false, true);
    EXPECT_TRUE(GameFlags::IsCameraFocusActive());
    controller->PushCameraMode([&](float) { ++second; }, false, false, false);
    EXPECT_EQ(TakeErrors().size(), 1u);
    controller->SetOverrideLock(true);
    GameCameraController::GetCamera()->SetFieldOfView(30);
    controller->PushCameraMode([&](float) { ++second; }, false, true, false);
    RunFrames(2);
    EXPECT_EQ(second, 2);
    controller->SetOverrideLock(false);
    EXPECT_FALSE(controller->IsModePushed());
    EXPECT_FALSE(GameFlags::IsCameraFocusActive());
    EXPECT_FLOAT_EQ(GameCameraController::GetCamera()->FieldOfView(), 60) << "the field of view of before the push";
    const Vector3 before = CameraPosition();
    truck->GetTransform().SetPosition({0, 0, 5});
    RunFrames(30);
    EXPECT_GT(CameraPosition().z, before.z) << "following again";
}

TEST_F(GameCameraControllerTest, ViewsAreChosenMarkedOnceAndCycledInTheirState) {
    ASSERT_EQ(GameCameraController::GetViewsForState(0).size(), 5u);
    EXPECT_EQ(Marked(), std::vector<Ref<MachineCameraView>>{orbit});

    // Picking a view moves the one mark of the state to it.
    GameCameraController::SelectView(heading);
    EXPECT_EQ(controller->GetTarget(), heading);
    EXPECT_EQ(Marked(), std::vector<Ref<MachineCameraView>>{heading});
    EXPECT_FLOAT_EQ(controller->GetYawTarget(), 90) << "the heading view starts a quarter round";

    // Without a view in use, the choice hands on from the marked view: to an id that no view has it steps to the
    // next one, and wraps after the last.
    for (const Ref<MachineCameraView>& next : std::vector<Ref<MachineCameraView>>{far, orbit, cab, chase, heading}) {
        controller->SetTarget({});
        GameCameraController::ChooseView(false, 0);
        EXPECT_EQ(controller->GetTarget(), next);
    }
    controller->SetTarget({});
    GameCameraController::ChooseView(false, cab->viewId);
    EXPECT_EQ(controller->GetTarget(), cab);
    EXPECT_EQ(Marked(), std::vector<Ref<MachineCameraView>>{cab});

    // The machine's state changing back to driving returns to the marked view.
    truck->SetState(Machine::kIdle);
    truck->SetState(Machine::kDriving);
    EXPECT_EQ(controller->GetTarget(), cab);
    // A view of no state of the machine is refused with a warning.
    GameCameraController::SelectView({});
    EXPECT_EQ(TakeWarnings().size(), 1u);
    EXPECT_EQ(controller->GetTarget(), cab);
}

TEST_F(GameCameraControllerTest, TheViewChoiceTakesTheDefaultWithAViewInUseAndHandsOnWithoutOne) {
    // The views of driving, in the truck's order: orbit (its default here), cab, chase, heading, far.
    enum class Mark { Heading, Far, None };
    struct Case {
        const char* name;
        bool reactivate;
        bool inUse;   // the camera follows a view when the choice is made
        Mark mark;    // the view of the state marked as the last one used
        bool byCabId; // the choice asks for the cab view's id, else for an id that no view has
        bool noDefault;
        Ref<MachineCameraView> expected;
        bool logsError;
    };
    const Case cases[] = {
        {"a view in use: the state's default", false, true, Mark::Heading, false, false, orbit, false},
        {"a view in use, asking for the cab: still the default", false, true, Mark::Heading, true, false, orbit, false},
        {"none in use: the view after the marked one", false, false, Mark::Heading, false, false, far, false},
        {"none in use, the last one marked: back to the first", false, false, Mark::Far, false, false, orbit, false},
        {"none in use, asking for the cab: the cab", false, false, Mark::Heading, true, false, cab, false},
        {"none in use and none marked: the default", false, false, Mark::None, false, false, orbit, false},
        {"again: the marked view", true, true, Mark::Heading, false, false, heading, false},
        {"again with none marked: the default", true, true, Mark::None, false, false, orbit, false},
        {"a view in use, no default: the first, with an error", false, true, Mark::Heading, false, true, orbit, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        orbit->isDefault = !c.noDefault;
        const Ref<MachineCameraView> marked = c.mark == Mark::Far ? Ref<MachineCameraView>(far) : heading;
        GameCameraController::SelectView(marked);
        if (c.mark == Mark::None) {
            heading->SetCurrent(false);
        }
        if (!c.inUse) {
            controller->SetTarget({});
        }
        GameCameraController::ChooseView(c.reactivate, c.byCabId ? cab->viewId : 0);
        EXPECT_EQ(controller->GetTarget(), c.expected);
        EXPECT_EQ(Marked(), std::vector<Ref<MachineCameraView>>{c.expected});
        EXPECT_EQ(TakeErrors().size(), c.logsError ? 1u : 0u);
    }
}

TEST_F(GameCameraControllerTest, TheCabsGlassIsLeftOutOnlyWhileTheCameraRidesInTheCab) {
    // Tinted to be seen from outside, it would lay its tint over the whole road from the driver's seat.
    const Ref<Renderer> glass = body->Find("Cab Glass")->GetComponent<Renderer>();
    ASSERT_TRUE(glass);
    EXPECT_EQ(cab->lookedThrough, std::vector<Ref<Renderer>>{glass});
    EXPECT_TRUE(glass->IsEnabled());
    GameCameraController::SelectView(cab);
    RunFrames();
    EXPECT_FALSE(glass->IsEnabled());
    // Every view from outside shows it again: one chosen, the cycle, the machine's state, the camera let go.
    GameCameraController::SelectView(chase);
    EXPECT_TRUE(glass->IsEnabled());
    controller->SetTarget({});
    GameCameraController::ChooseView(false, cab->viewId);
    EXPECT_FALSE(glass->IsEnabled());
    GameCameraController::ChooseView(false, 0);
    ASSERT_EQ(controller->GetTarget(), orbit);
    EXPECT_TRUE(glass->IsEnabled());
    GameCameraController::SelectView(cab);
    truck->SetState(Machine::kIdle);
    truck->SetState(Machine::kDriving);
    EXPECT_FALSE(glass->IsEnabled()) << "back to driving, the camera comes back to the cab";
    controller->SetTarget({});
    EXPECT_TRUE(glass->IsEnabled());
}

TEST_F(GameCameraControllerTest, ANewMachineWithNoMarkedViewStartsAtItsDefault) {
    // Hand the controller the views afresh, none marked and no target: the state's default takes over at once.
    orbit->SetCurrent(false);
    controller->SetTarget({});
    GameCameraController::SetCameraViews({{Machine::kDriving, {heading, orbit, far}}});
    EXPECT_EQ(controller->GetTarget(), orbit);
    EXPECT_TRUE(controller->HasMode());
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(GameCameraControllerTest, AnOrbitTakenUpAfterATeleportStartsBehindTheMachineAsItWasPutDown) {
    // A job puts the truck down facing the other way; its orbit view, taken up afresh, starts behind the cab as it
    // now stands, not as the truck first stood.
    controller->StartCoroutine(
        GameCameraController::TeleportMachineRoutine(0, Machine::kMove, {0, 0, 40}, Quaternion::Euler(0, 180, 0)));
    RunFrames();
    orbit->SetCurrent(false);
    controller->SetTarget({});
    GameCameraController::SetCameraViews({{Machine::kDriving, {orbit}}});
    ASSERT_EQ(controller->GetTarget(), orbit);
    EXPECT_NEAR(Mathf::DeltaAngle(controller->GetYawTarget(), 180), 0, 1);
    EXPECT_NEAR(Mathf::DeltaAngle(controller->GetYaw(), 180), 0, 1);
}

TEST_F(GameCameraControllerTest, EachViewStartsItsOrbitItsOwnWay) {
    // The orbit view comes back where it was left, its distance within its range.
    controller->SetDistance(45);
    GameCameraController::SelectView(far);
    EXPECT_FLOAT_EQ(controller->GetDistance(), 40) << "the far view starts at its farthest";
    EXPECT_NEAR(Mathf::DeltaAngle(controller->GetYaw(), 130), 0, 1e-3f);
    GameCameraController::SelectView(orbit);
    EXPECT_FLOAT_EQ(controller->GetDistance(), 30);

    // The ride-along view carries the rig on itself, untouched by the orbit's placement.
    GameCameraController::SelectView(cab);
    RunFrames(3);
    EXPECT_EQ(Pivot().Parent().Get(), &cab->GetTransform());
    EXPECT_EQ(Pivot().LocalPosition(), Vector3::Zero());
    EXPECT_NEAR((CameraPosition() - cab->GetTransform().Position()).Magnitude(), 0, 1e-4f);

    // The far view tilts ten times slower than it turns: a drag up moves its pitch by a tenth of the drag.
    GameCameraController::SelectView(far);
    const float pitch = controller->GetPitchTarget();
    controller->SetPitchTarget(30);
    controller->GetGestures().OnDrag({{0, -0.02f}, {0.5f, 0.5f}});
    EXPECT_NEAR(controller->GetPitchTarget(), 32, 1e-3f);
    static_cast<void>(pitch);
}

TEST_F(GameCameraControllerTest, TheExcavatorsWorkViewTurnsWithADragAsItIsMadeAndComesToRestSoonAfter) {
    const Ref<Machine> excavator = PutExcavatorToWork();
    const Ref<MachineCameraView> work =
        excavator->GetTransform().Find("Body/Work View")->GetComponent<OrbitCameraView>();
    ASSERT_EQ(controller->GetTarget(), work);
    // A drag turns the camera while it is made, and the camera comes to rest soon after it is let go.
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    const float before = controller->GetYaw();
    Drag({w * 0.4f, h * 0.5f}, {w * 0.55f, h * 0.5f}, 10);
    const float atRelease = Mathf::DeltaAngle(before, controller->GetYaw());
    RunSeconds(0.6);
    const float settled = Mathf::DeltaAngle(before, controller->GetYaw());
    RunSeconds(3);
    const float end = Mathf::DeltaAngle(before, controller->GetYaw());
    EXPECT_GT(end, 20) << "it turned";
    EXPECT_GT(atRelease, end * 0.5f) << "mostly while the finger moved";
    EXPECT_NEAR(settled, end, 1) << "and no more than a degree once it had half a second to settle";

    // A quick flick of the mouse, pressed in one frame and moved and let go before the next, turns it too.
    engine::QueueInput(engine::MouseMoveEvent{{w * 0.4f, h * 0.5f}});
    engine::QueueInput(engine::KeyEvent{KeyCode::Mouse0, true});
    RunFrames();
    engine::QueueInput(engine::MouseMoveEvent{{w * 0.5f, h * 0.5f}});
    engine::QueueInput(engine::KeyEvent{KeyCode::Mouse0, false});
    RunFrames();
    RunSeconds(1);
    EXPECT_GT(Mathf::DeltaAngle(end, Mathf::DeltaAngle(before, controller->GetYaw())), 20);
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

// Put to work, the excavator's view shows its arm off to the right of the cab: the stick and the bucket stand in the
// picture, clear of its top left, where the game's messages tell the player how to move them. Seen from straight
// behind, the arm rose as one strip up the middle of the picture, its stick and bucket behind the message. The heavy
// excavator's longer arm and higher, further view show it the same way.
TEST_F(GameCameraControllerTest, TheExcavatorsWorkViewShowsItsArmClearOfTheMessagesAtTheTopLeft) {
    for (const char* prefab : {"machines/tracked_excavator", "machines/heavy_excavator"}) {
        SCOPED_TRACE(prefab);
        const Ref<Machine> excavator = PutExcavatorToWork(prefab);
        RunSeconds(2);
        const Ref<Camera> camera = GameCameraController::GetCamera();
        for (const char* part : {"Body/House/Boom/Stick", "Body/House/Boom/Stick/Bucket"}) {
            SCOPED_TRACE(part);
            const Ref<Transform> found = excavator->GetTransform().Find(part);
            ASSERT_TRUE(found);
            const Vector3 seen = camera->WorldToViewportPoint(found->Position());
            EXPECT_GT(seen.z, 0.0f) << "in front of the camera";
            EXPECT_GT(seen.x, 0.0f);
            EXPECT_LT(seen.x, 1.0f);
            EXPECT_GT(seen.y, 0.0f);
            EXPECT_LT(seen.y, 1.0f);
            EXPECT_FALSE(seen.x < 0.65f && seen.y > 0.6f) << seen.x << ", " << seen.y << " lies under the messages";
        }
        excavator->Deactivate();
        Destroy(&excavator->GetGameObject());
        RunFrames(2);
    }
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

// Wherever the arm holds the bucket, down in the ground before the tracks or lifted high over a tipper's side, the
// work view keeps it in the picture and below the row of buttons along the top: its pin and its teeth. Looked on from
// lower down, the bucket lifted at full reach went in under the buttons or out of the top of the picture.
TEST_F(GameCameraControllerTest, TheExcavatorsWorkViewKeepsTheBucketInThePictureWhereverTheArmHoldsIt) {
    constexpr float kUnderTheButtons = 0.86f;
    for (const char* prefab : {"machines/tracked_excavator", "machines/heavy_excavator"}) {
        SCOPED_TRACE(prefab);
        const Ref<Machine> excavator = PutExcavatorToWork(prefab);
        RunSeconds(2);
        const Ref<Camera> camera = GameCameraController::GetCamera();
        const auto joint = [&](const char* path) -> JointedMachinePart& {
            return *excavator->GetTransform().Find(path)->GetComponent<JointedMachinePart>();
        };
        const Transform& bucket = *excavator->GetTransform().Find("Body/House/Boom/Stick/Bucket");
        const Ref<DiggingTool> tool = bucket.GetGameObject().GetComponent<DiggingTool>();
        ASSERT_TRUE(tool);
        ASSERT_FALSE(tool->contactPoints.empty());
        for (const float boomAt : {0.0f, 0.5f, 1.0f}) {
            for (const float stickAt : {0.0f, 0.3f, 0.6f, 1.0f}) {
                for (const float bucketAt : {0.0f, 1.0f}) {
                    SCOPED_TRACE(fmt::format("boom {}, stick {}, bucket {}", boomAt, stickAt, bucketAt));
                    joint("Body/House/Boom/Stick").SnapToPosition(false, stickAt);
                    joint("Body/House/Boom/Stick/Bucket").SnapToPosition(false, bucketAt);
                    joint("Body/House/Boom").SnapToPosition(true, boomAt);
                    RunFrames(3);
                    for (const Vector3& point :
                         {bucket.Position(), bucket.TransformPoint(tool->contactPoints.back())}) {
                        const Vector3 seen = camera->WorldToViewportPoint(point);
                        EXPECT_GT(seen.z, 0.0f);
                        EXPECT_GT(seen.x, 0.0f);
                        EXPECT_LT(seen.x, 1.0f);
                        EXPECT_GT(seen.y, 0.0f);
                        EXPECT_LT(seen.y, kUnderTheButtons);
                    }
                }
            }
        }
        excavator->Deactivate();
        Destroy(&excavator->GetGameObject());
        RunFrames(2);
    }
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

TEST_F(GameCameraControllerTest, TheChaseViewSwingsBehindOnlyAboveWalkingPace) {
    GameObject& sled = GameObject::Create("Sled");
    Rigidbody& body = sled.AddComponent<Rigidbody>();
    body.useGravity = false;
    ChaseCameraView& chase = sled.AddComponent<ChaseCameraView>();
    chase.stateMask = Machine::kDriving;
    chase.isDefault = true;
    chase.rigidbody = &body;
    chase.referenceTransform = &sled.GetTransform();
    RunFrames();
    GameCameraController::SetCameraViews({{Machine::kDriving, {&chase}}});
    ASSERT_EQ(controller->GetTarget().Get(), &chase);

    const auto yawAfter = [&](float metresPerSecond, float seconds) {
        controller->SetYaw(90);
        for (float t = 0; t < seconds; t += 1.0f / 30) {
            body.SetVelocity({0, 0, metresPerSecond});
            RunFrames();
        }
        return controller->GetYawTarget();
    };
    EXPECT_FLOAT_EQ(yawAfter(1, 1), 90) << "3.6 km/h is below the swing speed";
    EXPECT_LT(Mathf::Abs(Mathf::DeltaAngle(yawAfter(10, 2), 0)), 10) << "forward: behind the vehicle";
    EXPECT_LT(Mathf::Abs(Mathf::DeltaAngle(yawAfter(-10, 2), 180)), 10) << "reversing: in front of it";
}

TEST_F(GameCameraControllerTest, ATruckTurnedRoundByATeleportHasTheCameraSwingBehindItAsItDrivesOn) {
    // The truck's own default again: its chase view, on a truck that the player left facing +z.
    orbit->isDefault = false;
    chase->isDefault = true;
    orbit->SetCurrent(false);
    controller->SetTarget({});
    GameCameraController::SetCameraViews({{Machine::kDriving, {orbit, chase}}});
    ASSERT_EQ(controller->GetTarget(), chase);
    EXPECT_NEAR(Mathf::DeltaAngle(controller->GetYawTarget(), 0), 0, 1) << "it starts behind the truck";

    // A job hands the truck over facing the other way; the camera keeps its place, now in front of the cab, until
    // the truck drives off.
    controller->StartCoroutine(
        GameCameraController::TeleportMachineRoutine(0, Machine::kMove, {0, 0, 40}, Quaternion::Euler(0, 180, 0)));
    RunFrames();
    EXPECT_NEAR(Mathf::DeltaAngle(controller->GetYaw(), 0), 0, 1);
    const Ref<Rigidbody> rigidbody = body->GetGameObject().GetComponent<Rigidbody>();
    ASSERT_TRUE(rigidbody);
    for (int frame = 0; frame < 90; ++frame) {
        rigidbody->SetVelocity(body->Forward() * 10.0f);
        RunFrames();
    }
    EXPECT_LT(Mathf::Abs(Mathf::DeltaAngle(controller->GetYaw(), 180)), 10) << "behind the truck again";
}

TEST_F(GameCameraControllerTest, SteeringIsSmoothedPastItsDeadZone) {
    const auto settled = [&](float axis) {
        engine::QueueInput(engine::NamedAxisEvent{"Horizontal", axis});
        RunSeconds(2);
        return controller->GetSmoothedSteering();
    };
    EXPECT_NEAR(settled(0.05f), 0, 1e-6f) << "exactly the dead zone";
    EXPECT_NEAR(settled(1), 1, 1e-3f);
    EXPECT_NEAR(settled(-1), -1, 1e-3f);
}

// The player's camera-follow option leans the camera with the steering while the truck is driven, a little however
// fast the truck can go; off, it stays level.
TEST_F(GameCameraControllerTest, TheCameraFollowOptionRollsTheCameraWithTheSteering) {
    GameOptions::SetControlMode(0);
    const auto rollWhileSteering = [&](bool follows) {
        GameOptions::SetCameraFollowsMachine(follows);
        engine::QueueInput(engine::NamedAxisEvent{"Horizontal", 1});
        RunSeconds(2);
        const float roll = Mathf::DeltaAngle(0, Pivot().Rotation().EulerAngles().z);
        engine::QueueInput(engine::NamedAxisEvent{"Horizontal", 0});
        RunSeconds(2);
        return roll;
    };
    EXPECT_NEAR(rollWhileSteering(false), 0, 0.1f);
    const float leaning = rollWhileSteering(true);
    EXPECT_LT(leaning, -1) << "leans into the turn";
    EXPECT_GT(leaning, -10) << "the picture stays upright";
    EXPECT_NEAR(Mathf::DeltaAngle(0, Pivot().Rotation().EulerAngles().z), 0, 0.5f) << "level again on a straight";
    GameOptions::SetCameraFollowsMachine(false);
    EXPECT_NEAR(rollWhileSteering(false), 0, 0.1f) << "switched off again";
}

TEST_F(GameCameraControllerTest, TheQualityPresetsViewDistanceSetsTheFarClipAndTheShadowsFollowIt) {
    Camera& camera = *GameCameraController::GetCamera();
    // The start level is the scene's own: the prefab's far clip stands.
    EXPECT_FLOAT_EQ(camera.FarClipPlane(), 800);
    struct Case {
        std::int32_t preset;
        float farClip;
    };
    for (const Case& step : {Case{2, 500}, Case{1, 750}, Case{0, 1000}, Case{2, 500}}) {
        SCOPED_TRACE(step.preset);
        GameSettings::SelectQualityPreset(step.preset);
        EXPECT_FLOAT_EQ(camera.FarClipPlane(), step.farClip);
        EXPECT_FLOAT_EQ(QualitySettings::Current().shadowDistance, step.farClip * controller->shadowDistanceShare);
    }
    // A preset chosen over the map keeps the map's far clip and is the one the machine's view comes back to.
    controller->SetMapView(true);
    RunFrames();
    GameSettings::SelectQualityPreset(1);
    EXPECT_FLOAT_EQ(camera.FarClipPlane(), controller->mapView.farClip);
    controller->SetMapView(false);
    RunFrames();
    EXPECT_FLOAT_EQ(camera.FarClipPlane(), 750);
    EXPECT_FLOAT_EQ(QualitySettings::Current().shadowDistance, 750 * controller->shadowDistanceShare);
}

TEST_F(GameCameraControllerTest, TheMapFlungPastTheTownSpringsBackToWhereTheTownFillsThePicture) {
    // The town of content/world/town.world.yaml: 900 m across about the origin, its plain at the map's ground height.
    constexpr float kTownEdge = 450;
    const MapViewSettings& map = controller->mapView;
    const Camera& camera = *GameCameraController::GetCamera();
    const auto onTheGround = [&](Vector2 viewport) {
        const Ray ray = camera.ViewportPointToRay(viewport);
        return ray.GetPoint((map.groundHeight - ray.origin.y) / ray.direction.y);
    };
    controller->SetMapView(true);
    for (const float zoom : {map.zoomMin, (map.zoomMin + map.zoomMax) / 2, map.zoomMax}) {
        for (const Vector3 flung : {Vector3(-2000, 0, -2000), Vector3(2000, 0, 2000)}) {
            SCOPED_TRACE(fmt::format("{} m out, flung to {} {}", zoom, flung.x, flung.z));
            controller->SetDistance(zoom);
            controller->mapView.focus = flung + Vector3(0, map.groundHeight, 0);
            RunSeconds(3);
            // The near and the far edge of the picture show the town, however far out.
            EXPECT_GE(onTheGround({0.5f, 0}).z, -kTownEdge);
            EXPECT_LE(onTheGround({0.5f, 1}).z, kTownEdge);
            if (zoom == map.zoomMin) {
                // Close in, its sides do as well.
                EXPECT_GE(onTheGround({0, 0.5f}).x, -kTownEdge);
                EXPECT_LE(onTheGround({1, 0.5f}).x, kTownEdge);
            } else if (zoom == map.zoomMax) {
                // Right out the picture is wider than the town, which stands in its middle.
                EXPECT_NEAR(onTheGround({0, 0.5f}).x, -onTheGround({1, 0.5f}).x, 1);
            }
        }
    }
    controller->SetMapView(false);
}

TEST(GameCameraEaseTest, EaseKindsFollowTheirCurves) {
    EXPECT_FLOAT_EQ(GameCameraController::EaseProgress(0, 1, 4), 0.25f);
    EXPECT_FLOAT_EQ(GameCameraController::EaseProgress(7, 9, 4), 1);
    EXPECT_FLOAT_EQ(GameCameraController::EaseProgress(1, 1, 4), 3 * 0.0625f - 2 * 0.015625f);
    EXPECT_NEAR(GameCameraController::EaseProgress(5, 1, 2), 0.5f, 1e-6f);
    EXPECT_NEAR(GameCameraController::EaseProgress(6, 1, 2), std::sin(Mathf::kPi / 4), 1e-6f);
}

TEST_F(GameCameraControllerTest, TheFreeFlightFliesOnItsAxesAndLandsTheTruckUnderTheCamera) {
    controller->ToggleView();
    EXPECT_TRUE(controller->IsAlternateView());
    EXPECT_FALSE(truck->IsActive()) << "the machine rests while the camera flies";
    const Transform& camera = GameCameraController::GetCamera()->GetTransform();
    const Vector3 start = camera.Position();
    const Vector3 forward = camera.Forward();
    Hold(KeyCode::W, 30);
    const float flown = Vector3::Dot(camera.Position() - start, forward);
    EXPECT_GT(flown, 5.0f) << "about 15 m/s once the axis has eased in";
    EXPECT_LT(flown, 15.5f);

    // Shift held freezes the world's culling; letting go or leaving thaws it.
    engine::QueueInput(engine::KeyEvent{KeyCode::LeftShift, true});
    RunFrames(2);
    EXPECT_TRUE(GameCameraController::IsStreamingFrozen());
    engine::QueueInput(engine::KeyEvent{KeyCode::LeftShift, false});

    // The look never pitches past 80 degrees and never rolls.
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    Drag({w * 0.5f, h * 0.1f}, {w * 0.5f, h * 0.9f});
    EXPECT_FLOAT_EQ(std::abs(controller->GetFreeFlyPitch()), CameraFreeFlight::kFreeFlyPitchLimit);
    EXPECT_NEAR(Mathf::DeltaAngle(camera.EulerAngles().z, 0), 0, 1e-3f);
    Drag({w * 0.5f, h * 0.5f}, {w * 0.5f, h * 0.6f});

    const Vector3 landing = camera.Position();
    const Quaternion look = camera.Rotation();
    engine::QueueInput(engine::KeyEvent{KeyCode::Space, true});
    RunFrames(1);
    EXPECT_FALSE(controller->IsAlternateView()) << "landing ends the flight";
    EXPECT_FALSE(GameCameraController::IsStreamingFrozen());
    EXPECT_TRUE(truck->IsActive());
    // The truck's bounds, not its body's origin, were put where the camera was.
    Vector3 size;
    Vector3 centre;
    truck->GetLocalBounds(true, false, size, centre);
    EXPECT_LT((truck->GetBodyTransform().Position() + look * centre - landing).Magnitude(), 0.3f);
    engine::QueueInput(engine::KeyEvent{KeyCode::Space, false});
}

TEST_F(GameCameraControllerTest, AFlightThatTheGameWasLeftInEndsWhenItIsPlayedAgainAndTheCameraFollows) {
    controller->ToggleView();
    engine::QueueInput(engine::KeyEvent{KeyCode::LeftShift, true});
    Hold(KeyCode::W, 30);
    ASSERT_TRUE(controller->IsAlternateView());
    ASSERT_TRUE(GameCameraController::IsStreamingFrozen());
    engine::QueueInput(engine::KeyEvent{KeyCode::LeftShift, false});
    RunFrames(1);

    GameFlags::SetInGame(false);
    EXPECT_TRUE(controller->FliesFree()) << "the save on leaving still finds the truck in hand under the flight";
    GameFlags::SetInGame(true);
    EXPECT_FALSE(controller->IsAlternateView()) << "played again, the game starts without the flight";
    EXPECT_FALSE(GameCameraController::IsStreamingFrozen());
    truck->Activate();
    RunFrames(30);
    const Transform& camera = GameCameraController::GetCamera()->GetTransform();
    const float away = (camera.Position() - truck->GetBodyTransform().Position()).Magnitude();
    EXPECT_LE(away, orbit->maxDistance + 1.0f) << "played again, the camera is back with the truck";
    EXPECT_GE(away, orbit->minDistance - 1.0f);
}

/// A showroom of two points: the camera path runs along x at 5 m up, the look path along x on the ground, with the two
/// close-up spots at either end.
class TestShowroomRig final : public Behaviour, public IShowroomRig {
public:
    Vector3 GetCameraPoint(float t) const override { return {std::clamp(t, 0.0f, 1.0f) * 20, 5, -4500}; }
    Vector3 GetTargetPoint(float t) const override { return {std::clamp(t, 0.0f, 1.0f) * 20, 0, -4510}; }
    Ref<Transform> GetCloseUpSpotA() const override { return spotA; }
    Ref<Transform> GetCloseUpSpotB() const override { return spotB; }
    Ref<Transform> GetCloseUpTargetA() const override { return spotA; }
    Ref<Transform> GetCloseUpTargetB() const override { return spotB; }

    Ref<Transform> spotA;
    Ref<Transform> spotB;
};

TEST_F(GameCameraControllerTest, TheShowroomViewSnapsToItsPathAndADragWalksItAtMostAStepACallWrapping) {
    TestShowroomRig& rig = GameObject::Create("Rig").AddComponent<TestShowroomRig>();
    rig.spotA = &GameObject::Create("Spot A").GetTransform();
    rig.spotA->SetPosition({-3, 2, -4495});
    rig.spotB = &GameObject::Create("Spot B").GetTransform();
    rig.spotB->SetPosition({23, 2, -4495});
    controller->SetShowroomRig(&rig);
    GameFlags::SetShowroomActive(true);
    controller->SetShowroomView(true);
    EXPECT_LT(Vector3::Distance(CameraPosition(), rig.GetCameraPoint(0)), 1e-3f)
        << "the stage is far away: the camera is put there";

    // A drag of any size moves the spot back by at most 0.05 a call, and past the start it wraps to the end.
    const auto drag = [this](float pixels) {
        controller->GetGestures().OnDrag(
            {Vector2(pixels / static_cast<float>(Screen::Width()), 0), Vector2(0.5f, 0.5f)});
    };
    drag(1000);
    EXPECT_FLOAT_EQ(controller->GetShowroomSpot(), 0.95f);
    drag(-0.1f);
    EXPECT_NEAR(controller->GetShowroomSpot(), 0.97f, 1e-5f) << "a fifth of the pixels";
    drag(-1000);
    drag(-1000);
    EXPECT_NEAR(controller->GetShowroomSpot(), 0.07f, 1e-5f) << "past the end, round to the start";

    // In the close-up the drag moves nothing, and the camera goes to the nearer spot.
    GameCameraController::SetShowroomCloseUp(true);
    const float spot = controller->GetShowroomSpot();
    drag(1000);
    EXPECT_EQ(controller->GetShowroomSpot(), spot);
    RunSeconds(6);
    EXPECT_LT(Vector3::Distance(CameraPosition(), rig.spotA->Position()), 1.0f);

    // Closing gives the camera back to the machine.
    GameCameraController::SetShowroomCloseUp(false);
    GameFlags::SetShowroomActive(false);
    controller->SetShowroomView(false);
    RunFrames(3);
    EXPECT_LT(Vector3::Distance(CameraPosition(), truck->GetTransform().Position()), 60.0f);
}

TEST_F(GameCameraControllerTest, TheShowroomShowsAsMuchAcrossOnANarrowScreenAsOnTheInterfacesShape) {
    TestShowroomRig& rig = GameObject::Create("Rig").AddComponent<TestShowroomRig>();
    controller->SetShowroomRig(&rig);
    Camera& camera = *GameCameraController::GetCamera();
    const float framed = camera.FieldOfView();
    const auto across = [&camera] {
        return 2 * std::atan(std::tan(camera.FieldOfView() * 0.5f * Mathf::kDeg2Rad) * camera.Aspect()) *
               Mathf::kRad2Deg;
    };
    const float wide = 2 * std::atan(std::tan(framed * 0.5f * Mathf::kDeg2Rad) * 1136 / 640) * Mathf::kRad2Deg;
    // The shape that the stage is framed for and a wider one keep the view; 4:3 and a tall window open it upward.
    // The window changes its shape while the showroom is open.
    GameFlags::SetShowroomActive(true);
    controller->SetShowroomView(true);
    for (const auto& [width, height] :
         {std::pair{1136, 640}, std::pair{3440, 1440}, std::pair{1024, 768}, std::pair{1080, 1920}}) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        const std::string screen = fmt::format("{}x{}", width, height);
        if (width * 640 >= height * 1136) {
            EXPECT_FLOAT_EQ(camera.FieldOfView(), framed) << screen;
        } else {
            EXPECT_NEAR(across(), wide, 0.01f) << screen << ": the machine's ends are cut off";
        }
    }
    GameFlags::SetShowroomActive(false);
    controller->SetShowroomView(false);
    Screen::SetResolution(1136, 640);
    RunFrames(2);
    EXPECT_FLOAT_EQ(camera.FieldOfView(), framed) << "the machine's view has its own field back";
}

TEST_F(GameCameraControllerTest, TheTruckIsFramedWell) {
    RunSeconds(2);
    const auto picture = engine::CaptureScreen();
    engine::SaveScreenshot(engine::build_info::BakedContentDirectory().parent_path() / "pictures" / "game_camera.png");
    // The truck fills the middle of the frame: the centre pixel is not the sky's.
    const Vector3 centre = GameCameraController::GetCamera()->WorldToViewportPoint(truck->GetTransform().Position());
    EXPECT_NEAR(centre.x, 0.5f, 0.1f);
    EXPECT_GT(centre.y, 0.2f);
    EXPECT_LT(centre.y, 0.6f);
    ASSERT_TRUE(picture);
}

} // namespace
} // namespace sitework
