/*
 * Checks how an outlet draws material from its machine's store and hands it to a tank or a
 * deposit, on small kinematic machines built from YAML. The fixture's helpers spawn a spreader
 * with a store and an outlet, then bind the two, and the tests drive the outlet through its
 * switch, its update or a direct delivery call. Amounts are in cubic metres while fill levels are
 * fractions, so a level of 0.5 in the 10 m³ store means 5 m³.
 */
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "locations/installations/material_deposit.h"
#include "machines/machine_fixture.h"
#include "machines/parts/fill_container.h"
#include "machines/parts/switch_group.h"
#include "machines/tools/dump_state.h"
#include "machines/tools/material_dump.h"
#include "machines/visual/texture_scroller.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// A spreader whose store is a tank of 10 m³, and a second machine's tank of 1 m³ to pour into.
class MaterialDumpTest : public MachineTest {
protected:
    MaterialDumpTest() { Instantiate(Resources::LoadPrefab("ui/popups/popups")); }

    /// A kinematic machine whose body holds its bounds and `parts`, lines of the body's children.
    Machine& SpawnKinematic(std::string_view name, std::string_view parts) {
        return SpawnMachine(OneBodyMachineYaml(name, parts));
    }
    /// `outletFields` go into the dump's fields, `parts` are more children of the body.
    Machine& SpawnSpreader(float storeLevel, std::string_view outletFields = "", std::string_view parts = "") {
        // Doubled braces are literal YAML braces to fmt; the three single pairs take the level,
        // the outlet fields and the extra parts. `outletFields` lands right behind `startDelay:
        // 0.5`, so it has to begin with a comma, and `parts` has to bring the six-space indent of
        // its sibling entries.
        return SpawnKinematic(
            "Spreader",
            fmt::format(
                R"(      - {{name: Store, FillContainer: {{stateMask: 6, id: 2, baseCapacity: 10, fillLevel: {}}}}}
      - {{name: Outlet, MaterialDump: {{stateMask: 6, id: 3, startDelay: 0.5{}}}}}
{})",
                storeLevel, outletFields, parts));
    }
    /// A place that buys material, under the spreader's outlet.
    void SpawnBay() {
        // The trigger spans heights -2 to -1 and the floor's top lies at -2.9, so anything looking
        // straight down from the outlet meets the trigger first.
        Spawn(R"(name: Bay
position: [0, -3, 0]
MaterialDeposit: {locationName: Nowhere}
children:
  - {name: Floor, layer: 20, BoxCollider: {size: [8, 0.2, 8]}}
  - {name: Tap Box, position: [0, 1.5, 0], BoxCollider: {size: [20, 1, 20], isTrigger: true}}
)");
    }
    FillContainer& Receiver() {
        Machine& tanker = SpawnKinematic(
            "Tanker", "      - {name: Tank, FillContainer: {stateMask: 6, id: 2, baseCapacity: 1, fillLevel: 0}}");
        return PartOf<FillContainer>(tanker, "Body/Tank");
    }
    // Binds the store explicitly. A test about an outlet that finds its store by itself must fetch
    // the part with PartOf instead.
    MaterialDump& Dump(Machine& machine) {
        MaterialDump& dump = PartOf<MaterialDump>(machine, "Body/Outlet");
        dump.SetSource(&PartOf<FillContainer>(machine, "Body/Store"));
        return dump;
    }
};

TEST_F(MaterialDumpTest, SwitchingOnWithAnEmptyStoreLeavesItOff) {
    Machine& spreader = SpawnSpreader(0);
    MaterialDump& dump = Dump(spreader);
    dump.SetActive(true);
    EXPECT_FALSE(dump.IsActive());
    PartOf<FillContainer>(spreader, "Body/Store").SetAmount(1);
    dump.SetActive(true);
    EXPECT_TRUE(dump.IsActive());
}

// The offset accumulates, so each check builds on the one before: one idle second brings the belt
// to -0.5, and the dispensing second carries it a full unit forward, to 0.5.
TEST_F(MaterialDumpTest, TheConveyorCreepsBackWhileLoadedRunsWhileDispensingAndStopsWhenEmpty) {
    Machine& spreader =
        SpawnSpreader(0.5f, ", scroller: ../Belt", "      - {name: Belt, TextureScroller: {stateMask: 6}}");
    auto& belt = PartOf<TextureScroller>(spreader, "Body/Belt");
    MaterialDump& dump = Dump(spreader);
    SpawnBay();
    spreader.Activate();
    spreader.GetBody()->SetKinematic(true); // held over the bay
    RunSeconds(1);
    EXPECT_NEAR(belt.GetTextureOffset().x, -0.5f, 0.05f) << "idle with material";
    dump.SetActive(true);
    ASSERT_TRUE(dump.IsActive());
    RunSeconds(1);
    EXPECT_NEAR(belt.GetTextureOffset().x, 0.5f, 0.05f) << "forward at full pace while dispensing";
    dump.SetActive(false);
    // Switching off alone would set the belt creeping back again, as the store still holds
    // material; it has to be emptied too. The short run lets the belt come to rest before its
    // offset is taken for the exact comparison.
    PartOf<FillContainer>(spreader, "Body/Store").SetAmount(0);
    RunSeconds(0.2f);
    const Vector2 stopped = belt.GetTextureOffset();
    RunSeconds(1);
    EXPECT_EQ(belt.GetTextureOffset(), stopped) << "an empty store stops the belt where it is";
}

TEST_F(MaterialDumpTest, AnOutletLeftUnboundLetsOutItsMachinesStore) {
    Machine& spreader = SpawnSpreader(0.5f);
    MaterialDump& dump = PartOf<MaterialDump>(spreader, "Body/Outlet");
    dump.SetActive(true);
    EXPECT_TRUE(dump.IsActive()) << "the store is found and holds material";
}

TEST_F(MaterialDumpTest, TheProbeFindsAReceiverUnderThePlacesTapBox) {
    Machine& spreader = SpawnSpreader(0.5f);
    MaterialDump& dump = Dump(spreader);
    SpawnBay();
    RunFrames(2);
    // Called by hand, so that the probe has run just before its result is read; this spreader is
    // never activated here.
    dump.OnMachineUpdate();
    EXPECT_TRUE(dump.IsTargetValid()) << "a trigger is nothing to pour onto, and no cover for what lies below";
}

// The return value is the amount moved, and both sides must agree with it. The store starts with 1
// m³ and gives a share of 0.03; cut down to 0.01 it gives just that, which makes 0.04 in the tank,
// and a further call moves nothing.
TEST_F(MaterialDumpTest, ATankTakesItsShareButNeverMoreThanTheStoreHolds) {
    Machine& spreader = SpawnSpreader(0.1f);
    MaterialDump& dump = Dump(spreader);
    FillContainer& store = PartOf<FillContainer>(spreader, "Body/Store");
    FillContainer& tank = Receiver();
    const float before = store.GetAmount();
    EXPECT_NEAR(dump.DeliverToTank(tank), 0.03, 1e-5);
    EXPECT_NEAR(tank.GetAmount(), 0.03f, 1e-5f);
    EXPECT_NEAR(store.GetAmount(), before - 0.03f, 1e-5f);

    store.SetAmount(0.01f);
    EXPECT_NEAR(dump.DeliverToTank(tank), 0.01, 1e-5);
    EXPECT_NEAR(tank.GetAmount(), 0.04f, 1e-5f) << "the tank got only what was left";
    EXPECT_NEAR(store.GetAmount(), 0.0f, 1e-6f);
    EXPECT_EQ(dump.DeliverToTank(tank), 0.0);
}

TEST_F(MaterialDumpTest, ADepositTakesTheStoresOwnMaterialShareAfterShareAndNoOtherKind) {
    Machine& spreader = SpawnSpreader(0.5f);
    MaterialDump& dump = Dump(spreader);
    // Read from the store instead of written as a number, so that the test holds whichever
    // material the store starts with.
    const int material = PartOf<FillContainer>(spreader, "Body/Store").GetLoadState();
    MaterialDeposit& deposit =
        *Spawn("name: Deposit\nMaterialDeposit: {locationName: Nowhere}").GetComponent<MaterialDeposit>();
    EXPECT_NEAR(dump.DeliverToDeposit(deposit), 0.07, 1e-5);
    EXPECT_EQ(deposit.GetMaterialType(), material);
    EXPECT_NEAR(dump.DeliverToDeposit(deposit), 0.07, 1e-5) << "the second share is taken too";
    EXPECT_NEAR(deposit.GetCollectedAmount(), 0.14f, 1e-5f);

    MaterialDeposit& other =
        *Spawn("name: Other\nMaterialDeposit: {locationName: Nowhere}").GetComponent<MaterialDeposit>();
    // Picks a kind that surely differs from the store's: 2 if the store holds 4, otherwise 4. The
    // refused delivery must return 0 and leave the deposit's 1 m³ as it was.
    other.AddMaterial(static_cast<std::uint8_t>(material == 4 ? 2 : 4), 1.0f);
    EXPECT_EQ(dump.DeliverToDeposit(other), 0.0);
    EXPECT_FLOAT_EQ(other.GetCollectedAmount(), 1.0f);
}

TEST_F(MaterialDumpTest, TheSaveKeepsTheSwitchAndTheMetRequirements) {
    Machine& spreader = SpawnSpreader(0.5f);
    MaterialDump& dump = Dump(spreader);
    dump.SetActive(true);
    dump.WriteSaveState();
    // The cast gives null for a missing state or one of another type, and the assertion then ends
    // the test before the pointer is used.
    const auto* state = dynamic_cast<const DumpState*>(dump.saveState.get());
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->active);
    EXPECT_TRUE(state->requirementsMet);
    // Switched off after the state was written, so that only reading the state back can turn the
    // outlet on again.
    dump.SetActive(false);
    dump.ReadSaveState();
    EXPECT_TRUE(dump.IsActive());
}

// A group with no flags is valid, as no flag lacks its object; a single flag beside an empty
// object list is enough to fail it.
TEST(SwitchGroupTest, IsValidOnlyWithAnObjectForEveryFlag) {
    SwitchGroup group;
    EXPECT_TRUE(group.Validate());
    group.activeInState1 = {true};
    EXPECT_FALSE(group.Validate()) << "a flag without its object";
}

} // namespace
} // namespace sitework::test
