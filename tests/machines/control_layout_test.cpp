/*
 * Checks how control names and spawned machines turn into bit masks and slot values, kept apart
 * for each machine state. The first two tests fill a ControlGroup and a ControlLayout by hand, so
 * their expected numbers follow from the calls above them. The others spawn a machine from a
 * prefab, let ControlLayout::Build derive the layout and then read its groups by state. Exact mask
 * comparisons also rule out extra bits, while HasBits and masked comparisons leave the other bits
 * open.
 */
#include "data/config/game_options.h"
#include "machine_fixture.h"
#include "machines/controls/control_layout.h"
#include "machines/core/machine.h"
#include "support/engine_test.h"

namespace sitework {
namespace {

using ControlLayoutTest = test::EngineTest;
using MachineControlLayoutTest = test::MachineTest;

TEST(ControlGroup, EachControlNameLandsInItsSlotAndCategory) {
    ControlGroup group;
    // Values start at 10, so a slot left at zero fails the check below, even slot 0.
    for (std::size_t slot = 0; slot < ControlGroup::kSlotCount; ++slot) {
        group.SetSlot(ControlGroup::kControlNames[slot], static_cast<std::int32_t>(slot) + 10);
    }
    // Written before the slots are read back: had either name landed in a slot, that slot would
    // now hold 99 instead of its own value. "Blade" has a category all the same, as the table
    // below shows.
    group.SetSlot("Horn", 99);
    group.SetSlot("Blade", 99);
    for (std::size_t slot = 0; slot < ControlGroup::kSlotCount; ++slot) {
        EXPECT_EQ(group.GetSlot(static_cast<ControlGroup::Slot>(slot)), static_cast<std::int32_t>(slot) + 10);
    }
    // Two names may share a category, as Swing and Stick do. Names are case-sensitive: "swing" and
    // "blade" yield 0, as the unknown "Horn" does.
    const std::pair<std::string_view, std::int32_t> categories[] = {
        {"Swing", 256},  {"Stick", 256},   {"Bucket", 512},
        {"Boom", 512},   {"Rotate", 1024}, {"Extend", 1024},
        {"Toggle", 128}, {"Action", 2048}, {"Blade", ControlGroup::kBladeLever},
        {"Horn", 0},     {"swing", 0},     {"blade", 0},
    };
    for (const auto& [name, category] : categories) {
        EXPECT_EQ(ControlGroup::CategoryOf(name), category) << name;
    }
}

TEST_F(ControlLayoutTest, GroupsExistForTheGivenStatesAndAnAbsentStateReadsEmpty) {
    // The second argument is a set of state bits: 6 is 2 | 4, hence two groups.
    ControlLayout layout(MachineKind::Road, 6);
    EXPECT_EQ(layout.GetGroups().size(), 2u);
    // Of the states 2 and 8 only 2 has a group, so the bits for 8 are dropped and no group is
    // created for it.
    layout.AddBits(2 | 8, 16);
    layout.AddInputB(4, "Boom", 7);
    layout.AddInputB(4, "Horn", 3); // not a control name: changes nothing
    EXPECT_TRUE(layout.HasBits(2, 16));
    EXPECT_FALSE(layout.HasBits(4, 16));
    EXPECT_FALSE(layout.HasBits(8, ~0)) << "no group for state 8";
    EXPECT_EQ(layout.GetGroup(8).mask, 0);
    // Equality shows that neither the 16 added for state 2 nor the "Horn" input reached this
    // group.
    EXPECT_EQ(layout.GetGroup(4).mask, ControlGroup::kRightStick);
    EXPECT_EQ(layout.GetGroup(4).GetSlot(ControlGroup::kSlotD), 7);
}

TEST_F(MachineControlLayoutTest, TheExcavatorDrivesOnItsTracksAndWorksItsArmOnTwoSticks) {
    Machine& excavator = SpawnMachine("name: Excavator\nprefab: machines/tracked_excavator\n");
    const ControlLayout layout = ControlLayout::Build(excavator);
    EXPECT_EQ(layout.GetMachineKind(), MachineKind::Tracked);
    const ControlGroup working = layout.GetGroup(Machine::kWorking);
    EXPECT_EQ(working.mask, ControlGroup::kLeftStick | ControlGroup::kRightStick | ControlLayout::kStateToggleBit);
    const ControlGroup driving = layout.GetGroup(Machine::kDriving);
    // Only the stick bits are tested here, so driving may carry other controls.
    EXPECT_EQ(driving.mask & (ControlGroup::kLeftStick | ControlGroup::kRightStick), 0)
        << "the arm does not move while driving";
    EXPECT_TRUE(layout.HasBits(Machine::kDriving, ControlLayout::kStateToggleBit));

    Machine& truck = SpawnMachine("name: Truck\nprefab: machines/flatbed_truck\n");
    const ControlLayout truckLayout = ControlLayout::Build(truck);
    EXPECT_EQ(truckLayout.GetGroup(Machine::kDriving).mask, 2 | 4 | 8 | 16) << "pedals, lever and steering";
    EXPECT_FALSE(truckLayout.HasBits(Machine::kDriving, ControlLayout::kStateToggleBit)) << "it only drives";
    for (const ControlLayout* other : {&layout, &truckLayout}) {
        for (const auto& [state, group] : other->GetGroups()) {
            EXPECT_EQ(group.mask & ControlGroup::kBladeLever, 0) << "no blade in state " << state;
        }
    }
}

TEST_F(MachineControlLayoutTest, ABladeThatNoStickCarriesHasItsLeverWhileTheMachineDrivesAndAtWork) {
    for (const char* prefab : {"machines/crawler_dozer", "machines/motor_grader"}) {
        Machine& machine = SpawnMachine(std::string("name: Blade\nprefab: ") + prefab + "\n");
        const ControlLayout layout = ControlLayout::Build(machine);
        EXPECT_TRUE(layout.HasBits(Machine::kDriving, ControlGroup::kBladeLever)) << prefab;
        EXPECT_TRUE(layout.HasBits(Machine::kWorking, ControlGroup::kBladeLever)) << prefab;
    }
}

} // namespace
} // namespace sitework
