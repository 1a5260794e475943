#include "foundation/events/event_channel_registry.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "missions/mission_fixture.h"
#include "missions/offers/mission_offer_generator.h"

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
