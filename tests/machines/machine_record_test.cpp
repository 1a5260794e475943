/*
 * Checks the fleet's record of one machine by itself: its features, fleet states, tags, condition,
 * cloning and saving. Each test fills a fresh MachineRecord by hand and spawns no machine, so the
 * answers come from the record's own fields. Machine is needed just for its state names, which the
 * feature names are compared with.
 */
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"

#include <gtest/gtest.h>

#include <set>

namespace sitework {
namespace {

TEST(MachineRecordTest, FeaturesAnswerByIdLevelAndValue) {
    MachineRecord record;
    record.builtInFeature = 2;
    EXPECT_TRUE(record.HasFeature(2)); // built in, with an empty list
    EXPECT_EQ(record.GetFeatureLevel(8), 1);

    // The entry holds id 8, level 2 and value 1.5. A level asked for is a minimum: level 1 is met
    // by the 2 held, level 3 is not. The value must suffice as well, so asking for 2.0 fails
    // although the level would do.
    record.features = {{8, 2, 1.5f}};
    EXPECT_TRUE(record.HasFeatureLevel(8, 2));
    EXPECT_FALSE(record.HasFeatureLevel(8, 3));
    EXPECT_TRUE(record.HasFeatureValue(8, 1, 1.5f));
    EXPECT_FALSE(record.HasFeatureWith({8, 1, 2.0f}));

    record.SetFeatureLevel(8, 1); // lower: nothing changes
    EXPECT_EQ(record.features[0].amount, 1.5f);
    record.SetFeatureLevel(8, 3); // higher: the value starts again at 0
    EXPECT_EQ(record.features[0].order, 3);
    EXPECT_EQ(record.features[0].amount, 0.0f);
    // An id not yet in the list gets an entry of its own beside the one for 8, which makes two.
    record.SetFeatureLevel(16, 1);
    EXPECT_EQ(record.features.size(), 2u);
}

// A feature says what a machine does for a job and a state what it is doing: each feature bit has a name of its own,
// none of them a state's (bit 2 carries cargo, where state 2 is "Driving"; bit 8192 spreads, where state 8192 is
// named "Rolling").
TEST(MachineRecordTest, EveryFeatureBitHasANameOfItsOwn) {
    std::set<int> names;
    // Doubling from 2 to 131072 visits 17 single bits; 262144, the next one, has no name and is
    // tried below.
    for (std::int32_t bit = 2; bit <= 131072; bit *= 2) {
        const int name = MachineRecord::GetFeatureTextId(bit);
        EXPECT_NE(name, 0) << bit;
        EXPECT_NE(name, Machine::GetStateTextId(bit)) << bit;
        // insert() answers false in second when the name is already in the set, so a name given
        // twice fails at the higher of its two bits.
        EXPECT_TRUE(names.insert(name).second) << bit << " shares its name with a lower bit";
    }
    for (const std::int32_t notOne : {-2, 0, 1, 3, 262144}) {
        EXPECT_EQ(MachineRecord::GetFeatureTextId(notOne), 0) << notOne;
    }
}

TEST(MachineRecordTest, StatesTellWhereTheMachineIs) {
    struct Case {
        std::int32_t state;
        bool inWorld, bought, owned, switchable;
    };
    // The columns follow Case: state, in the world, bought, owned, switchable. Owned is wider than
    // bought: a rented machine counts as owned. Owned does not mean switchable either, as the
    // kAtSite row shows.
    const Case cases[] = {
        {MachineRecord::kNotOwned, false, false, false, false}, {MachineRecord::kRented, true, false, true, true},
        {MachineRecord::kInUse, true, true, true, true},        {MachineRecord::kAtDepot, false, true, true, true},
        {MachineRecord::kOnMission, true, false, true, true},   {MachineRecord::kAtSite, true, false, true, false},
    };
    MachineRecord record;
    // The kind stays the same for all rows, so the answers differ by state alone.
    record.kindFlags = MachineRecord::kDrivableB;
    for (const Case& test : cases) {
        record.state = test.state;
        EXPECT_EQ(record.IsInWorld(), test.inWorld) << test.state;
        EXPECT_EQ(record.IsBought(), test.bought) << test.state;
        EXPECT_EQ(record.IsOwned(), test.owned) << test.state;
        EXPECT_EQ(record.IsSwitchable(), test.switchable) << test.state;
    }
}

TEST(MachineRecordTest, TagsAreKeptOnceAndConditionStaysWithinZeroAndOne) {
    MachineRecord record;
    EXPECT_TRUE(record.AddTag("Quarry"));
    EXPECT_FALSE(record.AddTag("Quarry"));
    EXPECT_EQ(record.tags.size(), 1u);
    EXPECT_TRUE(record.RemoveTag("Quarry"));
    EXPECT_FALSE(record.HasAnyTag());

    record.state = MachineRecord::kAtDepot;
    record.ChangeCondition(0.5f);
    EXPECT_EQ(record.GetCondition(), 1.0f);
    // From 1.0 this would come to -0.5, which is held at 0.
    record.ChangeCondition(-1.5f);
    EXPECT_EQ(record.GetCondition(), 0.0f);
}

TEST(MachineRecordTest, ACloneCarriesTheCatalogueAndStartsNew) {
    MachineRecord record;
    record.id = 12;
    record.price = 250000;
    record.state = MachineRecord::kInUse;
    record.SetCondition(0.3f);
    record.AddTag("Harbour");
    // Id and price are copied, while state, condition and tags go back to those of a new machine,
    // whatever the source had.
    const MachineRecord clone = record.Clone();
    EXPECT_EQ(clone.id, 12);
    EXPECT_EQ(clone.price, 250000);
    EXPECT_EQ(clone.state, MachineRecord::kNotOwned);
    EXPECT_EQ(clone.GetCondition(), 1.0f);
    EXPECT_FALSE(clone.HasAnyTag());
}

TEST(MachineRecordTest, ASaveRecordOfAMachineNotInTheWorldHoldsTheRecordAlone) {
    MachineRecord record;
    record.id = 5;
    record.state = MachineRecord::kAtDepot;
    record.SetCondition(0.75f);
    record.SetDepotTime(30);
    // With no machine in the world to ask, the save record is filled from the record's own id,
    // state, condition and timers, and there are no footprint corners to give.
    record.CreateSaveRecord();
    EXPECT_EQ(record.saveRecord.id, 5);
    EXPECT_EQ(record.saveRecord.state, MachineRecord::kAtDepot);
    EXPECT_EQ(record.saveRecord.condition, 0.75f);
    EXPECT_EQ(record.saveRecord.timers[MachineSaveState::kDepotTime], 30.0f);
    EXPECT_FALSE(record.GetFootprintCorners());
}

} // namespace
} // namespace sitework
