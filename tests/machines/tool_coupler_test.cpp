/*
 * Drives a coupler through picking up, holding and releasing a fork that lies in its trigger. The
 * fixture spawns ground, truck and fork, then activates the truck and runs physics steps, so a
 * test body starts with the fork already found. From there the tests either call the enter and
 * exit handlers directly or go through `UseCoupler`, which attaches a free tool and lets go of a
 * held one.
 */
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "machines/coupling/tool_coupler.h"
#include "machines/machine_fixture.h"
#include "machines/parts/part_station.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sitework::test {
namespace {

/// The test truck with a quick coupler on its nose, and a pallet fork lying in front of it on the ground.
class ToolCouplerTest : public MachineTest {
protected:
    ToolCouplerTest() {
        Spawn("name: Ground\nBoxCollider: {size: [60, 1, 60], center: [0, -0.5, 0]}");
        truck = &SpawnMachine(std::string(kTestTruck) + R"(      - name: Coupler
        position: [0, 1, 5]
        SphereCollider: {radius: 1.5, isTrigger: true}
        ToolCoupler: {stateMask: 2, pointName: Front, mount: Mount, indicator: Indicator, eventSource: .}
        children:
          - {name: Mount, position: [0, 0, 0.5]}
          - {name: Indicator}
)");
        // `keys` and `entries` pair up by index: `Front`, the coupler's `pointName`, is second, so
        // its `toolPosition` is the one that counts. The box is 1 high and centred at y 0.5, so it
        // starts resting on the ground's top at y 0.
        fork = &Spawn(R"(name: Fork
position: [0.3, 0.5, 6]
BoxCollider: {size: [1, 1, 1]}
PartStation:
  keys: [Rear, Front]
  entries: [{}, {toolPosition: [0, -0.2, 0.6]}]
  parts: [Tines]
children:
  - {name: Tines, CountingPart: {stateMask: 2}}
)");
        coupler = &PartOf<ToolCoupler>(*truck, "Body/Coupler");
        station = fork->GetComponent<PartStation>().Get();
        truck->Activate();
        // The trigger needs physics steps to report the fork; without them the first test would
        // find no tool.
        RunFixedSteps(3);
    }

    bool TruckHasTines() const {
        const auto& parts = truck->GetParts();
        const Ref<MachineComponent> tines = station->parts.front();
        return std::find(parts.begin(), parts.end(), tines) != parts.end();
    }
    void UseCoupler() {
        // The routine spreads over frames, so its result is checked after three of them.
        coupler->StartCouplerRoutine();
        RunFrames(3);
    }

    Machine* truck = nullptr;
    GameObject* fork = nullptr;
    ToolCoupler* coupler = nullptr;
    PartStation* station = nullptr;
};

TEST_F(ToolCouplerTest, FindsTheFirstToolInReachAndKeepsItWhileOtherThingsPass) {
    ASSERT_TRUE(coupler->GetKindHandler()); // it listens before it knows any tool
    EXPECT_EQ(coupler->GetTool().Get(), station);
    EXPECT_TRUE(truck->GetTransform().Find("Body/Coupler/Indicator")->GetGameObject().IsActiveSelf());

    GameObject& cone = Spawn("name: Cone\nposition: [0, 0.5, 4]\nBoxCollider: {size: [0.5, 0.5, 0.5]}");
    // The cone was never the tool, so its exit must not clear the fork.
    coupler->HandleExit(*cone.GetComponent<Collider>());
    EXPECT_EQ(coupler->GetTool().Get(), station);
    coupler->HandleExit(*fork->GetComponent<Collider>());
    EXPECT_FALSE(coupler->GetTool());
}

TEST_F(ToolCouplerTest, AttachesOntoTheMountAndDropsTheToolOntoTheGroundBelow) {
    UseCoupler();
    ASSERT_TRUE(coupler->IsAttached());
    Transform& mount = truck->GetTransform().Find("Body/Coupler/Mount")->GetTransform();
    EXPECT_EQ(fork->GetTransform().Parent().Get(), mount.Parent().Get());
    // With the mount at z 0.5 under the coupler and the entry's offset of 0.6, the fork sits at
    // (0, -0.2, 1.1) in the coupler's space.
    EXPECT_LT(Vector3::Distance(fork->GetTransform().Position(), mount.TransformPoint({0, -0.2f, 0.6f})), 1e-4f);
    EXPECT_TRUE(TruckHasTines());
    EXPECT_FALSE(coupler->GetKindHandler()); // deaf while it holds a tool
    EXPECT_FALSE(truck->GetTransform().Find("Body/Coupler/Indicator")->GetGameObject().IsActiveSelf());

    const Vector3 held = fork->GetTransform().Position();
    UseCoupler();
    EXPECT_FALSE(coupler->IsAttached());
    EXPECT_FALSE(fork->GetTransform().Parent());
    RunSeconds(1);
    const Vector3 dropped = fork->GetTransform().Position();
    // Height is zeroed on both sides, leaving sideways drift alone to be measured.
    EXPECT_LT(Vector3::Distance({dropped.x, 0, dropped.z}, {held.x, 0, held.z}), 0.01f) << "straight down";
    EXPECT_LE(dropped.y, held.y + 1e-3f);
    EXPECT_FALSE(TruckHasTines());
    EXPECT_TRUE(coupler->GetKindHandler());
    EXPECT_EQ(coupler->GetTool().Get(), station); // still in reach: the next use picks it up again
}

TEST_F(ToolCouplerTest, AToolWithoutItsPointNameIsNeverTaken) {
    // The fork was accepted in the constructor while it still had `Front`, so it has to leave
    // before its keys change and enter again to be judged by the new ones.
    coupler->HandleExit(*fork->GetComponent<Collider>());
    station->keys = {"Rear"};
    coupler->HandleEnter(*fork->GetComponent<Collider>());
    EXPECT_FALSE(coupler->GetTool());
    UseCoupler();
    EXPECT_FALSE(coupler->IsAttached());
}

} // namespace
} // namespace sitework::test
