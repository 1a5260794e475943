#include "camera_input/camera/game_camera_controller.h"
#include "camera_input/camera/heading_camera_view.h"
#include "cargo/hook/hook_winch.h"
#include "cargo/manager/cargo_manager.h"
#include "data/config/game_flags.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/physics.h"
#include "engine_api/resources/resources.h"
#include "machines/content_machine_fixture.h"
#include "machines/core/machine.h"
#include "machines/drive/cruise_control.h"
#include "machines/joints/jointed_machine_part.h"
#include "support/outdoor_scene.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

namespace sitework::test {
namespace {

constexpr std::array<std::string_view, 4> kLegs{"Body/Front Left Outrigger", "Body/Front Right Outrigger",
                                                "Body/Rear Left Outrigger", "Body/Rear Right Outrigger"};
constexpr std::string_view kBoom = "Body/Superstructure/Boom";
constexpr std::string_view kBlock = "Body/Superstructure/Boom/Middle Section/Top Section/Rope Top/Hook Block";

/// The mobile crane of the game's content on flat ground, driving, with the game's cargo types.
class MobileCraneTest : public ContentMachineTest {
protected:
    MobileCraneTest() { crane = &SpawnOnGround("Crane", "machines/mobile_crane", 120); }
    ~MobileCraneTest() override { GameFlags::SetInGame(false); }

    Machine* crane = nullptr;
};

TEST_F(MobileCraneTest, ItWorksOnlyOnAllFourOutriggersAndItsBoomRunsOutAndLiftsWithoutTippingIt) {
    GameFlags::SetInGame(true); // standing on them, it starts to work by itself
    crane->SetState(Machine::kDriving);
    ASSERT_EQ(crane->GetState(), Machine::kDriving);
    EXPECT_FALSE(crane->CycleState()) << "not before it stands on its outriggers";
    EXPECT_TRUE(crane->ToggleWorkMode());
    RunSeconds(5);
    ASSERT_TRUE(crane->IsSupportDeployed());
    EXPECT_EQ(crane->GetState(), Machine::kWorking);
    for (const std::string_view leg : kLegs) {
        EXPECT_GT(PartOf<JointedMachinePart>(*crane, leg).GetPosition(), 0.2f) << leg << " stands";
    }

    // The boom up, both inner sections out together, a quarter turn round and the hook let down.
    auto& winch = PartOf<HookWinch>(*crane, kBlock);
    const Vector3 headAtRest = winch.topAnchor->Position();
    Axis("Boom", 1, 10);
    Axis("Stick", 1, 20);
    Axis("Swing", 1, 6);
    Axis("Extend", -1, 12);
    RunSeconds(1);
    EXPECT_GT(PartOf<JointedMachinePart>(*crane, kBoom).GetPosition(), 0.5f);
    for (const std::string_view section : {"Middle Section", "Middle Section/Top Section"}) {
        auto& part = PartOf<JointedMachinePart>(*crane, std::string(kBoom) + "/" + std::string(section));
        EXPECT_GT(part.GetPosition(), 0.95f) << section << " runs out to its end";
    }
    const Vector3 head = winch.topAnchor->Position();
    EXPECT_GT(head.y - headAtRest.y, 12.0f) << "the head of the run-out boom stands high over the carrier";
    EXPECT_GT(head.y - winch.GetTransform().Position().y, 10.0f) << "the hook hangs far below it";
    EXPECT_GT(crane->GetTransform().Up().y, 0.99f) << "the outriggers keep the carrier level";

    // Back to driving: the legs come up and the carrier stands on its wheels again.
    Axis("Stick", -1, 20);
    Axis("Boom", -1, 10);
    EXPECT_TRUE(crane->ToggleWorkMode());
    RunSeconds(5);
    EXPECT_EQ(crane->GetState(), Machine::kDriving);
    EXPECT_FALSE(crane->IsSupportDeployed());
    for (const std::string_view leg : kLegs) {
        EXPECT_LT(PartOf<JointedMachinePart>(*crane, leg).GetPosition(), 0.05f) << leg << " is up";
    }
}

/// The Work switch pressed while the boom still rises: off its outriggers the boom stops and holds where it stood,
/// through the drive and back at work, where it comes down again.
TEST_F(MobileCraneTest, ABoomStillRisingAsTheCraneLeavesWorkHoldsWhereItStands) {
    GameFlags::SetInGame(true);
    crane->SetState(Machine::kDriving);
    ASSERT_TRUE(crane->ToggleWorkMode());
    RunSeconds(5);
    auto& boom = PartOf<JointedMachinePart>(*crane, kBoom);
    const Transform& boomTransform = boom.GetTransform();
    const auto pitch = [&] { return std::asin(boomTransform.Forward().y) * Mathf::kRad2Deg; };
    mapper.SetVirtualAxis("Boom", 1);
    RunSeconds(4);
    ASSERT_TRUE(crane->ToggleWorkMode()); // in the same frame as the key is let go
    mapper.SetVirtualAxis("Boom", 0);
    const float raised = pitch();
    EXPECT_GT(raised, 25.0f);
    RunSeconds(5);
    ASSERT_EQ(crane->GetState(), Machine::kDriving);
    EXPECT_NEAR(pitch(), raised, 2.0f) << "it rises no further off the outriggers";
    ASSERT_TRUE(crane->ToggleWorkMode());
    RunSeconds(5);
    ASSERT_EQ(crane->GetState(), Machine::kWorking);
    EXPECT_NEAR(pitch(), raised, 2.0f);
    Axis("Boom", -1, 8);
    EXPECT_LT(boom.GetPosition(), 0.05f) << "and it comes down to rest";
    EXPECT_TRUE(TakeErrors().empty());
}

/// Off its outriggers with the boom still raised or run out, the crane may be moved across the site at walking
/// pace; once the boom lies stowed it drives at road speed again.
TEST_F(MobileCraneTest, WithItsBoomRaisedOrRunOutItDrivesOnlyAtWalkingPace) {
    GameFlags::SetInGame(true);
    crane->SetState(Machine::kDriving);
    struct Move {
        std::string_view axis;
        float value;
        double seconds;
    };
    // To work, the boom's axes for a while, and back to driving: its speed after some seconds on the pedal.
    const auto workThenDrive = [&](std::initializer_list<Move> moves) {
        EXPECT_TRUE(crane->ToggleWorkMode());
        RunSeconds(5);
        EXPECT_EQ(crane->GetState(), Machine::kWorking);
        for (const Move& move : moves) {
            Axis(move.axis, move.value, move.seconds);
        }
        EXPECT_TRUE(crane->ToggleWorkMode());
        RunSeconds(5);
        EXPECT_EQ(crane->GetState(), Machine::kDriving);
        mapper.SetVirtualAxis(CruiseControl::kPedalAxis, 1);
        RunSeconds(9);
        const float speed = crane->GetSpeedKmh();
        mapper.SetVirtualAxis(CruiseControl::kPedalAxis, 0);
        RunSeconds(6);
        return speed;
    };
    const float raised = workThenDrive({{"Boom", 1, 4}});
    EXPECT_GT(raised, 5.0f) << "the boom raised";
    EXPECT_LT(raised, 10.0f);
    const float runOut = workThenDrive({{"Stick", 1, 3}});
    EXPECT_GT(runOut, 3.0f) << "its sections run out too";
    EXPECT_LT(runOut, 6.5f);
    EXPECT_GT(workThenDrive({{"Stick", -1, 8}, {"Boom", -1, 8}}), 20.0f) << "stowed";
    EXPECT_TRUE(TakeErrors().empty());
}

/// The boom angle indicator on the boom's side: its pointer hangs plumb over the dial as the boom rises, so that it
/// reads the boom's angle from the ground. The picture looks at the dial with the boom raised.
TEST_F(MobileCraneTest, TheBoomAngleIndicatorsPointerHangsPlumbAsTheBoomRises) {
    GameFlags::SetInGame(true);
    crane->SetState(Machine::kDriving);
    ASSERT_TRUE(crane->ToggleWorkMode());
    RunSeconds(5);
    ASSERT_EQ(crane->GetState(), Machine::kWorking);
    Transform& boom = PartOf<JointedMachinePart>(*crane, kBoom).GetTransform();
    const Ref<Transform> pointer = boom.Find("Angle Indicator/Pointer");
    ASSERT_TRUE(pointer);
    EXPECT_GT(pointer->Up().y, 0.998f) << "at rest";

    Axis("Boom", 1, 6);
    RunSeconds(1);
    const float boomPitch = std::asin(boom.Forward().y) * Mathf::kRad2Deg;
    EXPECT_GT(boomPitch, 25.0f) << "the boom is well up";
    EXPECT_GT(pointer->Up().y, 0.998f) << "the pointer still hangs straight down";
    EXPECT_LT(Vector3::Dot(pointer->Up(), boom.Up()), 0.95f) << "and so it has turned over the dial";

    Spawn(std::string("name: Light\nchildren:\n") + SunYaml("[40, -60, 0]") + std::string(kGroundYaml) +
          "  - name: Camera\n    tag: MainCamera\n    Camera: {fieldOfView: 40, farClipPlane: 600}\n");
    Transform& camera = GameObject::FindWithTag("MainCamera")->GetTransform();
    const Vector3 dial = pointer->Position();
    camera.SetPosition(dial + Vector3{2.4f, -0.6f, 1.2f});
    camera.LookAt(dial + Vector3{0, -0.3f, 0});
    RunFrames(2);
    CapturePicture("mobile_crane_boom_angle_indicator");
    EXPECT_TRUE(TakeErrors().empty());
}

/// Saved with its boom up and loaded, the crane stands parked out of play with the pointer plumb over its dial and the
/// luffing ram on its pins, not as they stand with the boom at rest.
TEST_F(MobileCraneTest, ACraneLoadedWithItsBoomUpShowsItsDialAndRamAsTheBoomStands) {
    GameFlags::SetInGame(true);
    crane->SetState(Machine::kDriving);
    ASSERT_TRUE(crane->ToggleWorkMode());
    RunSeconds(5);
    Axis("Boom", 1, 6);
    RunSeconds(1);
    MachineSaveState loaded = SavedAndReadBack(*crane);

    Machine& again = SpawnMachine("name: Crane Again\nprefab: machines/mobile_crane\nposition: [30, 0, 0]", &loaded);
    Transform& boom = PartOf<JointedMachinePart>(again, kBoom).GetTransform();
    EXPECT_GT(std::asin(boom.Forward().y) * Mathf::kRad2Deg, 25.0f) << "the boom is up again";
    EXPECT_GT(boom.Find("Angle Indicator/Pointer")->Up().y, 0.998f) << "the pointer hangs straight down";
    const Transform& rod = *again.GetTransform().Find("Body/Superstructure/Boom/Luffing Ram Eye/Rod");
    const Transform& barrel = *again.GetTransform().Find("Body/Superstructure/Luffing Ram Barrel");
    EXPECT_LT(Vector3::Angle(rod.Forward(), barrel.Position() - rod.Position()), 1.0f) << "the ram's rod is on its pin";
}

/// The crane works in the view over its hook: the camera looks down on the hook from over the cab's side of the boom
/// and turns with the slew, so that wherever the boom is swung nothing of the crane stands between the camera and the
/// hook, and what hangs on it is seen in the middle of the picture.
TEST_F(MobileCraneTest, ItWorksInAViewThatLooksDownOnTheHookPastTheBoomWhereverItSlews) {
    const Ref<GameCameraController> camera =
        Instantiate(Resources::LoadPrefab("camera/game_camera"))->GetComponent<GameCameraController>();
    RunFrames();
    camera->SetCameraPoints(*crane, crane->Parts().CameraPoints()); // as the crane's activation hands them over
    GameFlags::SetInGame(true);
    crane->SetState(Machine::kDriving);
    ASSERT_TRUE(crane->ToggleWorkMode());
    RunSeconds(5);
    ASSERT_EQ(crane->GetState(), Machine::kWorking);
    GameCameraController::ChooseView(true, 0); // what the fleet's notice of the new state does in the game
    const auto* view = dynamic_cast<const HeadingCameraView*>(camera->GetTarget().Get());
    ASSERT_NE(view, nullptr) << "the view over the hook is the one that the crane works in";
    const Transform& block = PartOf<HookWinch>(*crane, kBlock).GetTransform();
    EXPECT_TRUE(view->GetTransform().IsChildOf(block)) << "it follows the hook";
    const Transform& superstructure = *crane->GetTransform().Find("Body/Superstructure");
    RunSeconds(1);
    EXPECT_GT((GameCameraController::GetCameraPosition() - view->GetTransform().Position()).Magnitude(), 15.0f)
        << "with the boom at rest the camera stands back from the hook, not pulled in against the crane";

    // The boom up and out, the hook let down, and then swung round a step at a time.
    Axis("Boom", 1, 6);
    Axis("Stick", 1, 6);
    Axis("Extend", -1, 4);
    for (int step = 0; step < 4; ++step) {
        Axis("Swing", 1, 2.5);
        RunSeconds(1);
        const float heading = superstructure.EulerAngles().y;
        EXPECT_NEAR(Mathf::DeltaAngle(heading, camera->GetYaw()), 60, 2) << "step " << step << ": it turns along";
        const Vector3 from = GameCameraController::GetCameraPosition();
        const Vector3 hook = view->GetTransform().Position();
        EXPECT_GT(from.y - hook.y, 10.0f) << "step " << step << ": it looks down on the hook";
        const auto hit = Physics::Linecast(from, hook, QueryFilter::Solid(LayerMask::DefaultRaycast()));
        EXPECT_FALSE(hit) << "step " << step << ": " << hit->collider->GetGameObject().Name()
                          << " stands before the hook";
    }
    EXPECT_TRUE(TakeErrors().empty());
}

/// The empty hook let down onto the ground lies on it as the boom comes down over it, its rope going slack, rather
/// than sinking into the ground with the boom head; and the view over the hook stays up over the ground with it.
TEST_F(MobileCraneTest, TheHookLetDownOntoTheGroundStaysOnItAsTheBoomComesDown) {
    const Ref<GameCameraController> camera =
        Instantiate(Resources::LoadPrefab("camera/game_camera"))->GetComponent<GameCameraController>();
    RunFrames();
    camera->SetCameraPoints(*crane, crane->Parts().CameraPoints());
    GameFlags::SetInGame(true);
    crane->SetState(Machine::kDriving);
    ASSERT_TRUE(crane->ToggleWorkMode());
    RunSeconds(5);
    ASSERT_EQ(crane->GetState(), Machine::kWorking);
    GameCameraController::ChooseView(true, 0);
    const auto* view = dynamic_cast<const HeadingCameraView*>(camera->GetTarget().Get());
    ASSERT_NE(view, nullptr);
    const Transform& block = PartOf<HookWinch>(*crane, kBlock).GetTransform();

    Axis("Boom", 1, 6);
    Axis("Extend", -1, 8); // right down, until the ground stops it
    const float resting = block.Position().y;
    Axis("Extend", -1, 1);
    ASSERT_NEAR(block.Position().y, resting, 0.01f) << "the ground stops the winch";

    for (int step = 0; step < 6; ++step) {
        Axis("Boom", -1, 0.5);
        RunSeconds(0.5);
        EXPECT_GT(block.Position().y, resting - 0.02f) << "step " << step << ": the boom comes down, the hook stays up";
        EXPECT_GT((GameCameraController::GetCameraPosition() - view->GetTransform().Position()).Magnitude(), 15.0f)
            << "step " << step << ": the camera stands back from the hook";
    }
    // Raised again, the boom takes the hook up off the ground on the rope that it let slack.
    Axis("Boom", 1, 4);
    EXPECT_GT(block.Position().y, resting + 0.5f);
    EXPECT_TRUE(TakeErrors().empty());
}

} // namespace
} // namespace sitework::test
