#include "cargo/manager/cargo_manager.h"
#include "cargo/piece/cargo_component.h"
#include "cargo/piece/cargo_instance.h"
#include "cargo/receivers/cargo_attach_point.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "machines/content_machine_fixture.h"
#include "machines/core/machine.h"
#include "machines/drive/cruise_control.h"
#include "machines/joints/jointed_machine_part.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// The forklift of the game's content on flat ground, working, with the game's cargo types.
class ForkliftTest : public ContentMachineTest {
protected:
    ForkliftTest() {
        forklift = &SpawnOnGround("Forklift", "machines/forklift", 80);
        EXPECT_TRUE(forklift->SetState(Machine::kWorking));
        RunFrames(2);
    }

    CargoAttachPoint& Forks() { return PartOf<CargoAttachPoint>(*forklift, kForks); }

    static constexpr std::string_view kForks = "Body/Mast/Inner Mast/Carriage/Forks";

    Machine* forklift = nullptr;
};

TEST_F(ForkliftTest, TheForksTakeAPalletLiftItToTheTopOfTheMastAndSetItDownAgain) {
    CargoAttachPoint& forks = Forks();
    const Vector3 low = forks.GetTransform().Position();
    EXPECT_LT(low.y, 0.2f) << "at rest the forks lie on the ground";

    // A pallet standing where the forks have slid under it is offered to them, and the action takes it.
    const Vector3 at{low.x, 0.0f, low.z};
    const std::string id = cargo->CreateInstance("BrickPallet", {}, {}, {}, at, forklift->GetTransform().Rotation(), 0);
    CargoComponent& pallet = *cargo->SpawnObject(*cargo->FindPiece(id), true);
    RunSeconds(0.5);
    ASSERT_EQ(forks.GetCandidate(), Ref<CargoComponent>(pallet));
    PressAction();
    ASSERT_TRUE(forks.IsAttached());
    EXPECT_FALSE(forks.AllowsLeave());

    // Both stages of the mast rise on the lift axis, and the forks with the load reach over 3 m; the counterweight
    // keeps the truck on its four wheels, tilted back or not.
    Axis("Boom", 1, 9);
    Axis("Bucket", -1, 2);
    RunSeconds(1);
    for (const std::string_view stage : {"Body/Mast/Inner Mast", "Body/Mast/Inner Mast/Carriage"}) {
        auto& part = PartOf<JointedMachinePart>(*forklift, stage);
        EXPECT_GT(part.GetPosition(), 0.95f) << stage << " stands at the top of its travel";
    }
    const Transform& point = forks.GetTransform();
    EXPECT_GT(point.Position().y, 3.0f);
    EXPECT_GT(point.Forward().y, 0.05f) << "tilted back, the fork tips point up";
    EXPECT_LT((pallet.GetTransform().Position() - point.Position()).Magnitude(), 0.01f) << "the load rides the forks";
    EXPECT_GT(forklift->GetTransform().Up().y, 0.97f);

    // Down again and level, the action sets it on the ground, where it stays when the forks pull away.
    Axis("Bucket", 1, 2);
    Axis("Boom", -1, 9);
    PressAction();
    EXPECT_FALSE(forks.IsAttached());
    EXPECT_TRUE(pallet.IsFree());
    RunSeconds(1.5);
    EXPECT_NEAR(pallet.GetTransform().Position().y, 0.0f, 0.1f);
}

/// A load travels low: with the forks raised the forklift drives at walking pace, and at full speed once they are
/// down again.
TEST_F(ForkliftTest, WithItsForksRaisedItDrivesOnlyAtWalkingPace) {
    auto& mast = PartOf<JointedMachinePart>(*forklift, "Body/Mast/Inner Mast");
    // Its speed after a few seconds on the pedal; then back about as far, to stay on the ground.
    const auto topSpeed = [&] {
        EXPECT_TRUE(forklift->SetState(Machine::kDriving));
        mapper.SetVirtualAxis(CruiseControl::kPedalAxis, 1);
        RunSeconds(5);
        const float speed = forklift->GetSpeedKmh();
        mapper.SetVirtualAxis(CruiseControl::kPedalAxis, -1);
        RunSeconds(9);
        mapper.SetVirtualAxis(CruiseControl::kPedalAxis, 0);
        RunSeconds(3);
        EXPECT_TRUE(forklift->SetState(Machine::kWorking));
        RunFrames(2);
        return speed;
    };
    Axis("Boom", 1, 1);
    EXPECT_LT(mast.GetPosition(), 0.15f);
    EXPECT_GT(topSpeed(), 12.0f) << "the forks just off the ground";
    Axis("Boom", 1, 3);
    EXPECT_GT(mast.GetPosition(), 0.5f);
    const float raised = topSpeed();
    EXPECT_GT(raised, 3.0f) << "the forks up";
    EXPECT_LT(raised, 7.5f) << "the throttle is cut past 5 km/h";
    Axis("Boom", -1, 6);
    EXPECT_GT(topSpeed(), 12.0f) << "the forks down again";
    EXPECT_TRUE(TakeErrors().empty());
}

} // namespace
} // namespace sitework::test
