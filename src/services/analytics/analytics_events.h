/// The one service through which gameplay reports what the player does: each report composes its event ids from
/// fixed words and the values passed in, and hands one to four events to the sink. Names arrive as text (a machine
/// type's name, an expansion stage's name). Nothing is sent while `Enabled` is false, which the start-up sets from
/// the player's consent.
#pragma once

#include "services/analytics/i_analytics_sink.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace sitework {

class AnalyticsEvents {
public:
    /// True from the start; the start-up sets it from the stored consent.
    static bool Enabled();
    static void SetEnabled(bool enabled);

    /// Until one is set, events go to the local file of the data folder.
    static void SetSink(std::shared_ptr<IAnalyticsSink> sink);
    static IAnalyticsSink& Sink();

    /// Joins a name and a number into a key: "Crane_2".
    static constexpr std::string_view kSeparatorOne = ":";
    static constexpr std::string_view kSeparatorTwo = "_";

    // Missions and their stages. Outcome codes: 0 failed, 1 completed, 2 skipped, 3 quit.
    static void MissionEventPair(std::string_view missionName);
    static void MissionEventPairValue(std::string_view missionName, int outcome, float value);
    static void MissionPathEvent(std::string_view missionName, std::string_view stageNumber,
                                 std::string_view stageName);
    static void MissionPathEventValue(std::string_view missionName, std::string_view stageNumber,
                                      std::string_view stageName, float value);
    static void MissionStageEnded(std::string_view missionName, std::string_view stageNumber,
                                  std::string_view stageName, int outcome, float money, float value);
    static void MissionMoneyReward(std::string_view missionName, float money);
    static void MissionExperienceReward(std::string_view missionName, float experience);

    // The economy.
    static void StatementCosts(std::string_view expansionStage, float costs, float money);
    static void StatementShortfall(float value);
    static void LoanTaken(std::string_view loanKey, float amount);
    static void MoneySpent(float amount);

    // The fleet and the machines.
    static void MachineBought(std::string_view machineType, float price, float playTime, float fleetCount);
    static void MachineSold(std::string_view machineType, float amount, float usage);
    static void MachineAcquired(std::string_view machineType, float playTime, float count);
    static void MachineRemoved(std::string_view machineType, float amount, float usage);
    static void FleetEvent(std::string_view machineType);
    static void MachineRequested(std::string_view machineType);
    static void MachineEvent(std::string_view machineType);
    static void DialogEvent(std::string_view machineType);
    static void ShowroomPurchase(std::string_view machineType, float value);
    static void MachineUsage1(std::string_view machineType, float value);
    static void MachineUsage2(std::string_view machineType, float value);
    static void MachineUsage3(std::string_view machineType, float value);

    // The career.
    static void LevelUp(std::int32_t level, std::int32_t perkPoints, float playTime);
    static void BonusLevelUp(std::int32_t bonusLevel, float playTime);
    static void PerkPointSpent(std::string_view key, std::int32_t value, std::int32_t perkPoints);
    static void AchievementProgress(std::string_view key, float value);
    static void SitePurchased(std::string_view key, float value);
    static void SiteSold(std::string_view key, float value);
    static void ProfileSetupChoice(std::string_view key);
    static void CollectibleFound(std::string_view key, float value);
    static void CargoOrdered(std::string_view key, float value);
    /// The name of the priced tier record that credited its amount.
    static void CompanyValueItem(std::string_view recordName);

    // Fines.
    static void TrafficEvent();
    static void CargoFine(float value);
    static void FineIssued();
};

} // namespace sitework
