#include "camera_input/input/input_axis_mapper.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "engine/input/input_event.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/particles/particle_system.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/material_property_block.h"
#include "engine_api/rendering/shader.h"
#include "engine_api/resources/resources.h"
#include "foundation/pools/pool_kinds.h"
#include "foundation/pools/prefab_pool.h"
#include "machines/core/machine_input.h"
#include "machines/hoses/tube_mesh.h"
#include "machines/joints/jointed_machine_part.h"
#include "machines/machine_fixture.h"
#include "machines/visual/exhaust_smoke.h"
#include "machines/visual/flag_set_state.h"
#include "machines/visual/machine_lights.h"
#include "support/outdoor_scene.h"
#include "world/environment/environment_controller.h"
#include "world/halos/light_halo.h"
#include "world/halos/light_halo_renderer.h"
#include "world/map_view/scene_mode_switch.h"
#include "world/shading/shader_ids.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// A vehicle whose reversing and braking the test sets.
class ShiftingVehicle final : public MachineComponent, public IMachineVehicle {
public:
    bool reversing = false;
    bool braking = false;

    void OnInitialize() override { ClaimPose(); }
    MachineComponent& VehiclePart() override { return *this; }
    Rigidbody* VehicleBody() override { return GetPartBody().Get(); }
    bool GetStopRequest() const override { return false; }
    void SetStopRequest(bool) override {}
    void SetSpeedLimitRequest(bool) override {}
    bool IsReversing() const override { return reversing; }
    bool IsBraking() const override { return braking; }
    void ParkDataBus() override {}
    float MaxSpeed() const override { return 90; }

    static void DescribeFields(FieldTable<ShiftingVehicle>& fields) { fields.Inherit<MachineComponent>(); }
};
SITEWORK_MACHINE_PART(ShiftingVehicle);

constexpr float kNight = 0.97f;
constexpr float kNoon = 0.5f;

/// The game's machines on flat ground under the game's own sky, with the object pools and the halo renderer of the
/// game scene.
class MachineLightsTest : public MachineTest {
protected:
    MachineLightsTest() : mapper([] { return false; }) {
        MachineInput::Get().axes = &mapper;
        Spawn("name: Ground\nBoxCollider: {size: [200, 1, 200], center: [0, -0.5, 0]}");
        environment = Instantiate(Resources::LoadPrefab("world/environment"))->GetComponent<EnvironmentController>();
        // The game scene's stage preview, which a machine that the player leaves clears.
        Spawn("name: Highlight View\nHighlightView: {stagePreviewLayer: .}\nHighlightMeshLayer: {}");
        Instantiate(Resources::LoadPrefab("world/pools"));
        Instantiate(Resources::LoadPrefab("world/halos/light_halos"));
        RunFrames(3);
    }
    ~MachineLightsTest() override {
        MachineInput::Get().axes = nullptr;
        GameFlags::SetMapViewActive(false);
    }

    /// The game's truck, as it is, or with a vehicle that the test shifts.
    Machine& SpawnTruck(bool asInTheGame = false) {
        Machine& truck =
            asInTheGame ? SpawnMachine("name: Truck\nprefab: machines/flatbed_truck\n") : SpawnMachine(R"(name: Truck
prefab: machines/flatbed_truck
overrides:
  Body: {DrivetrainVehicle: remove, CruiseControl: remove, WheelGroundEffects: remove,
         ShiftingVehicle: {stateMask: 2, order: 0}}
)");
        truck.Activate();
        return truck;
    }

    /// Into the state, unless it is there already (a driven machine wakes driving).
    static void Wake(Machine& machine, int state) {
        if (machine.GetState() != state) {
            ASSERT_TRUE(machine.SetState(state));
        }
    }

    void SetTime(float timeOfDay) {
        environment->SetTimeOfDay(timeOfDay);
        RunFrames(2);
    }

    static MachineLights& LightsOf(Machine& machine) {
        return *machine.GetGameObject().GetComponentInChildren<MachineLights>(true);
    }
    static std::size_t ShownCount(const std::vector<Ref<LightHalo>>& halos) {
        return static_cast<std::size_t>(std::count_if(halos.begin(), halos.end(), [](const Ref<LightHalo>& halo) {
            return halo->GetGameObject().IsActiveInHierarchy();
        }));
    }

    InputAxisMapper mapper;
    Ref<EnvironmentController> environment;
};

TEST_F(MachineLightsTest, TheLightsComeOnAtNightfallAndTheHalosReturnToThePoolWhenIdle) {
    SetTime(kNoon);
    Machine& truck = SpawnTruck();
    MachineLights& lights = LightsOf(truck);
    const std::size_t idleLamps = PrefabPool::GetInstance()->IdleCount(static_cast<int>(PrefabKind::MachineLamp));
    Wake(truck, Machine::kDriving);
    EXPECT_TRUE(lights.AreLampsSpawned());
    EXPECT_FALSE(lights.HasFlags(MachineLights::kLightsOn));
    EXPECT_EQ(lights.HalosOf(MachineLights::kLightsOn).size(), 4u); // two headlights, two tail lights
    EXPECT_EQ(ShownCount(lights.HalosOf(MachineLights::kLightsOn)), 0u);

    SetTime(kNight);
    EXPECT_TRUE(lights.HasFlags(MachineLights::kLightsOn));
    EXPECT_EQ(ShownCount(lights.HalosOf(MachineLights::kLightsOn)), 4u);
    const std::vector<Ref<LightHalo>> tails = lights.HalosOf(MachineLights::kLightsOn);
    EXPECT_TRUE(std::any_of(tails.begin(), tails.end(), [](const Ref<LightHalo>& halo) {
        return halo->tint == MachineLights::kRed;
    })) << "the tail lights take the red of their group";

    SetTime(kNoon);
    EXPECT_FALSE(lights.HasFlags(MachineLights::kLightsOn));
    ASSERT_TRUE(truck.SetState(Machine::kIdle));
    EXPECT_FALSE(lights.AreLampsSpawned());
    EXPECT_TRUE(lights.HalosOf(~0).empty());
    // Back in the pool: the tail, brake and reversing lamps and the two flashers.
    EXPECT_EQ(PrefabPool::GetInstance()->IdleCount(static_cast<int>(PrefabKind::MachineLamp)), idleLamps + 8);
}

TEST_F(MachineLightsTest, WhileReversingBothFlasherGroupsBlinkTogetherAndGoDarkOnStopping) {
    Machine& truck = SpawnTruck();
    Wake(truck, Machine::kDriving);
    MachineLights& lights = LightsOf(truck);
    auto& vehicle = PartOf<ShiftingVehicle>(truck, "Body");
    vehicle.reversing = true;
    std::vector<bool> phases;
    for (int frame = 0; frame < 60; ++frame) { // two seconds
        RunFrames(1);
        EXPECT_EQ(lights.HasFlags(MachineLights::kFlashersA), lights.HasFlags(MachineLights::kFlashersB));
        if (phases.empty() || phases.back() != lights.HasFlags(MachineLights::kFlashersA)) {
            phases.push_back(lights.HasFlags(MachineLights::kFlashersA));
        }
    }
    EXPECT_TRUE(lights.HasFlags(MachineLights::kReversing));
    // 0.4 s a phase, from dark: dark, on, dark, on, dark (and perhaps one more).
    EXPECT_GE(phases.size(), 5u);
    EXPECT_LE(phases.size(), 6u);
    vehicle.reversing = false;
    RunFrames(1);
    EXPECT_FALSE(lights.HasFlags(MachineLights::kFlashersA | MachineLights::kFlashersB));
    EXPECT_FALSE(lights.HasFlags(MachineLights::kReversing));
    vehicle.braking = true;
    RunFrames(1);
    EXPECT_TRUE(lights.HasFlags(MachineLights::kBrake));
    EXPECT_EQ(ShownCount(lights.HalosOf(MachineLights::kBrake)), 2u);
}

TEST_F(MachineLightsTest, WakingIntoWorkClearsTheDrivingLampsButAChangeBetweenAwakeStatesDoesNot) {
    Machine& excavator = SpawnMachine("name: Excavator\nprefab: machines/tracked_excavator\n");
    excavator.Activate();
    MachineLights& lights = LightsOf(excavator);
    Wake(excavator, Machine::kIdle);
    lights.SetFlags(MachineLights::kBrake | MachineLights::kReversing | MachineLights::kFlashersA, true);
    ASSERT_TRUE(excavator.SetState(Machine::kWorking));
    EXPECT_FALSE(lights.HasFlags(MachineLights::kBrake));
    EXPECT_FALSE(lights.HasFlags(MachineLights::kReversing));
    EXPECT_FALSE(lights.HasFlags(MachineLights::kFlashersA));
    EXPECT_TRUE(lights.HasFlags(MachineLights::kWorkLights | MachineLights::kBeacons)) << "lit while worked";

    lights.SetFlags(MachineLights::kBrake, true);
    ASSERT_TRUE(excavator.SetState(Machine::kDriving));
    EXPECT_TRUE(lights.HasFlags(MachineLights::kBrake));
    EXPECT_FALSE(lights.HasFlags(MachineLights::kWorkLights)) << "the work lights need the working state";
    EXPECT_FALSE(lights.HasFlags(MachineLights::kBeacons));
}

TEST_F(MachineLightsTest, TheHeadlightPointLeadsTheMachineAndLeavesTheWorldWithTheMapShown) {
    SetTime(kNight);
    Machine& truck = SpawnTruck();
    Wake(truck, Machine::kDriving);
    MachineLights& lights = LightsOf(truck);
    RunFrames(1);
    const Transform& body = truck.GetBodyTransform();
    EXPECT_LT((lights.GetHeadlightPoint() - (body.Position() + body.Forward() * 16)).Magnitude(), 1e-3f);
    // The pool stretches along the level way that the machine faces.
    const Vector4 way = Shader::Globals().GetVector(Shader::PropertyToID("headlightDirection"));
    const Vector3 level = Vector3(body.Forward().x, 0, body.Forward().z).Normalized();
    EXPECT_LT((Vector3(way.x, way.y, way.z) - level).Magnitude(), 1e-3f);
    const auto point = [] {
        const Vector4 global = Shader::Globals().GetVector(Shader::PropertyToID("headlightPosition"));
        return Vector3(global.x, global.y, global.z);
    };
    GameFlags::SetMapViewActive(true);
    RunFrames(1);
    EXPECT_TRUE(point() == ShaderIds::kFarAwayPoint);
    GameFlags::SetMapViewActive(false);
    RunFrames(1);
    ASSERT_FALSE(point() == ShaderIds::kFarAwayPoint);
    // The map as the game shows it pauses the machines behind it (the interface's pause, which the test makes
    // itself): the pool still leaves the ground, and comes back ahead of the truck with the world.
    GameFlags::SetInGame(true);
    SceneModeSwitch& map = *Spawn("name: Map\nSceneModeSwitch: {}\n").GetComponent<SceneModeSwitch>();
    GameFlags::SetPaused(true);
    GameFlags::SetMapViewActive(true);
    map.SetMode(SceneModeSwitch::Mode::Map, false);
    RunFrames(2);
    EXPECT_TRUE(point() == ShaderIds::kFarAwayPoint) << "on the map";
    GameFlags::SetPaused(false);
    GameFlags::SetMapViewActive(false);
    map.SetMode(SceneModeSwitch::Mode::Normal, false);
    RunFrames(1);
    EXPECT_LT((point() - (body.Position() + body.Forward() * 16)).Magnitude(), 1e-3f) << "back in the world";
    GameFlags::SetInGame(false);
}

// A truck's lamps take no part in its frames at work, and an excavator's keep the pool where the driving left it. Lit
// at work, as at nightfall, or woken straight into work as a game loaded at work wakes them, they still light the
// ground ahead of where the machine stands, as the driving left them.
TEST_F(MachineLightsTest, AMachineAtWorkWhenItsLightsComeOnLightsTheGroundAheadOfIt) {
    const std::pair<std::string_view, bool> cases[] = {
        {"machines/concrete_mixer", false}, {"machines/concrete_mixer", true}, {"machines/tracked_excavator", true}};
    for (const auto& [prefab, loadedAtWork] : cases) {
        SetTime(kNoon);
        Machine& machine = SpawnMachine(fmt::format("name: Machine\nprefab: {}\n", prefab));
        if (loadedAtWork) {
            SetTime(kNight);
            machine.States().SetPrevious(Machine::kWorking);
        }
        machine.Activate();
        Wake(machine, Machine::kWorking);
        SetTime(kNight);
        RunFrames(1);
        ASSERT_TRUE(LightsOf(machine).HasFlags(MachineLights::kLightsOn)) << prefab;
        const Transform& body = machine.GetBodyTransform();
        const Vector4 global = Shader::Globals().GetVector(Shader::PropertyToID("headlightPosition"));
        // Where it stands: it has settled on its springs a little since.
        EXPECT_LT((Vector3(global.x, global.y, global.z) - (body.Position() + body.Forward() * 16)).Magnitude(), 0.1f)
            << prefab << (loadedAtWork ? ": woken straight into work at night" : ": night fell at work");
        machine.Deactivate();
        Destroy(machine.GetGameObject());
        RunFrames(1);
    }
}

TEST_F(MachineLightsTest, AMachineBroughtInAfterTheClockJumpsToNightKeepsItsLampsAsTheyAreSwitched) {
    // A load puts the clock at the saved hour and then brings the machines, whose saved switch may have put the
    // lamps out: no nightfall follows to put them on again.
    SetTime(kNoon);
    environment->SetTimeOfDay(kNight);
    EXPECT_EQ(environment->GetDayPhase(), DayPhase::Night) << "the day turns with the jump";
    Machine& truck = SpawnTruck();
    MachineLights& lights = LightsOf(truck);
    EXPECT_TRUE(lights.HasFlags(MachineLights::kLightsOn)) << "a machine brought in at night has its lamps on";
    lights.ToggleLights();
    RunFrames(3);
    environment->SetTimeOfDay(kNight);
    RunFrames(3);
    // The world's refresh when the load's overlay lifts tells the night again; it is no nightfall.
    environment->SetReady(true);
    environment->StartCoroutineTask();
    RunFrames(1);
    EXPECT_FALSE(lights.HasFlags(MachineLights::kLightsOn));
    // The next nightfall of the clock does put them on.
    SetTime(kNoon);
    SetTime(kNight);
    EXPECT_TRUE(lights.HasFlags(MachineLights::kLightsOn));
}

TEST_F(MachineLightsTest, OnlySavesNewerThanTheFirstLampStateRestoreTheFlags) {
    Machine& truck = SpawnTruck();
    MachineLights& lights = LightsOf(truck);
    auto record = std::make_shared<FlagSetState>();
    record->flags = MachineLights::kBeacons;
    GameState& profile = SaveSlotManager::GetCurrentGameState();
    const std::pair<FormatVersion, bool> cases[] = {{{0, 7}, false}, {{0, 6}, false}, {{0, 8}, true}, {{1, 2}, true}};
    for (const auto& [version, restored] : cases) {
        lights.SetFlags(~0, false);
        profile.SetSaveVersion(version);
        lights.saveState = record;
        lights.ReadSaveState();
        EXPECT_EQ(lights.HasFlags(MachineLights::kBeacons), restored) << version.major << "." << version.minor;
    }
    lights.WriteSaveState();
    const auto* written = dynamic_cast<const FlagSetState*>(lights.saveState.get());
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->flags, MachineLights::kBeacons);
}

TEST_F(MachineLightsTest, TheSmokeFollowsTheEngineSpeedAndHowFastItRises) {
    Machine& truck = SpawnTruck();
    Wake(truck, Machine::kDriving);
    auto& smoke = PartOf<ExhaustSmoke>(truck, "Body/Exhaust");
    ASSERT_TRUE(smoke.GetEffect());
    ParticleSystem& effect = *smoke.GetEffect();
    constexpr float frame = 1.0f / 60;
    for (int i = 0; i < 200; ++i) {
        smoke.Step(600, frame);
    }
    EXPECT_FLOAT_EQ(effect.emission.rateOverTime.Constant(), smoke.minEmission);
    EXPECT_FLOAT_EQ(effect.main.startSpeed.Constant(), smoke.minStartSpeed);
    EXPECT_FLOAT_EQ(effect.main.startSize.Constant(), smoke.minStartSize);
    EXPECT_NEAR(effect.colorOverLifetime.Evaluate(0).a, smoke.idleColour.a, 1e-3f);

    // A rise of 3 in each 1/60 s is full load, reached about 8 % a frame.
    float speed = 600;
    for (int i = 0; i < 60; ++i) {
        smoke.Step(speed += 3, frame);
    }
    EXPECT_GT(smoke.GetSmoothedRise(), 0.99f);
    EXPECT_NEAR(effect.emission.rateOverTime.Constant(), smoke.maxEmission, 0.2f);

    // Racing at 2000 with no rise: the engine share sets the speed and size, the rise the rate.
    for (int i = 0; i < 200; ++i) {
        smoke.Step(2000, frame);
    }
    EXPECT_FLOAT_EQ(effect.main.startSpeed.Constant(), smoke.maxStartSpeed);
    EXPECT_FLOAT_EQ(effect.main.startSize.Constant(), smoke.maxStartSize);
    EXPECT_NEAR(effect.emission.rateOverTime.Constant(), smoke.minEmission, 1e-3f);

    // A long frame counts as half a second: a rise of 30 in it is a rise of 1 a frame, a third of full load.
    smoke.Step(2030, 5.0f);
    EXPECT_NEAR(smoke.GetSmoothedRise(), 0.08f / 3, 1e-4f);

    ASSERT_TRUE(truck.SetState(Machine::kIdle));
    EXPECT_FALSE(smoke.GetEffect()) << "the effect goes back to the pool";
}

TEST_F(MachineLightsTest, TheArmHosesAreBuiltOnceAndAgainOnlyWhenAJointMoves) {
    Machine& excavator = SpawnMachine("name: Excavator\nprefab: machines/tracked_excavator\n");
    excavator.Activate();
    ASSERT_TRUE(excavator.SetState(Machine::kWorking));
    auto& hose = PartOf<TubeMesh>(excavator, "Body/House/Boom/Hose L");
    // Two sections of 8 samples round a ring of 8: 16 rings, and 7 steps of 8 edges in each section.
    EXPECT_EQ(hose.GetVertices().size(), 16u * 8u);
    EXPECT_EQ(hose.GetTriangles().size(), 16u * 14u * 3u);
    EXPECT_TRUE(hose.GetUvs().empty());
    RunSeconds(2); // the arm settles on its drives
    // A build follows exactly the frames in which a joint that shapes the hose moved.
    auto& boom = PartOf<JointedMachinePart>(excavator, "Body/House/Boom");
    auto& stick = PartOf<JointedMachinePart>(excavator, "Body/House/Boom/Stick");
    const int builds = hose.BuildCount();
    int moves = 0;
    for (int frame = 0; frame < 10; ++frame) {
        const float boomAt = boom.GetPosition();
        const float stickAt = stick.GetPosition();
        RunFrames(1);
        moves += boom.GetPosition() != boomAt || stick.GetPosition() != stickAt ? 1 : 0;
    }
    EXPECT_EQ(hose.BuildCount() - builds, moves);
    const int settled = hose.BuildCount();

    const Vector3 before = hose.GetVertices().back();
    stick.SnapToPosition(false, 0.9f);
    RunFrames(1);
    EXPECT_GT(hose.BuildCount(), settled);
    EXPECT_GT((hose.GetVertices().back() - before).Magnitude(), 0.05f) << "the end follows the stick";
    // The hose starts on the house and ends on the stick, wherever they stand.
    const Vector3 end = hose.GetTransform().TransformPoint(hose.GetVertices().back());
    const Vector3 anchor = excavator.GetTransform().Find("Body/House/Boom/Stick/Hose End L")->Position();
    EXPECT_LT((end - anchor).Magnitude(), hose.radius * 1.5f);
}

/// Saved with its stick drawn out and loaded, the excavator stands parked out of play with its hoses running to the
/// stick where it stands, not where it stood in the prefab.
TEST_F(MachineLightsTest, ALoadedExcavatorsHosesRunToItsStickBeforeItIsTakenIntoPlay) {
    Machine& excavator = SpawnMachine("name: Excavator\nprefab: machines/tracked_excavator\n");
    excavator.Activate();
    ASSERT_TRUE(excavator.SetState(Machine::kWorking));
    PartOf<JointedMachinePart>(excavator, "Body/House/Boom/Stick").SnapToPosition(false, 0.9f);
    RunFrames(1);
    MachineSaveState loaded = SavedAndReadBack(excavator);

    Machine& again =
        SpawnMachine("name: Excavator Again\nprefab: machines/tracked_excavator\nposition: [20, 0, 0]", &loaded);
    const auto& hose = PartOf<TubeMesh>(again, "Body/House/Boom/Hose L");
    const Vector3 end = hose.GetTransform().TransformPoint(hose.GetVertices().back());
    const Vector3 anchor = again.GetTransform().Find("Body/House/Boom/Stick/Hose End L")->Position();
    EXPECT_LT((end - anchor).Magnitude(), hose.radius * 1.5f);
}

TEST_F(MachineLightsTest, AHoseRebuildsOnRequestUnlessAHandleIsZeroAndSkipsAPathOfTheWrongLength) {
    Machine& excavator = SpawnMachine("name: Excavator\nprefab: machines/tracked_excavator\n");
    auto& hose = PartOf<TubeMesh>(excavator, "Body/House/Boom/Hose L");
    const int builds = hose.BuildCount();
    hose.RequestRebuild();
    EXPECT_EQ(hose.BuildCount(), builds + 2) << "set up again, and built for the changed values";

    const std::vector<Vector3> before = hose.GetVertices();
    hose.AppendSection(0, std::vector<PoseValue>(3));
    hose.AppendSection(5, std::vector<PoseValue>(8));
    EXPECT_EQ(hose.GetVertices(), before) << "nothing written";
    EXPECT_FALSE(TakeWarnings().empty());

    hose.sections[1].endTangentMax = Vector3::Zero();
    hose.RequestRebuild();
    EXPECT_EQ(hose.BuildCount(), builds + 2);
    EXPECT_FALSE(TakeWarnings().empty());
}

/// The pictures of the machines by night and by day, as the README shows them.
class MachineLightsPictureTest : public MachineLightsTest {
protected:
    void Place(Machine& machine, const Vector3& position, float yaw) {
        machine.GetTransform().SetPositionAndRotation(position, Quaternion::Euler(0, yaw, 0));
        RunSeconds(1);
    }
    void LookFrom(std::string_view position, std::string_view rotation) {
        // As the game's camera, it leaves the halo layer to the halo camera.
        Spawn(fmt::format("name: Camera\ntag: MainCamera\nposition: {}\nrotation: {}\nCamera: {{fieldOfView: 40, "
                          "farClipPlane: 600, cullingMask: -1073741825}}\n",
                          position, rotation));
        // The halos take the new camera.
        LightHaloRenderer::Instance()->SetCamera(sitework::Camera::Main());
    }
    static void Key(KeyCode key, bool down) { engine::QueueInput(engine::KeyEvent{key, down}); }
    void Hold(KeyCode key, double seconds) {
        Key(key, true);
        RunSeconds(seconds);
        Key(key, false);
        RunSeconds(1);
    }
    /// The game camera places the halos after it moves; here the test does, before the frame is drawn.
    void Snap(std::string_view name) {
        for (int frame = 0; frame < 8; ++frame) {
            LightHaloRenderer::Instance()->Render();
            RunFrames(1);
        }
        CapturePicture(name);
    }
};

TEST_F(MachineLightsPictureTest, TheTruckAndTheExcavatorByNightAndByDay) {
    Spawn(fmt::format("name: Site\nchildren:\n{}", kGroundYaml));
    Machine& truck = SpawnTruck(true);
    Wake(truck, Machine::kDriving);
    Place(truck, {-6, 0.1f, 6}, 140);
    Machine& excavator = SpawnMachine("name: Excavator\nprefab: machines/tracked_excavator\n");
    excavator.Activate();
    Place(excavator, {5, 0.1f, 12}, 250);
    Wake(excavator, Machine::kWorking);
    Hold(KeyCode::UpArrow, 0.6); // the boom rises a little
    LookFrom("[-3, 3.2, -12]", "[8, 12, 0]");

    SetTime(kNight);
    RunSeconds(1.5);
    LightsOf(truck).SetFlags(MachineLights::kBeacons, true);
    Snap("machines_night");
    EXPECT_TRUE(LightsOf(excavator).HasFlags(MachineLights::kWorkLights | MachineLights::kBeacons));

    SetTime(kNoon);
    RunSeconds(1);
    Snap("machines_day");
}

} // namespace
} // namespace sitework::test
