#include "data/localization/localization.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_document.h"
#include "missions/data/mission_manager.h"
#include "missions/mission_fixture.h"
#include "texts/mission_basics.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

class MissionAvailabilityTest : public MissionTest {
protected:
    /// Writes a definition file where the manager finds it.
    void WriteDefinition(const MissionData& definition) {
        MissionDocument document;
        document.mission.Add(definition);
        const Bytes bytes = document.ToBytes();
        WriteContent(fmt::format("missions/{}.mission", definition.name),
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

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
    for (const Case& c : {Case{{2, 3}, 1, 2}, Case{{2, 3}, 2, 0}, Case{{2, 3}, 4, 0}, Case{{}, 1, 0}}) {
        Profile().SetEvoStage(c.current);
        MissionData definition = Named("job");
        definition.evoStages = c.stages;
        EXPECT_EQ(definition.GetAvailability().requiredEvoStage, c.required) << c.current;
    }
    MissionData exact = Named("exact");
    exact.exactEvoStage = 3;
    Profile().SetEvoStage(4);
    EXPECT_EQ(exact.GetAvailability().requiredExactEvoStage, 3);
}

TEST_F(MissionAvailabilityTest, AMissionIsUnlockedByACompletedMissionThatListsIt) {
    WriteDefinition(Named("first_job", {"second_job_extended"}));
    WriteDefinition(Named("other_job", {"second_job"}));
    Spawn("MissionManager: {missionNames: [first_job, other_job]}");
    RunFrames(2);
    MissionData locked = Named("second_job");
    locked.needsUnlock = true;

    const MissionAvailability before = locked.GetAvailability();
    EXPECT_TRUE(before.locked);
    EXPECT_EQ(before.unlockedByName, "first_job"); // the first in load order, though only by a longer name

    Profile().RecordMissionResult("first_job", 60);
    EXPECT_FALSE(locked.GetAvailability().locked);
}

TEST_F(MissionAvailabilityTest, TheRequirementTextStopsAtTheFirstFailureWithoutText) {
    MissionData definition = Named("big_job");
    definition.requiredLevel = 5;
    definition.oneTime = true;
    Profile().RecordMissionResult("big_job", 60);
    definition.CheckAvailability();
    EXPECT_TRUE(definition.availability->alreadyDone);
    EXPECT_EQ(definition.BuildRequirementText(false, true), (std::pair<bool, std::string>{false, ""}));
    const auto [available, text] = definition.BuildRequirementText(true, true);
    EXPECT_FALSE(available);
    EXPECT_NE(text.find("big_job"), std::string::npos);
    EXPECT_NE(text.find("level 5"), std::string::npos);

    MissionData open = Named("small_job");
    EXPECT_EQ(open.BuildRequirementText(false, true), (std::pair<bool, std::string>{true, ""}));
}

TEST_F(MissionAvailabilityTest, AMachinesOwnJobAlwaysTellsTheSame) {
    MissionData job = Named("digger_job");
    job.missionKind = 0;
    job.requiredLevel = 30;
    EXPECT_EQ(job.BuildInfoText(), Localization::GetText(text::kMissionMachineJob));
    MissionData ready = Named("ready_job");
    EXPECT_EQ(ready.BuildInfoText(), Localization::GetText(text::kMissionFleetReady));
}

} // namespace
} // namespace sitework::test
