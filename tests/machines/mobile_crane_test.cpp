#include "cargo/hook/hook_winch.h"
#include "cargo/manager/cargo_manager.h"
#include "data/config/game_flags.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "machines/content_machine_fixture.h"
#include "machines/core/machine.h"
#include "machines/joints/jointed_machine_part.h"

#include <gtest/gtest.h>

#include <array>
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

} // namespace
} // namespace sitework::test
