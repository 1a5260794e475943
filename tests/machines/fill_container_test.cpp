/*
 * Checks how a fill container keeps its level, a share of its capacity from 0 to 1, in step with
 * amounts set from outside, and how that level passes through a save state. A tank is spawned as a
 * part of a one-body machine, driven through its setters and read back.
 */
#include "engine_api/objects/game_object.h"
#include "machines/machine_fixture.h"
#include "machines/parts/control_value_state.h"
#include "machines/parts/fill_container.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sitework::test {
namespace {

class FillContainerTest : public MachineTest {
protected:
    // The argument is a YAML flow map pasted in as the container's fields, so it must bring its
    // own braces. The part is then found under "Body/Tank".
    Machine& SpawnTank(std::string_view tank) {
        return SpawnMachine(
            OneBodyMachineYaml("Tanker", fmt::format("      - {{name: Tank, FillContainer: {}}}\n", tank)));
    }
};

TEST_F(FillContainerTest, AmountsAreClampedToTheCapacityAndATankOfNoSizeStaysAsItIs) {
    Machine& machine = SpawnTank("{stateMask: 6, id: 2, baseCapacity: 10, fillLevel: 0.5}");
    FillContainer& tank = PartOf<FillContainer>(machine, "Body/Tank");
    EXPECT_EQ(tank.GetGameObject().Layer(), FillContainer::kParticleTargetLayer);
    tank.SetAmount(2 * tank.GetCapacity());
    EXPECT_EQ(tank.GetFillLevel(), 1.0f);
    tank.SetAmount(-3);
    EXPECT_EQ(tank.GetFillLevel(), 0.0f);
    tank.SetFillLevel(0.25f);
    EXPECT_FLOAT_EQ(tank.GetAmount(), 0.25f * tank.GetCapacity());

    Machine& empty = SpawnTank("{stateMask: 6, id: 2, baseCapacity: 0, fillLevel: 0.5}");
    FillContainer& none = PartOf<FillContainer>(empty, "Body/Tank");
    // Dividing 4 by a capacity of 0 would spoil the level, so the call has to leave the prefab's
    // 0.5 alone.
    none.SetAmount(4);
    EXPECT_EQ(none.GetFillLevel(), 0.5f) << "no NaN from a capacity of 0";
}

TEST_F(FillContainerTest, SavesItsLevelUnlessToldNotTo) {
    Machine& machine = SpawnTank("{stateMask: 6, id: 2, baseCapacity: 10, fillLevel: 0.3}");
    FillContainer& tank = PartOf<FillContainer>(machine, "Body/Tank");
    tank.SetFillLevel(0.8f);
    tank.WriteSaveState();
    const auto* state = dynamic_cast<const ControlValueState*>(tank.saveState.get());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->value, 0.8f);
    // Moved off the saved 0.8 first, so that only a real restore can bring 0.8 back.
    tank.SetFillLevel(0.1f);
    tank.ReadSaveState();
    EXPECT_EQ(tank.GetFillLevel(), 0.8f);

    Machine& fixed = SpawnTank("{stateMask: 6, id: 2, baseCapacity: 10, fillLevel: 0.3, noSave: true}");
    FillContainer& prefabLevel = PartOf<FillContainer>(fixed, "Body/Tank");
    // A copy of the first tank's state, holding 0.8: even with a state at hand, noSave keeps the
    // level at 0.3.
    prefabLevel.saveState = std::make_shared<ControlValueState>(*state);
    prefabLevel.ReadSaveState();
    EXPECT_EQ(prefabLevel.GetFillLevel(), 0.3f) << "keeps the prefab's level";
}

} // namespace
} // namespace sitework::test
