/// The career's counters: play time, money, machines, the mission statistics tree and the one-time name lists.
#pragma once

#include "career/profile/machine_type_stats.h"
#include "career/profile/mission_stats.h"
#include "data/localization/text_id.h"

#include <map>
#include <string>
#include <vector>

namespace sitework {

class BinaryReader;
class BinaryWriter;

/// Objective kinds that the four kind counters count.
enum class ObjectiveKindGroup { A, B, C, D, None };
ObjectiveKindGroup GroupOfObjectiveKind(std::int32_t kind);

class PlayerStatistics {
public:
    /// Committed since the profile was made or read; not stored.
    float playTimeSinceLoad = 0.0f;
    /// Seconds.
    float totalPlayTime = 0.0f;
    std::int32_t moneyEarned = 0;
    std::int32_t moneySpent = 0;
    std::int32_t highestMoney = 0;
    std::int32_t lowestMoney = 0;
    std::int32_t machineDeliveries = 0;
    std::uint32_t missionsCompleted = 0;
    std::uint32_t stagesCompleted = 0;
    std::uint32_t objectivesCompleted = 0;
    std::uint32_t missionsFailed = 0;
    std::uint32_t objectivesKindA = 0;
    std::uint32_t objectivesKindB = 0;
    std::uint32_t objectivesKindC = 0;
    std::uint32_t objectivesKindD = 0;
    std::int32_t machineSales = 0;
    std::int32_t roadFinesTotal = 0;
    std::map<std::int32_t, MachineTypeStats> machineTypes;
    std::map<std::string, MissionStats> missions;
    std::vector<std::string> flagNames;
    std::vector<std::int32_t> seenMachineTypes;
    std::vector<std::string> completedMissionNames;
    std::vector<std::int32_t> deliveredMachineTypes;

    bool HasFlagName(const std::string& name) const;
    void AddFlagName(const std::string& name);
    void RemoveFlagName(const std::string& name);
    bool HasSeenMachineType(std::int32_t type) const;
    void AddSeenMachineType(std::int32_t type);
    void AddCompletedMissionName(const std::string& name);
    /// True for the first delivery of the type.
    bool AddDeliveredMachineType(std::int32_t type);

    /// Sums over all machine types.
    std::int64_t SumCounterA() const;
    std::int64_t SumCounterB() const;
    std::int64_t SumCounterC() const;

    /// The missing nodes of a path are made empty.
    MissionStats& EnsureMission(const std::string& mission);
    StageStats& EnsureStage(const std::string& mission, const std::string& stage);
    ObjectiveStats& EnsureObjective(const std::string& mission, const std::string& stage, const std::string& objective);

    void RecordMissionResult(const std::string& mission, float value);
    void RecordStageResult(const std::string& mission, const std::string& stage, float value);
    void RecordObjectiveResult(const std::string& mission, const std::string& stage, const std::string& objective,
                               std::int32_t kind, float value);
    void RecordMissionFailure(const std::string& mission);
    void RecordStageFailure(const std::string& mission, const std::string& stage);
    void RecordObjectiveFailure(const std::string& mission, const std::string& stage, const std::string& objective);

    bool HasCompletedMission(const std::string& name) const;
    /// Missions completed at least once, in name order.
    std::vector<std::string> GetCompletedMissions() const;
    std::int32_t CountMissionCompletions() const;

    /// The figures of the profile page, in order: each caption's text and its value as shown. The play time is the
    /// committed total and the running segment (`GameState::GetSegmentTime`) that no save has committed yet.
    std::vector<std::pair<TextId, std::string>> BuildStatisticsList(float runningSegment) const;
    /// The figures of one machine type, in the same form: distance driven, hours at work and time owned; a type
    /// never used shows none.
    std::vector<std::pair<TextId, std::string>> BuildMachineStatisticsList(std::int32_t type) const;

    /// A damaged part is logged and skipped; what could be read is kept.
    void Read(BinaryReader& reader);
    void Write(BinaryWriter& writer) const;
    bool Equals(const PlayerStatistics& other) const;
};

} // namespace sitework
