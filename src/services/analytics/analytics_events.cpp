// The one service through which gameplay reports what the player does: each report composes its event ids from fixed
// words and the values passed in, and hands one to four events to the sink.
#include "services/analytics/analytics_events.h"

#include "engine_api/system/application.h"
#include "engine_api/system/engine_static.h"
#include "services/analytics/local_analytics_sink.h"

#include <fmt/format.h>

#include <array>
#include <string>

namespace sitework {
namespace {

/// Where usage events go, and whether they are sent at all.
struct AnalyticsOutput {
    // Reporting is on until SetEnabled turns it off. The public reports test this flag; the
    // helpers below do not.
    bool enabled = true;
    // Empty at the start; Sink() puts a local file sink here when the first event needs one.
    std::shared_ptr<IAnalyticsSink> sink;
};
// One shared output behind all the static methods, so a change of sink or flag applies to the next
// report from anywhere.
EngineStatic<AnalyticsOutput> output;

// The fixed words of the ids. Every prefix differs from every other.
constexpr std::string_view kMissionPrefixA = "Mission:";
// A mission is reported under two orders of the same words: name first with the prefix above,
// outcome first with this one. Events can so be grouped by mission or by outcome.
constexpr std::string_view kMissionPrefixB = "MissionFlow:";
constexpr std::string_view kStagePrefix = "Stage:";
// These go between mission and stage. For mission "Dig" and stage "2" the first id begins
// "Stage:Dig:Stage2", and the second, for a start, begins "Stage:Dig:Flow:Start".
constexpr std::string_view kStageInfixA = ":Stage";
constexpr std::string_view kStageInfixB = ":Flow:";
constexpr std::string_view kStageMoneyPrefix = "StageMoney:";
constexpr std::string_view kMoneyRewardPrefix = "RewardMoney:";
constexpr std::string_view kExperienceRewardPrefix = "RewardExperience:";
// This one and kStatementPrefixC are complete ids, without a closing colon. Only kStatementPrefixB
// is joined with a stage and a suffix: "Region" gives "Statement:Region:Costs" and
// "Statement:Region:Money".
constexpr std::string_view kStatementPrefixA = "Statement:Costs";
constexpr std::string_view kStatementPrefixB = "Statement:";
constexpr std::string_view kStatementSuffixA = ":Costs";
constexpr std::string_view kStatementSuffixB = ":Money";
constexpr std::string_view kStatementPrefixC = "Statement:Money";
constexpr std::string_view kShortfallId = "Economy:Shortfall";
constexpr std::string_view kMoneySpentId = "Economy:MoneySpent";
constexpr std::string_view kLoanTakenPrefix = "Economy:Loan:";
constexpr std::string_view kMachineBoughtPrefix = "MachineBought:";
constexpr std::string_view kFleetSizeId = "Fleet:Size";
constexpr std::string_view kMachineSoldPrefix = "MachineSold:";
constexpr std::string_view kMachineAcquiredPrefix = "MachineAcquired:";
constexpr std::string_view kAcquiredCountId = "Fleet:Acquired";
constexpr std::string_view kMachineRemovedPrefix = "MachineReturned:";
// From here on several constants are named unlike the words they hold. To find the report behind a
// recorded event, search for the string and not for the name.
constexpr std::string_view kFleetEventPrefix = "MachineToDepot:";
constexpr std::string_view kMachineRequestedPrefix = "MachineFromDepot:";
constexpr std::string_view kMachineEventPrefix = "MachineAction:";
constexpr std::string_view kDialogEventPrefix = "MachinePlaced:";
constexpr std::string_view kShowroomPrefix = "Showroom:";
constexpr std::string_view kUsage1Prefix = "Usage:Hours:";
constexpr std::string_view kUsage2Prefix = "Usage:Distance:";
constexpr std::string_view kUsage3Prefix = "Usage:Work:";
constexpr std::string_view kLevelUpPrefix = "Level:";
constexpr std::string_view kBonusLevelPrefix = "BonusLevel:";
constexpr std::string_view kPerkPrefix = "Perk:";
constexpr std::string_view kAchievementPrefix = "Achievement:";
constexpr std::string_view kSitePurchasedPrefix = "SiteBought:";
constexpr std::string_view kSiteSoldPrefix = "SiteSold:";
constexpr std::string_view kSetupPrefix = "Setup:";
constexpr std::string_view kCollectiblePrefix = "Found:";
constexpr std::string_view kCargoOrderedPrefix = "CargoOrdered:";
constexpr std::string_view kCompanyValuePrefix = "CompanyValue:";
constexpr std::string_view kTrafficFineId = "Fine:Traffic";
constexpr std::string_view kCargoFineId = "Fine:Cargo";
constexpr std::string_view kFineId = "Fine:General";

constexpr std::string_view kStartWord = "Start";
constexpr std::string_view kStageEndWord = "End";
// The order is part of the contract: an outcome code is used as the index, so 0 is failed, 1
// completed, 2 skipped and 3 quit. Moving a word would change what existing callers report.
constexpr std::array<std::string_view, 4> kOutcomeWords{"Failed", "Completed", "Skipped", "Quit"};
constexpr std::string_view kCollectibleWord = "Collectible";

// The two currencies of the resource events. The item words below them are types, and the
// particular machine, mission, stage or perk goes in as the item id.
constexpr std::string_view kMoney = "Money";
constexpr std::string_view kPerkPoints = "PerkPoints";
constexpr std::string_view kRewardItem = "Reward";
constexpr std::string_view kMachineItem = "Machine";
constexpr std::string_view kMachineServiceItem = "MachineService";
constexpr std::string_view kPerkItem = "Perk";
// The item id for perk points gained by levelling. It is the same for all levels; the level itself
// is in the id of the design event.
constexpr std::string_view kLevelRewardId = "LevelReward";

// Appends the parts in order and puts nothing between them, so the colons must come with the
// parts: "Perk:" and "digger" give "Perk:digger". An empty part leaves no mark. Numbers have to be
// turned into text first, as LevelUp does.
template <class... Parts>
std::string Join(const Parts&... parts) {
    std::string id;
    (id.append(parts), ...);
    return id;
}

// No value is different from a value of 0: the start of a mission is sent with 0, while FleetEvent
// sends none. The enabled flag is not looked at here, so the caller must have tested it.
void Design(std::string_view id, std::optional<float> value = std::nullopt) {
    AnalyticsEvents::Sink().AddDesignEvent(id, value);
}

// The amount comes last here but third in the sink's call. Type and id are both plain text, so
// swapping them would still compile. Callers pass positive amounts only, and the flow tells the
// direction: Source for a gain, Sink for a spending, which has nothing to do with the event sink.
void Resource(AnalyticsFlow flow, std::string_view currency, std::string_view itemType, std::string_view itemId,
              float amount) {
    AnalyticsEvents::Sink().AddResourceEvent(flow, currency, amount, itemType, itemId);
}

/// A mission's outcome knows completed and quit; anything else counts as failed.
std::string_view MissionOutcome(int code) {
    // Code 3 gives "Quit", but 2 gives "Failed", although the table has a word at that place.
    return code == 1 || code == 3 ? kOutcomeWords[static_cast<std::size_t>(code)] : kOutcomeWords[0];
}

/// A stage's outcome also knows skipped.
std::string_view StageOutcome(int code) {
    // The range test also keeps the index inside the table: 2 gives "Skipped", while -1 and 4 both
    // fall back to "Failed".
    return code >= 1 && code <= 3 ? kOutcomeWords[static_cast<std::size_t>(code)] : kOutcomeWords[0];
}

// Both events carry the same value. They are two views of one happening, so adding them up would
// count it twice.
void MissionPair(std::string_view mission, std::string_view word, float value) {
    Design(Join(kMissionPrefixA, mission, AnalyticsEvents::kSeparatorOne, word), value);
    Design(Join(kMissionPrefixB, word, AnalyticsEvents::kSeparatorOne, mission), value);
}

// The same doubling for stages: the first id ends with the word, and the second has the word ahead
// of the stage number and name. The number is text and goes in as the caller wrote it.
void StagePair(std::string_view mission, std::string_view number, std::string_view name, std::string_view word,
               float value) {
    Design(Join(kStagePrefix, mission, kStageInfixA, number, AnalyticsEvents::kSeparatorTwo, name,
                AnalyticsEvents::kSeparatorOne, word),
           value);
    Design(Join(kStagePrefix, mission, kStageInfixB, word, AnalyticsEvents::kSeparatorOne, number,
                AnalyticsEvents::kSeparatorTwo, name),
           value);
}

} // namespace

bool AnalyticsEvents::Enabled() {
    return output->enabled;
}

// Changes the flag alone. The sink stays in place, so reporting goes on with the same one when it
// is turned on again.
void AnalyticsEvents::SetEnabled(bool enabled) {
    output->enabled = enabled;
}

// Takes a share in the ownership of the given sink and drops the former one. Passing null makes
// the next call of Sink() create the local file sink.
void AnalyticsEvents::SetSink(std::shared_ptr<IAnalyticsSink> sink) {
    output->sink = std::move(sink);
}

// Creates the default at first use, so a sink set before the first event means that no local one
// is made. The reference is good while the sink stays set; it should not be kept across a call of
// SetSink.
IAnalyticsSink& AnalyticsEvents::Sink() {
    auto& sink = output->sink;
    if (!sink) {
        sink = std::make_shared<LocalAnalyticsSink>(Application::PersistentDataPath() / "analytics" / "events.jsonl");
    }
    return *sink;
}

// The start of a mission, sent with the value 0.
void AnalyticsEvents::MissionEventPair(std::string_view missionName) {
    if (Enabled()) {
        MissionPair(missionName, kStartWord, 0);
    }
}

// The end of a mission. The outcome picks the word in both ids and the value goes along unchanged.
void AnalyticsEvents::MissionEventPairValue(std::string_view missionName, int outcome, float value) {
    if (Enabled()) {
        MissionPair(missionName, MissionOutcome(outcome), value);
    }
}

void AnalyticsEvents::MissionPathEvent(std::string_view missionName, std::string_view stageNumber,
                                       std::string_view stageName) {
    if (Enabled()) {
        StagePair(missionName, stageNumber, stageName, kStartWord, 0);
    }
}

// Reports the plain word "End", whatever the outcome. MissionStageEnded is the one that puts the
// outcome into the ids.
void AnalyticsEvents::MissionPathEventValue(std::string_view missionName, std::string_view stageNumber,
                                            std::string_view stageName, float value) {
    if (Enabled()) {
        StagePair(missionName, stageNumber, stageName, kStageEndWord, value);
    }
}

// Sends two events without money and four with it. An outcome of 1 and money of 500 give the two
// "Completed" events with the value, then a "StageMoney:" event and a money gain, both of 500.
void AnalyticsEvents::MissionStageEnded(std::string_view missionName, std::string_view stageNumber,
                                        std::string_view stageName, int outcome, float money, float value) {
    if (!Enabled()) {
        return;
    }
    StagePair(missionName, stageNumber, stageName, StageOutcome(outcome), value);
    if (money > 0) {
        Design(Join(kStageMoneyPrefix, missionName, kSeparatorOne, stageNumber, kSeparatorTwo, stageName), money);
        // The item id holds stage number and name but no mission, so equal stages of different
        // missions share it. The "StageMoney:" event above keeps them apart.
        Resource(AnalyticsFlow::Source, kMoney, kRewardItem, Join(stageNumber, kSeparatorTwo, stageName), money);
    }
}

// Sends both events or neither: a reward of zero or less is not reported at all.
void AnalyticsEvents::MissionMoneyReward(std::string_view missionName, float money) {
    if (Enabled() && money > 0) {
        Resource(AnalyticsFlow::Source, kMoney, kRewardItem, missionName, money);
        Design(Join(kMoneyRewardPrefix, missionName), money);
    }
}

// Experience is no currency here, so it goes out as a design event without a resource event.
void AnalyticsEvents::MissionExperienceReward(std::string_view missionName, float experience) {
    if (Enabled() && experience > 0) {
        Design(Join(kExperienceRewardPrefix, missionName), experience);
    }
}

// Four events on each call: costs and money, each once overall and once for the expansion stage.
// There is no test for a positive amount, so a zero or negative balance is reported too.
void AnalyticsEvents::StatementCosts(std::string_view expansionStage, float costs, float money) {
    if (!Enabled()) {
        return;
    }
    Design(kStatementPrefixA, costs);
    Design(Join(kStatementPrefixB, expansionStage, kStatementSuffixA), costs);
    Design(kStatementPrefixC, money);
    Design(Join(kStatementPrefixB, expansionStage, kStatementSuffixB), money);
}

void AnalyticsEvents::StatementShortfall(float value) {
    if (Enabled()) {
        Design(kShortfallId, value);
    }
}

// Sent as a design event only. The borrowed money does not appear among the gains of the money
// currency.
void AnalyticsEvents::LoanTaken(std::string_view loanKey, float amount) {
    if (Enabled()) {
        Design(Join(kLoanTakenPrefix, loanKey), amount);
    }
}

// A single total under a fixed id. It is not a resource event, so it does not add to the spendings
// reported for machines.
void AnalyticsEvents::MoneySpent(float amount) {
    if (Enabled()) {
        Design(kMoneySpentId, amount);
    }
}

// The value of the purchase event is the play time, not the price. The price goes into the
// resource event, which a free machine leaves out: a price of 0 gives two events, any positive
// price three.
void AnalyticsEvents::MachineBought(std::string_view machineType, float price, float playTime, float fleetCount) {
    if (!Enabled()) {
        return;
    }
    Design(Join(kMachineBoughtPrefix, machineType), playTime);
    if (price > 0) {
        Resource(AnalyticsFlow::Sink, kMoney, kMachineItem, machineType, price);
    }
    Design(kFleetSizeId, fleetCount);
}

// The mirror of a purchase: the value is the usage, and the amount comes in as a money gain if it
// is above zero.
void AnalyticsEvents::MachineSold(std::string_view machineType, float amount, float usage) {
    if (!Enabled()) {
        return;
    }
    Design(Join(kMachineSoldPrefix, machineType), usage);
    if (amount > 0) {
        Resource(AnalyticsFlow::Source, kMoney, kMachineItem, machineType, amount);
    }
}

// Has an id and a count of its own, apart from purchases, and takes no price, so no money event
// follows.
void AnalyticsEvents::MachineAcquired(std::string_view machineType, float playTime, float count) {
    if (Enabled()) {
        Design(Join(kMachineAcquiredPrefix, machineType), playTime);
        Design(kAcquiredCountId, count);
    }
}

// The amount is a spending here, unlike in MachineSold, and it is booked under the service item
// type so that it does not mix with purchase prices.
void AnalyticsEvents::MachineRemoved(std::string_view machineType, float amount, float usage) {
    if (!Enabled()) {
        return;
    }
    Design(Join(kMachineRemovedPrefix, machineType), usage);
    if (amount > 0) {
        Resource(AnalyticsFlow::Sink, kMoney, kMachineServiceItem, machineType, amount);
    }
}

// This and the next three reports send the machine type without any value; what is recorded is
// that it happened.
void AnalyticsEvents::FleetEvent(std::string_view machineType) {
    if (Enabled()) {
        Design(Join(kFleetEventPrefix, machineType));
    }
}

void AnalyticsEvents::MachineRequested(std::string_view machineType) {
    if (Enabled()) {
        Design(Join(kMachineRequestedPrefix, machineType));
    }
}

void AnalyticsEvents::MachineEvent(std::string_view machineType) {
    if (Enabled()) {
        Design(Join(kMachineEventPrefix, machineType));
    }
}

// Recorded under "MachinePlaced:".
void AnalyticsEvents::DialogEvent(std::string_view machineType) {
    if (Enabled()) {
        Design(Join(kDialogEventPrefix, machineType));
    }
}

// The value goes into the design event alone; no money spending is reported for it.
void AnalyticsEvents::ShowroomPurchase(std::string_view machineType, float value) {
    if (Enabled()) {
        Design(Join(kShowroomPrefix, machineType), value);
    }
}

// The three usage reports differ only in the id, which names hours, distance or work. The value is
// passed on unconverted, so the caller has to supply the matching measure.
void AnalyticsEvents::MachineUsage1(std::string_view machineType, float value) {
    if (Enabled()) {
        Design(Join(kUsage1Prefix, machineType), value);
    }
}

void AnalyticsEvents::MachineUsage2(std::string_view machineType, float value) {
    if (Enabled()) {
        Design(Join(kUsage2Prefix, machineType), value);
    }
}

void AnalyticsEvents::MachineUsage3(std::string_view machineType, float value) {
    if (Enabled()) {
        Design(Join(kUsage3Prefix, machineType), value);
    }
}

// The level is part of the id and the play time is the value. Level 7 with 2 points gives
// "Level:7" and a gain of 2 perk points; with no points the second event is left out.
void AnalyticsEvents::LevelUp(std::int32_t level, std::int32_t perkPoints, float playTime) {
    if (!Enabled()) {
        return;
    }
    Design(Join(kLevelUpPrefix, fmt::format("{}", level)), playTime);
    if (perkPoints > 0) {
        Resource(AnalyticsFlow::Source, kPerkPoints, kRewardItem, kLevelRewardId, static_cast<float>(perkPoints));
    }
}

// Has a prefix of its own, so bonus level 3 is "BonusLevel:3" and does not mix with "Level:3". No
// perk points are reported with it.
void AnalyticsEvents::BonusLevelUp(std::int32_t bonusLevel, float playTime) {
    if (Enabled()) {
        Design(Join(kBonusLevelPrefix, fmt::format("{}", bonusLevel)), playTime);
    }
}

// Two numbers with different uses: value goes with the perk's design event, and perkPoints is the
// amount spent, reported only above zero. It is the counterpart of the gain in LevelUp.
void AnalyticsEvents::PerkPointSpent(std::string_view key, std::int32_t value, std::int32_t perkPoints) {
    if (!Enabled()) {
        return;
    }
    Design(Join(kPerkPrefix, key), static_cast<float>(value));
    if (perkPoints > 0) {
        Resource(AnalyticsFlow::Sink, kPerkPoints, kPerkItem, key, static_cast<float>(perkPoints));
    }
}

void AnalyticsEvents::AchievementProgress(std::string_view key, float value) {
    if (Enabled()) {
        Design(Join(kAchievementPrefix, key), value);
    }
}

// Site trades, bought or sold, go out as design events only, so their value is not part of the
// money flow as a machine's price is.
void AnalyticsEvents::SitePurchased(std::string_view key, float value) {
    if (Enabled()) {
        Design(Join(kSitePurchasedPrefix, key), value);
    }
}

void AnalyticsEvents::SiteSold(std::string_view key, float value) {
    if (Enabled()) {
        Design(Join(kSiteSoldPrefix, key), value);
    }
}

// The choice is told by the key alone, as there is no value to send.
void AnalyticsEvents::ProfileSetupChoice(std::string_view key) {
    if (Enabled()) {
        Design(Join(kSetupPrefix, key));
    }
}

// A fixed word stands between prefix and key, so the id has one more part than the other keyed
// reports.
void AnalyticsEvents::CollectibleFound(std::string_view key, float value) {
    if (Enabled()) {
        Design(Join(kCollectiblePrefix, kCollectibleWord, kSeparatorOne, key), value);
    }
}

void AnalyticsEvents::CargoOrdered(std::string_view key, float value) {
    if (Enabled()) {
        Design(Join(kCargoOrderedPrefix, key), value);
    }
}

// Sends 1 each time, so the sum of the values is the number of reports for that record.
void AnalyticsEvents::CompanyValueItem(std::string_view recordName) {
    if (Enabled()) {
        Design(Join(kCompanyValuePrefix, recordName), 1);
    }
}

// Counts the fine with a 1 and takes no amount, unlike CargoFine below, which passes its value on.
void AnalyticsEvents::TrafficEvent() {
    if (Enabled()) {
        Design(kTrafficFineId, 1);
    }
}

void AnalyticsEvents::CargoFine(float value) {
    if (Enabled()) {
        Design(kCargoFineId, value);
    }
}

// Again a count of 1, under an id apart from the traffic and cargo fines.
void AnalyticsEvents::FineIssued() {
    if (Enabled()) {
        Design(kFineId, 1);
    }
}

} // namespace sitework
