/*
 * Checks the ids, values and order of the events that the reporting calls send, and the sink that
 * writes events to a file on this machine. Most tests put a recording sink in place, make a call
 * and compare the texts it recorded; the last two read the files of the local sink. A design event
 * is recorded with its id and, if it has one, its value, and a resource event with its currency,
 * amount, item type and item.
 */
#include "engine_api/system/application.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/local_analytics_sink.h"
#include "support/engine_test.h"
#include "support/recording_analytics_sink.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sitework {
namespace {

using RecordingSink = test::RecordingAnalyticsSink;

class AnalyticsEventsTest : public test::EngineTest {
protected:
    AnalyticsEventsTest() { AnalyticsEvents::SetSink(sink); }
    // Empties the list as it returns it, so a check sees just the events sent since the last Take.
    std::vector<std::string> Take() { return std::exchange(sink->events, {}); }

    // The initializer runs before the constructor's body, so SetSink already gets a made sink.
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
};

using Events = std::vector<std::string>;

TEST_F(AnalyticsEventsTest, ReportsComposeTheirIdsAndSendInOrder) {
    AnalyticsEvents::MachineBought("Tipper", 500, 60, 3);
    EXPECT_EQ(Take(), (Events{"design MachineBought:Tipper = 60", "resource 2 Money 500 Machine Tipper",
                              "design Fleet:Size = 3"}));
    // With nothing paid the resource event is dropped, while both design events are still sent.
    AnalyticsEvents::MachineBought("Tipper", 0, 60, 3);
    EXPECT_EQ(Take(), (Events{"design MachineBought:Tipper = 60", "design Fleet:Size = 3"}));

    AnalyticsEvents::LevelUp(7, 1, 300);
    EXPECT_EQ(Take(), (Events{"design Level:7 = 300", "resource 1 PerkPoints 1 Reward LevelReward"}));

    // Starts carry an explicit 0, not an event without a value.
    AnalyticsEvents::MissionEventPair("Quarry");
    // The same start is sent under two ids, one that begins with the mission and one that groups
    // by the step.
    EXPECT_EQ(Take(), (Events{"design Mission:Quarry:Start = 0", "design MissionFlow:Start:Quarry = 0"}));
    AnalyticsEvents::MissionPathEvent("Quarry", "2", "Dig");
    EXPECT_EQ(Take(), (Events{"design Stage:Quarry:Stage2_Dig:Start = 0", "design Stage:Quarry:Flow:Start:2_Dig = 0"}));

    AnalyticsEvents::FleetEvent("Crane");
    // This event has no value at all, which the record shows by the missing "= 0".
    EXPECT_EQ(Take(), (Events{"design MachineToDepot:Crane"}));
    AnalyticsEvents::MoneySpent(0);
    EXPECT_EQ(Take(), (Events{"design Economy:MoneySpent = 0"}));
}

TEST_F(AnalyticsEventsTest, OutcomeCodesPickTheirWords) {
    // A mission knows completed and quit only; a stage also knows skipped.
    AnalyticsEvents::MissionEventPairValue("Quarry", 2, 5);
    EXPECT_EQ(Take().front(), "design Mission:Quarry:Failed = 5");
    AnalyticsEvents::MissionEventPairValue("Quarry", 3, 5);
    EXPECT_EQ(Take().front(), "design Mission:Quarry:Quit = 5");
    // Code 2 means Failed for a mission but Skipped for a stage, so a code cannot be passed from
    // one call to the other unchanged.
    AnalyticsEvents::MissionStageEnded("Quarry", "2", "Dig", 2, 0, 9);
    EXPECT_EQ(Take(),
              (Events{"design Stage:Quarry:Stage2_Dig:Skipped = 9", "design Stage:Quarry:Flow:Skipped:2_Dig = 9"}));
    // A reward above zero adds two events after the usual pair: 250 as a design value and 250 as a
    // resource. The stage ended with a reward of 0 above sent the pair alone.
    AnalyticsEvents::MissionStageEnded("Quarry", "2", "Dig", 1, 250, 9);
    const Events paid = Take();
    ASSERT_EQ(paid.size(), 4u);
    EXPECT_EQ(paid[2], "design StageMoney:Quarry:2_Dig = 250");
    EXPECT_EQ(paid[3], "resource 1 Money 250 Reward 2_Dig");
}

TEST_F(AnalyticsEventsTest, AmountsThatAreNotAboveZeroSendNothingForThem) {
    AnalyticsEvents::MissionMoneyReward("Quarry", 0);
    AnalyticsEvents::MissionExperienceReward("Quarry", 0);
    // The negative price sends no resource event, but the sale itself is still reported with its
    // 2.
    AnalyticsEvents::MachineSold("Tipper", -5, 2);
    EXPECT_EQ(Take(), (Events{"design MachineSold:Tipper = 2"}));
}

TEST_F(AnalyticsEventsTest, WithoutConsentNothingIsSent) {
    AnalyticsEvents::SetEnabled(false);
    AnalyticsEvents::MachineBought("Tipper", 500, 60, 3);
    AnalyticsEvents::TrafficEvent();
    AnalyticsEvents::LevelUp(2, 1, 1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(AnalyticsEventsTest, TheDefaultSinkKeepsEventsOnThisMachine) {
    // A null sink brings back the default one, which writes under the player's data folder.
    AnalyticsEvents::SetSink(nullptr);
    AnalyticsEvents::CargoOrdered("Gravel", 12);
    std::ifstream file(Application::PersistentDataPath() / "analytics" / "events.jsonl");
    std::string line;
    // The file is read while the sink is still in place, so an event has to reach the disk without
    // waiting for a shutdown.
    ASSERT_TRUE(std::getline(file, line));
    EXPECT_EQ(line, R"({"design":"CargoOrdered:Gravel","value":12})");
}

TEST_F(AnalyticsEventsTest, YearsOfEventsKeepToTwoFilesOfTheirMostBytes) {
    const std::filesystem::path file = Application::PersistentDataPath() / "analytics" / "long.jsonl";
    constexpr std::uintmax_t kMost = 4096;
    LocalAnalyticsSink sink(file, kMost);
    // A line takes about 35 bytes, so 1000 events come to over eight times kMost. The file is
    // therefore turned over several times and the oldest events are lost.
    for (int event = 0; event < 1000; ++event) {
        sink.AddDesignEvent("Event:" + std::to_string(event), static_cast<float>(event));
    }
    EXPECT_LE(std::filesystem::file_size(file), kMost);
    EXPECT_LE(std::filesystem::file_size(sink.PreviousFile()), kMost);
    EXPECT_EQ(sink.PreviousFile().filename(), "long-previous.jsonl");

    // The newest events are whole and in order across the two files.
    const auto lines = [](const std::filesystem::path& path) {
        std::ifstream in(path);
        std::vector<std::string> read;
        for (std::string line; std::getline(in, line);) {
            read.push_back(line);
        }
        return read;
    };
    const std::vector<std::string> previous = lines(sink.PreviousFile());
    const std::vector<std::string> current = lines(file);
    ASSERT_FALSE(previous.empty());
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(current.back(), R"({"design":"Event:999","value":999})");
    const auto number = [](const std::string& line) {
        // The search for the colon starts at "Event", because the first colon of the line follows
        // "design". For "Event:41" the text from 41 on goes to stoi, which stops at the closing
        // quote.
        return std::stoi(line.substr(line.find(':', line.find("Event")) + 1));
    };
    // Equal to one more means that no event was lost or written twice when the file was turned
    // over.
    EXPECT_EQ(number(current.front()), number(previous.back()) + 1);
}

} // namespace
} // namespace sitework
