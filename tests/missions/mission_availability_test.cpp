/*
 * Checks whether a mission can be taken and what the player is told about it. Most tests build a
 * definition in memory, set the profile or the fleet to a known state, and then ask the definition
 * for its availability, its requirement text or its info text. Where another mission or the
 * definition file matters, the file is written first, a mission manager is spawned to load it, and
 * two frames pass before the question is asked. The fleet is likewise spawned first and then
 * changed through its records.
 */
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "foundation/containers/machine_requirement.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_document.h"
#include "missions/data/mission_manager.h"
#include "missions/data/mission_objective_data.h"
#include "missions/mission_fixture.h"
#include "texts/mission_basics.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

class MissionAvailabilityTest : public MissionTest {
protected:
    /// Writes a definition file where the manager finds it.
    void WriteDefinition(const MissionData& definition) {
        // The definition is wrapped in a document and written as its bytes, so what the manager
        // loads has gone through the serializer.
        MissionDocument document;
        document.mission.Add(definition);
        const Bytes bytes = document.ToBytes();
        WriteContent(fmt::format("missions/{}.mission", definition.name),
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    // Sets only the name and the unlock list; the other fields keep their defaults, so a test
    // shows just the conditions it depends on.
    static MissionData Named(std::string name, std::vector<std::string> unlocks = {}) {
        MissionData definition;
        definition.name = std::move(name);
        definition.unlocks = std::move(unlocks);
        return definition;
    }
};

TEST_F(MissionAvailabilityTest, TheExpansionStagesOfferItFromTheSmallest) {
    struct Case {
        std::vector<std::int32_t> stages;
        std::int32_t current;
        std::int32_t required;
    };
    // The list works as a lower bound set by its smallest entry. With {2, 3}, stage 1 still
    // requires 2, while stages 2 and 4 require nothing, which is reported as 0; an empty list also
    // gives 0.
    for (const Case& c : {Case{{2, 3}, 1, 2}, Case{{2, 3}, 2, 0}, Case{{2, 3}, 4, 0}, Case{{}, 1, 0}}) {
        Profile().SetEvoStage(c.current);
        MissionData definition = Named("job");
        definition.evoStages = c.stages;
        EXPECT_EQ(definition.GetAvailability().requiredEvoStage, c.required) << c.current;
    }
    MissionData exact = Named("exact");
    // An exact stage is no lower bound: at stage 4 the company is past 3, and 3 is still reported
    // as required.
    exact.exactEvoStage = 3;
    Profile().SetEvoStage(4);
    EXPECT_EQ(exact.GetAvailability().requiredExactEvoStage, 3);
}

TEST_F(MissionAvailabilityTest, AMissionIsUnlockedByACompletedMissionThatListsIt) {
    // The listed name only begins with the name of the locked mission, and yet this entry counts
    // as one that unlocks it.
    WriteDefinition(Named("first_job", {"second_job_extended"}));
    WriteDefinition(Named("other_job", {"second_job"}));
    Spawn("MissionManager: {missionNames: [first_job, other_job]}");
    RunFrames(2);
    MissionData locked = Named("second_job");
    // The lock applies to a mission that asks for it; without this flag the unlock lists would not
    // be put to the test.
    locked.needsUnlock = true;

    const MissionAvailability before = locked.GetAvailability();
    EXPECT_TRUE(before.locked);
    EXPECT_EQ(before.unlockedByName, "first_job"); // the first in load order, though only by a longer name

    // One of the two unlocking missions is enough: other_job stays undone and the lock is still
    // gone.
    Profile().RecordMissionResult("first_job", 60);
    EXPECT_FALSE(locked.GetAvailability().locked);
}

TEST_F(MissionAvailabilityTest, TheRequirementTextStopsAtTheFirstFailureWithoutText) {
    MissionData definition = Named("big_job");
    // Two conditions fail at once, the level and the single completion, so the test can tell a
    // text that stops at the first from one that gathers both.
    definition.requiredLevel = 5;
    definition.oneTime = true;
    Profile().RecordMissionResult("big_job", 60);
    // Stores the result in the definition's availability field, which the next line reads; the
    // mission result has to be recorded before it.
    definition.CheckAvailability();
    EXPECT_TRUE(definition.availability->alreadyDone);
    EXPECT_EQ(definition.BuildRequirementText(false, true), (std::pair<bool, std::string>{false, ""}));
    // With the first argument true the check goes on past the first failure, and the text names
    // both the finished mission and the missing level.
    const auto [available, text] = definition.BuildRequirementText(true, true);
    EXPECT_FALSE(available);
    EXPECT_NE(text.find("big_job"), std::string::npos);
    EXPECT_NE(text.find("level 5"), std::string::npos);

    MissionData open = Named("small_job");
    // An available mission also has an empty text, so a caller has to read the flag and not
    // conclude anything from the text being empty.
    EXPECT_EQ(open.BuildRequirementText(false, true), (std::pair<bool, std::string>{true, ""}));
}

TEST_F(MissionAvailabilityTest, AMachineThatTheJobLendsIsNoMachineTheCompanyLacks) {
    // A company that owns no machine, and a job whose tasks are done with a mixer (type 11).
    const auto jobWith = [](std::string name, std::vector<std::int32_t> lent) {
        MissionData job = Named(std::move(name));
        auto task = std::make_shared<MissionObjectiveData>();
        task->machineTypes = {11};
        job.stages.emplace_back().objectives.push_back(task);
        job.lentMachineTypes = std::move(lent);
        return job;
    };
    MissionData owned = jobWith("pour_with_your_own", {});
    EXPECT_EQ(owned.GetAvailability().missingMachineTypes, std::vector<std::int32_t>{11});
    EXPECT_FALSE(owned.BuildRequirementText(false, true).first);

    // The same job lending its mixer can be taken, names the mixer still, and the definition file keeps the loan.
    MissionData lent = jobWith("pour_with_a_lent_one", {11});
    const MissionAvailability open = lent.GetAvailability();
    // The loan takes type 11 out of both lists, the machines not owned and the machines not ready,
    // while the required types below still contain it.
    EXPECT_TRUE(open.missingMachineTypes.empty());
    EXPECT_TRUE(open.missingReadyMachineTypes.empty());
    EXPECT_TRUE(lent.BuildRequirementText(false, true).first);
    EXPECT_EQ(lent.GetRequiredMachineTypes(), std::vector<std::int32_t>{11});
    // Sends the job through its file and the manager, so the loan must survive being written and
    // read for the last expectation to hold.
    WriteDefinition(lent);
    Spawn("MissionManager: {missionNames: [pour_with_a_lent_one]}");
    RunFrames(2);
    const std::shared_ptr<MissionData> read = MissionManager::GetMissionInfo("pour_with_a_lent_one");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->lentMachineTypes, std::vector<std::int32_t>{11});
    EXPECT_TRUE(read->BuildRequirementText(false, true).first);
}

TEST_F(MissionAvailabilityTest, WhatALentMachineBringsIsNoEquipmentTheCompanyLacks) {
    // The dealer's milling machine (22) brings the milling equipment (feature 9); the company owns none.
    Spawn("FleetManager: {records: [{id: 22, modelName: Mill, features: [{id: 9, level: 1}]}]}");
    RunFrames(2);
    // The objective asks for the machine and for its equipment separately, so a loan that covered
    // only the machine type would leave feature 9 missing.
    const auto millingJob = [](std::string name, std::vector<std::int32_t> lent) {
        MissionData job = Named(std::move(name));
        auto task = std::make_shared<MissionObjectiveData>();
        task->machineTypes = {22};
        task->requiredFeatures = {MachineRequirement{9, 1, 0.0f}};
        job.stages.emplace_back().objectives.push_back(task);
        job.lentMachineTypes = std::move(lent);
        return job;
    };
    MissionData lent = millingJob("mill_with_a_lent_one", {22});
    const MissionAvailability open = lent.GetAvailability();
    EXPECT_TRUE(open.missingFeatures.empty());
    EXPECT_TRUE(open.missingReadyFeatures.empty());
    // Taken, the job tells that it lends the machine, not that the fleet has everything.
    const std::string told = lent.BuildInfoText();
    EXPECT_NE(told, Localization::GetText(text::kMissionFleetReady));
    // Formatting with an empty name leaves the sentence's fixed wording, so the sentence and the
    // machine's name can be looked for separately.
    EXPECT_NE(told.find(Localization::Format(text::kMissionLendsMachines, "")), std::string::npos) << told;
    EXPECT_NE(told.find(LocalizationManager::GetTextByName("Mill")), std::string::npos) << told;

    // Without the loan the machine is what is missing, named once, and not its equipment besides.
    MissionData owned = millingJob("mill_with_your_own", {});
    const MissionAvailability lacking = owned.GetAvailability();
    EXPECT_EQ(lacking.missingMachineTypes, std::vector<std::int32_t>{22});
    // Feature 9 is not owned either, but the missing machine 22 brings it, so it is left out of
    // the list.
    EXPECT_TRUE(lacking.missingFeatures.empty());
    EXPECT_NE(owned.BuildInfoText(), Localization::GetText(text::kMissionFleetReady));

    // Once the company has a mill of its own, the job lends none and the fleet has everything.
    FleetManager::Instance()->records.front().state = MachineRecord::kInUse;
    EXPECT_EQ(lent.BuildInfoText(), Localization::GetText(text::kMissionFleetReady));
}

TEST_F(MissionAvailabilityTest, TheSlabOfTheCompanysBuildingIsOpenToACompanyWithoutAMixer) {
    // Offered from level 2, the slab is the building's first work; the mixer stands in the dealer from level 4.
    const std::shared_ptr<MissionData> baked = BakeDefinition("missions/building_foundations");
    MissionData& slab = *baked;
    EXPECT_EQ(slab.lentMachineTypes, std::vector<std::int32_t>{11});
    // The mixer is still a required type; the loan only keeps it from being reported as missing.
    EXPECT_EQ(slab.GetRequiredMachineTypes(), std::vector<std::int32_t>{11});
    EXPECT_TRUE(slab.GetAvailability().missingMachineTypes.empty());
}

TEST_F(MissionAvailabilityTest, AJobNeedsTheMachineItNamesAndTheOnlyOneWithTheEquipmentOfAStageToCome) {
    // An excavator (2) and a second digger (7) both dig (feature 4); only the truck (1) tips (feature 8).
    Spawn(R"(FleetManager:
  records:
    - {id: 1, modelName: Truck, features: [{id: 8, level: 1}]}
    - {id: 2, modelName: Excavator, features: [{id: 4, level: 1}]}
    - {id: 7, modelName: Digger, features: [{id: 4, level: 1}]}
)");
    RunFrames(2);
    std::vector<MachineRecord>& records = FleetManager::Instance()->records;
    // The first stage names the excavator; the second digs and the third tips.
    MissionData job = Named("dig_and_haul");
    job.stages.emplace_back().objectives.push_back(std::make_shared<MissionObjectiveData>());
    job.stages.back().objectives.back()->machineTypes = {2};
    // Adds stages 1 and 2, which name no machine and ask only for a feature: 4 to dig, then 8 to
    // tip.
    for (const std::int32_t feature : {4, 8}) {
        job.stages.emplace_back().objectives.push_back(std::make_shared<MissionObjectiveData>());
        job.stages.back().objectives.back()->requiredFeatures = {MachineRequirement{feature, 1, 0.0f}};
    }
    // One state of the digger, the stage from which the job is still to be done, and whether the
    // truck, the excavator and the digger are needed for the rest.
    struct Case {
        std::int32_t diggerState;
        std::size_t fromStage;
        bool truck, excavator, digger;
    };
    // From stage 0 the excavator is needed because it is named. From stage 1 two owned machines
    // dig, so neither is indispensable; without the digger the excavator is the only one left and
    // is needed again. From stage 2 only tipping remains, and 3 lies past the last stage, so
    // nothing is needed.
    for (const Case& c :
         {Case{MachineRecord::kInUse, 0, true, true, false}, Case{MachineRecord::kInUse, 1, true, false, false},
          Case{MachineRecord::kNotOwned, 1, true, true, false}, Case{MachineRecord::kInUse, 2, true, false, false},
          Case{MachineRecord::kInUse, 3, false, false, false}}) {
        // The states are set anew for each case. The truck is rented and not owned, and still
        // counts as the fleet's only machine that tips.
        records[0].state = MachineRecord::kRented;
        records[1].state = MachineRecord::kInUse;
        records[2].state = c.diggerState;
        SCOPED_TRACE(testing::Message() << "digger " << c.diggerState << ", from stage " << c.fromStage);
        EXPECT_EQ(job.NeedsMachine(records[0], c.fromStage), c.truck);
        EXPECT_EQ(job.NeedsMachine(records[1], c.fromStage), c.excavator);
        EXPECT_EQ(job.NeedsMachine(records[2], c.fromStage), c.digger);
    }
}

TEST_F(MissionAvailabilityTest, AMachinesOwnJobAlwaysTellsTheSame) {
    MissionData job = Named("digger_job");
    // Kind 0 is a machine's own job. Its info text is fixed, so the unmet level of 30 does not
    // show in it.
    job.missionKind = 0;
    job.requiredLevel = 30;
    EXPECT_EQ(job.BuildInfoText(), Localization::GetText(text::kMissionMachineJob));
    // Keeps the default kind and requires nothing, so even an empty fleet has what it needs.
    MissionData ready = Named("ready_job");
    EXPECT_EQ(ready.BuildInfoText(), Localization::GetText(text::kMissionFleetReady));
}

} // namespace
} // namespace sitework::test
