#include "engine_api/physics/physics.h"
#include "engine_api/physics/raycast_hit.h"
#include "machines/actions/machine_context_actions.h"
#include "machines/core/machine.h"
#include "machines/fleet/machine_record.h"
#include "machines/machine_fixture.h"
#include "ui/context_menu/context_menu.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace sitework::test {
namespace {

using ::testing::ElementsAre;

class MachineContextActionsTest : public MachineTest {
protected:
    /// The slots of what the menu offers now, in the order handed out.
    static std::vector<int> Slots(MachineContextActions& actions) {
        std::vector<int> slots;
        for (const ContextMenuEntry& entry : actions.GetContextEntries()) {
            slots.push_back(entry.slot);
        }
        return slots;
    }
};

TEST_F(MachineContextActionsTest, TheControlledTruckOffersRecoverCouplingLightsSendAwayAndItsIndicators) {
    Machine& truck = SpawnMachine("name: Truck\nprefab: machines/flatbed_truck\n");
    truck.GetRecord()->state = MachineRecord::kInUse;
    auto& actions = *truck.GetGameObject().GetComponentInChildren<MachineContextActions>();
    EXPECT_EQ(actions.GetContextCaption(), "Flatbed truck") << "the model as the player reads it";
    EXPECT_FALSE(actions.GetContextColliders().empty()) << "a touch on the truck finds it";

    // Not in the player's hands: take it over, or send it to the depot.
    EXPECT_THAT(Slots(actions), ElementsAre(0, 1, 7));
    EXPECT_NE(actions.GetContextEntries().front().label.find("Drive"), std::string::npos);

    truck.Activate();
    RunFrames(2);
    // Recover, couple at the hitch, strap the load, lights, beacons, to the depot, and the indicators last.
    EXPECT_THAT(Slots(actions), ElementsAre(4, 2, 5, 6, 3, 1, 7));
    const auto& entries = actions.GetContextEntries();
    EXPECT_TRUE(
        std::all_of(entries.begin(), entries.end(), [](const ContextMenuEntry& e) { return !e.label.empty(); }));
    EXPECT_TRUE(entries[1].enabled) << "a hitch at rest may couple";
    EXPECT_FALSE(entries[2].enabled) << "an empty bed has nothing to strap down";

    // A rented machine is sent back, not to the depot.
    const std::string toDepot = entries[5].label;
    truck.GetRecord()->state = MachineRecord::kRented;
    EXPECT_NE(actions.GetContextEntries()[5].label, toDepot);
}

TEST_F(MachineContextActionsTest, ARayFromAboveFindsTheTruckForTheMenu) {
    Machine& truck = SpawnMachine("name: Truck\nprefab: machines/flatbed_truck\n");
    RunFixedSteps(2);
    std::array<RaycastHit, 8> hits;
    const Vector3 top = truck.GetBodyTransform().Position() + Vector3{0, 20, 0};
    const auto found = Physics::RaycastNonAlloc(Ray{top, Vector3::Down()}, hits, 80.0f, {LayerMask::All()});
    ASSERT_FALSE(found.empty());
    std::vector<Ref<Collider>> colliders;
    for (const RaycastHit& hit : found) {
        colliders.push_back(hit.collider);
    }
    EXPECT_TRUE(ContextMenu::PickProvider(colliders)) << found.size() << " hits";
}

TEST_F(MachineContextActionsTest, ALowLoaderOffersNoDriveAndNoLightsOfItsOwn) {
    Machine& trailer = SpawnMachine("name: Trailer\nprefab: machines/low_loader\n");
    trailer.GetRecord()->state = MachineRecord::kInUse;
    auto& actions = *trailer.GetGameObject().GetComponentInChildren<MachineContextActions>();
    const auto& entries = actions.GetContextEntries();
    EXPECT_TRUE(std::none_of(entries.begin(), entries.end(), [](const ContextMenuEntry& e) { return e.slot == 0; }))
        << "nobody drives a trailer";
    EXPECT_TRUE(std::none_of(entries.begin(), entries.end(), [](const ContextMenuEntry& e) { return e.slot == 6; }));
}

} // namespace
} // namespace sitework::test
