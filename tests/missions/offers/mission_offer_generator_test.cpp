#include "foundation/events/event_channel_registry.h"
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
