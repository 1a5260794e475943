#include "camera_input/camera/game_camera_controller.h"
#include "camera_input/camera/heading_camera_view.h"
#include "cargo/hook/hook_winch.h"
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
#include "machines/joints/jointed_machine_part.h"
#include "support/outdoor_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace sitework::test {
namespace {

constexpr std::string_view kSlew = "Base/Slew";
constexpr std::string_view kTrolley = "Base/Slew/Trolley";
constexpr std::string_view kBlock = "Base/Slew/Trolley/Rope Top/Hook Block";

/// The dealer's tower crane set up on flat ground.
class TowerCraneTest : public ContentMachineTest {
protected:
    TowerCraneTest() { crane = &SpawnOnGround("Tower Crane", "machines/tower_crane", 120); }
    ~TowerCraneTest() override { GameFlags::SetInGame(false); }

    Machine* crane = nullptr;
};

TEST_F(TowerCraneTest, ItStandsAtWorkWhereItIsSetUpAndItsJibSlewsItsTrolleyRunsOutAndItsHookGoesDown) {
    EXPECT_EQ(crane->GetControlKind(), Machine::kStationaryMachine);
    EXPECT_EQ(crane->GetState(), Machine::kWorking) << "a stationary machine only works";
    const Vector3 standsAt = crane->GetBodyTransform().Position();

    auto& winch = PartOf<HookWinch>(*crane, kBlock);
    const Vector3 hookAtRest = winch.GetTransform().Position();
    Axis("Stick", 1, 18);
    Axis("Swing", 1, 8);
    Axis("Extend", -1, 10);
    RunSeconds(1);
    EXPECT_GT(PartOf<JointedMachinePart>(*crane, kTrolley).GetPosition(), 0.95f) << "the trolley runs out to its end";
    const Vector3 hook = winch.GetTransform().Position();
    const float reach = Vector3::Distance(Vector3{hook.x, 0, hook.z}, Vector3{standsAt.x, 0, standsAt.z});
    EXPECT_GT(reach, 19.0f) << "the hook far out from the mast";
    EXPECT_GT(Vector3::Distance(Vector3{hook.x, 0, hook.z}, Vector3{hookAtRest.x, 0, hookAtRest.z}), 10.0f)
        << "the jib turned it round";
    EXPECT_LT(hook.y, hookAtRest.y - 10.0f) << "let down on its rope";
    EXPECT_LT(Vector3::Distance(crane->GetBodyTransform().Position(), standsAt), 0.01f) << "the mast does not move";
    EXPECT_GT(crane->GetBodyTransform().Up().y, 0.999f);
}

/// The crane works in a view over its hook that turns with the jib and runs out with the trolley: wherever the hook
/// goes it stays in the picture, seen from above, with neither the jib nor the mast between it and the camera.
TEST_F(TowerCraneTest, ItWorksInAViewThatFollowsTheHookWhereverTheJibSlewsAndTheTrolleyRuns) {
    const Ref<GameCameraController> camera =
        Instantiate(Resources::LoadPrefab("camera/game_camera"))->GetComponent<GameCameraController>();
    RunFrames();
    camera->SetCameraPoints(*crane, crane->Parts().CameraPoints()); // as the crane's activation hands them over
    GameFlags::SetInGame(true);
    GameCameraController::ChooseView(true, 0); // what the fleet's notice of the working state does in the game
    const auto* view = dynamic_cast<const HeadingCameraView*>(camera->GetTarget().Get());
    ASSERT_NE(view, nullptr) << "the view over the hook is the one that the crane works in";
    const Transform& block = PartOf<HookWinch>(*crane, kBlock).GetTransform();
    EXPECT_TRUE(view->GetTransform().IsChildOf(block)) << "it follows the hook";
    const Transform& slew = *crane->GetTransform().Find(kSlew);

    // The hook let down over the ground near the mast, then run out and swung round a step at a time.
    Axis("Extend", -1, 6);
    for (int step = 0; step < 5; ++step) {
        Axis("Stick", 1, step == 0 ? 0 : 2.5);
        Axis("Swing", 1, 2.5);
        RunSeconds(1);
        EXPECT_NEAR(Mathf::DeltaAngle(slew.EulerAngles().y, camera->GetYaw()), 110, 2) << "step " << step;
        const Vector3 from = GameCameraController::GetCameraPosition();
        const Vector3 hook = block.Position();
        EXPECT_GT(from.y - hook.y, 10.0f) << "step " << step << ": it looks down on the hook";
        const auto hit = Physics::Linecast(from, hook, QueryFilter::Solid(LayerMask::DefaultRaycast()));
        EXPECT_FALSE(hit) << "step " << step << ": " << hit->collider->GetGameObject().Name()
                          << " stands before the hook";
    }
    EXPECT_TRUE(TakeErrors().empty());
}

/// The tower crane from the ground a little way off, its trolley part-way out and the hook let down.
TEST_F(TowerCraneTest, Picture) {
    Spawn(std::string("name: Light\nchildren:\n") + SunYaml("[40, -60, 0]") + std::string(kGroundYaml) +
          "  - name: Camera\n    tag: MainCamera\n    position: [26.0, 9.0, -16.0]\n    rotation: [-6, -55, 0]\n"
          "    Camera: {fieldOfView: 55, farClipPlane: 600}\n");
    Axis("Stick", 1, 5);
    Axis("Extend", -1, 4);
    RunSeconds(1);
    CapturePicture("tower_crane");
}

} // namespace
} // namespace sitework::test
