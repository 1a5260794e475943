#include "cargo/hook/hook_winch.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "machines/content_machine_fixture.h"
#include "machines/core/machine.h"
#include "machines/joints/jointed_machine_part.h"
#include "support/outdoor_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace sitework::test {
namespace {

constexpr std::string_view kTrolley = "Base/Slew/Trolley";
constexpr std::string_view kBlock = "Base/Slew/Trolley/Rope Top/Hook Block";

/// The dealer's tower crane set up on flat ground.
class TowerCraneTest : public ContentMachineTest {
protected:
    TowerCraneTest() { crane = &SpawnOnGround("Tower Crane", "machines/tower_crane", 120); }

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
