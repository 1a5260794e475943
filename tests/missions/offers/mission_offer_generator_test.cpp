#include "foundation/events/event_channel_registry.h"
#include "machines/fleet/fleet_list.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "missions/mission_fixture.h"
#include "missions/offers/mission_offer_generator.h"
#include "missions/offers/offer_candidate.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

class MissionOfferGeneratorTest : public MissionTest {
protected:
    MissionOfferGeneratorTest() {
        Spawn("MissionManager: {missionNames: [practice_yard]}");
        Spawn("MissionOfferGenerator: {interval: 600, offerConfigs: [{minStage: 1, offersArea1: 2}]}");
        RunFrames(3);
        // The practice job is kept out of the game's offers; here it stands for any job.
        practice = MissionManager::GetMissionInfo("practice_yard");
        practice->extraFlag1 = false;
        generator = MissionOfferGenerator::Instance();
        EventChannelRegistry::MissionOffersChanged.Add(
            {generator.Get(), [this](const MissionOffersChangedArgs&) { ++raised; }});
    }

    std::vector<std::string> Offered() const {
        std::vector<std::string> names;
        for (const auto& offer : MissionManager::Instance()->GetOffers()) {
            names.push_back(offer->name);
        }
        return names;
    }

    std::shared_ptr<MissionData> practice;
    Ref<MissionOfferGenerator> generator;
    int raised = 0;
};

TEST_F(MissionOfferGeneratorTest, ANewCareerIsOfferedNothingUntilItsFirstLevel) {
    ASSERT_TRUE(generator);
    Profile().GetData().level = 0;
    generator->Generate();
    EXPECT_TRUE(Offered().empty());
    EXPECT_EQ(raised, 0) << "nothing is told while nothing is offered";

    Profile().GetData().level = 1;
    MissionManager::Instance()->SetLastCompletedMission("practice_yard");
    generator->Generate();
    EXPECT_TRUE(Offered().empty()) << "the mission just played waits for the next draw";
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(MissionManager::Instance()->GetLastCompletedMission().empty());
    MissionManager::RefreshOffers();
    EXPECT_EQ(Offered(), (std::vector<std::string>{"practice_yard"})) << "the manager draws through the generator";
}

// The practice job's one task only closes with its stage, so the game's content keeps it hidden, out of the offers.
TEST_F(MissionOfferGeneratorTest, AHiddenMissionIsNeverOffered) {
    Profile().GetData().level = 1;
    EXPECT_TRUE(MissionManager::LoadMissionInfo("practice_yard")->extraFlag1) << "the practice job is on offer";
    practice->extraFlag1 = true;
    generator->Generate();
    EXPECT_TRUE(Offered().empty());
    practice->extraFlag1 = false;
    generator->Generate();
    EXPECT_EQ(Offered(), (std::vector<std::string>{"practice_yard"}));
}

// A training belongs to one machine, named by its id, and the board and the dealer's card find it alike: the board went
// by the class that a machine is listed under, so the tandem roller's training, filed among the rollers, went to a
// company with the road roller and not to one with the tandem roller, whose card had no training to start.
TEST_F(MissionOfferGeneratorTest, AMachinesTrainingIsOfferedToTheOwnerOfThatMachineAlone) {
    Spawn("FleetManager: {records: [{id: 6, machineType: 6, modelName: Roller}, "
          "{id: 16, machineType: 6, modelName: TandemRoller}]}");
    RunFrames(2);
    FleetManager& fleet = *FleetManager::Instance();
    Profile().GetData().level = 1;
    practice->missionKind = static_cast<std::int32_t>(OfferKind::MachineJob);
    practice->machineType = 16;
    EXPECT_TRUE(MissionManager::HasMissionId(16)) << "the tandem roller's card starts it";
    EXPECT_FALSE(MissionManager::HasMissionId(6)) << "the road roller's card does not";

    fleet.GetFleetList().AddToDepot(*fleet.GetMachineRecord(6));
    generator->Generate();
    EXPECT_TRUE(Offered().empty()) << "a company with the road roller alone";
    fleet.GetFleetList().AddToDepot(*fleet.GetMachineRecord(16));
    generator->Generate();
    EXPECT_EQ(Offered(), (std::vector<std::string>{"practice_yard"}));
}

TEST_F(MissionOfferGeneratorTest, TheCountdownRunsInRealTimeAndShowsMinutesAndSeconds) {
    Profile().GetData().level = 1;
    generator->SetCountdown(61.4f);
    EXPECT_EQ(generator->GetCountdownText(), "01:01 min");
    generator->SetCountdown(0.0f);
    generator->Tick();
    EXPECT_EQ(raised, 1);
    EXPECT_FLOAT_EQ(generator->GetCountdown(), 600.0f);
}

} // namespace
} // namespace sitework::test
