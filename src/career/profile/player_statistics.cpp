// The career's counters: play time, money, machines, the mission statistics tree and the one-time name lists.
#include "career/profile/player_statistics.h"

#include "data/localization/value_text_formatter.h"
#include "data/serializer/binary_reader.h"
#include "engine_api/math/mathf.h"
#include "engine_api/system/log.h"
#include "texts/career.h"

#include <fmt/format.h>

#include <algorithm>

namespace sitework {

namespace {

// `Read` compares these versions with a strict greater-than, so data at exactly 0.4 is read as
// having no flag names. The same holds for the two versions below.
constexpr FormatVersion kFlagNamesAdded{0, 4};
constexpr FormatVersion kSeenTypesAdded{0, 5};
constexpr FormatVersion kDeliveredListsAdded{2, 1};

template <class T>
bool Contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Keeps a list free of duplicates while preserving the order of first insertion. The search is
// linear, and the result tells the caller whether the value was new.
template <class T>
bool AddAbsent(std::vector<T>& list, const T& value) {
    if (Contains(list, value)) {
        return false;
    }
    list.push_back(value);
    return true;
}

// Confines a `FormatError` to one part: it is logged under the part's name and the caller carries
// on. Values assigned before the throw stay, and any other exception type passes through. Calls
// may be nested, as `Read` does for single machine types and missions.
template <class Function>
void ReadPart(const char* part, Function&& read) {
    try {
        read();
    } catch (const FormatError& error) {
        Log::Warning("The statistics' {} could not be read: {}", part, error.what());
    }
}

// Reads a length and then that many objects. The list is local until it is complete, so if an
// element throws, the caller's member keeps its old value instead of a partial list.
template <class T>
std::vector<T> ReadList(BinaryReader& reader, std::size_t smallestSize) {
    std::vector<T> list;
    for (std::size_t left = reader.ReadLength(smallestSize); left > 0; --left) {
        list.push_back(reader.ReadObject<T>());
    }
    return list;
}

template <class Record>
bool NodeTreesEqual(const std::map<std::string, Record>& a, const std::map<std::string, Record>& b) {
    // Map equality compares size, keys and records in order, and the defaulted operators carry
    // this down through stages and objectives. The float extremes and means must therefore match
    // exactly, unlike the total play time in `Equals`.
    return a == b;
}

/// Smallest stored machine record: three numbers, a time, two numbers, three counters.
constexpr std::size_t kMachineRecordSize = 4 + 4 + 4 + 8 + 4 + 4 + 3 * 4;
// The least a mission can take, 28 bytes: a name length, two counts, three floats and a stage
// count, with the name and the stage map both empty. A new stored field in the record changes this
// sum.
constexpr std::size_t kSmallestMissionSize = 4 + 4 + 4 + 3 * 4 + 4;

/// One of the machine types' counters, summed over every type.
std::int64_t SumOverTypes(const std::map<std::int32_t, MachineTypeStats>& types,
                          std::int32_t MachineTypeStats::* counter) {
    // Summed in 64 bits because the counters are 32-bit: two types at 2,000,000,000 each give
    // 4,000,000,000, which an `int32_t` cannot hold.
    std::int64_t sum = 0;
    for (const auto& [type, stats] : types) {
        sum += stats.*counter;
    }
    return sum;
}

} // namespace

// Kinds are matched as whole values, not tested as bits: 8 and 16 each give A, but a combined 24
// gives None. A new kind counts only in the overall total until it has a case here.
ObjectiveKindGroup GroupOfObjectiveKind(std::int32_t kind) {
    switch (kind) {
    case 2: return ObjectiveKindGroup::B;
    case 8:
    case 16:
    case 32:
    case 1024: return ObjectiveKindGroup::A;
    case 64:
    case 2048:
    case 8192: return ObjectiveKindGroup::D;
    case 4096: return ObjectiveKindGroup::C;
    default: return ObjectiveKindGroup::None;
    }
}

std::vector<std::pair<TextId, std::string>> PlayerStatistics::BuildStatisticsList(float runningSegment) const {
    return {
        // In hours and minutes with their units, as the company's slot shows it: "0:11" would read as seconds. A
        // commit adds its segment to the total and to the time since the load alike, so the total already holds it.
        {text::kStatPlayTime, ValueTextFormatter::FormatPlayTime(totalPlayTime + runningSegment)},
        {text::kStatMoneyEarned, ValueTextFormatter::FormatMoney(moneyEarned)},
        {text::kStatMoneySpent, ValueTextFormatter::FormatMoney(moneySpent)},
        {text::kStatHighestMoney, ValueTextFormatter::FormatMoney(highestMoney)},
        {text::kStatMissionsCompleted, std::to_string(missionsCompleted)},
        {text::kStatStagesCompleted, std::to_string(stagesCompleted)},
        {text::kStatObjectivesCompleted, std::to_string(objectivesCompleted)},
        {text::kStatMissionsFailed, std::to_string(missionsFailed)},
        {text::kStatMachineDeliveries, std::to_string(machineDeliveries)},
        {text::kStatMachineSales, std::to_string(machineSales)},
    };
}

std::vector<std::pair<TextId, std::string>> PlayerStatistics::BuildMachineStatisticsList(std::int32_t type) const {
    constexpr float kMetresPerKilometre = 1000.0f;
    // Looked up with `find` so that asking about a type never adds an entry for it; an unknown
    // type gives an empty list.
    const auto found = machineTypes.find(type);
    if (found == machineTypes.end()) {
        return {};
    }
    const MachineTypeStats& stats = found->second;
    return {
        // With their units, as the company's play time reads: "0:11" would read as seconds.
        {text::kStatMachineOperating, ValueTextFormatter::FormatPlayTime(stats.operatingTime)},
        {text::kStatMachineOwned, ValueTextFormatter::FormatPlayTime(stats.timeOwned)},
        {text::kStatMachineDistance, fmt::format("{:.1f} km", stats.distance / kMetresPerKilometre)},
    };
}

bool PlayerStatistics::HasFlagName(const std::string& name) const {
    return Contains(flagNames, name);
}
void PlayerStatistics::AddFlagName(const std::string& name) {
    AddAbsent(flagNames, name);
}
// Removing a name that is not in the list changes nothing.
void PlayerStatistics::RemoveFlagName(const std::string& name) {
    std::erase(flagNames, name);
}
bool PlayerStatistics::HasSeenMachineType(std::int32_t type) const {
    return Contains(seenMachineTypes, type);
}
void PlayerStatistics::AddSeenMachineType(std::int32_t type) {
    AddAbsent(seenMachineTypes, type);
}
// This list is kept apart from the mission tree: `HasCompletedMission` and `GetCompletedMissions`
// go by the tree's completion counts and do not look here.
void PlayerStatistics::AddCompletedMissionName(const std::string& name) {
    AddAbsent(completedMissionNames, name);
}
bool PlayerStatistics::AddDeliveredMachineType(std::int32_t type) {
    return AddAbsent(deliveredMachineTypes, type);
}

std::int64_t PlayerStatistics::SumCounterA() const {
    return SumOverTypes(machineTypes, &MachineTypeStats::counterA);
}
std::int64_t PlayerStatistics::SumCounterB() const {
    return SumOverTypes(machineTypes, &MachineTypeStats::counterB);
}
std::int64_t PlayerStatistics::SumCounterC() const {
    return SumOverTypes(machineTypes, &MachineTypeStats::counterC);
}

// The name is set only when the node is new, so that it equals the map key, which `Read` later
// rebuilds from the stored name. The returned reference survives further insertions, as map nodes
// do not move, but not a `Read`, which replaces the whole tree.
MissionStats& PlayerStatistics::EnsureMission(const std::string& mission) {
    auto [node, added] = missions.try_emplace(mission);
    if (added) {
        node->second.name = mission;
    }
    return node->second;
}

// Makes the mission first if it is missing. Such a mission has zero completions, so it does not
// count as completed just because a stage below it exists.
StageStats& PlayerStatistics::EnsureStage(const std::string& mission, const std::string& stage) {
    auto [node, added] = EnsureMission(mission).stages.try_emplace(stage);
    if (added) {
        node->second.name = stage;
    }
    return node->second;
}

// Builds the path from the top down through `EnsureStage`. A new objective gets only its name
// here; its `tag` stays 0.
ObjectiveStats& PlayerStatistics::EnsureObjective(const std::string& mission, const std::string& stage,
                                                  const std::string& objective) {
    auto [node, added] = EnsureStage(mission, stage).objectives.try_emplace(objective);
    if (added) {
        node->second.name = objective;
    }
    return node->second;
}

namespace {
/// Into an existing node, or a new one made with the value.
template <class Node>
void RecordInto(std::map<std::string, Node>& nodes, const std::string& name, float value) {
    // A node may already exist without any completion, made by a failure or by a result further
    // down the tree; its value then goes through `RecordValue` like a repeated one.
    if (auto found = nodes.find(name); found != nodes.end()) {
        found->second.RecordValue(value);
    } else {
        Node node;
        // Assigns only the shared base part of the node. The derived members keep their defaults:
        // a `tag` of 0 and empty child maps.
        static_cast<MissionStatRecord&>(node) = MissionStatRecord::WithValue(name, value);
        nodes.emplace(name, std::move(node));
    }
}
} // namespace

// The total rises with every result, so a mission finished three times adds 3 to
// `missionsCompleted` while keeping a single node.
void PlayerStatistics::RecordMissionResult(const std::string& mission, float value) {
    RecordInto(missions, mission, value);
    ++missionsCompleted;
}

void PlayerStatistics::RecordStageResult(const std::string& mission, const std::string& stage, float value) {
    // Only the mission is ensured; the stage is left to `RecordInto`, which can then make it with
    // its first value. Ensuring the stage as well would leave that branch unused.
    RecordInto(EnsureMission(mission).stages, stage, value);
    ++stagesCompleted;
}

void PlayerStatistics::RecordObjectiveResult(const std::string& mission, const std::string& stage,
                                             const std::string& objective, std::int32_t kind, float value) {
    RecordInto(EnsureStage(mission, stage).objectives, objective, value);
    // The kind only selects a counter and is not stored in the node. Since None has no counter,
    // the four can add up to less than `objectivesCompleted`: kinds 8, 64 and 1 raise A and D by
    // one each, but the total by 3.
    switch (GroupOfObjectiveKind(kind)) {
    case ObjectiveKindGroup::A: ++objectivesKindA; break;
    case ObjectiveKindGroup::B: ++objectivesKindB; break;
    case ObjectiveKindGroup::C: ++objectivesKindC; break;
    case ObjectiveKindGroup::D: ++objectivesKindD; break;
    case ObjectiveKindGroup::None: break;
    }
    ++objectivesCompleted;
}

// A mission that has only failed gets a node with zero completions, which is why the queries below
// test the count and not mere presence.
void PlayerStatistics::RecordMissionFailure(const std::string& mission) {
    ++EnsureMission(mission).failures;
    ++missionsFailed;
}

// Stage and objective failures are counted in their nodes alone; only missions have an overall
// failure total.
void PlayerStatistics::RecordStageFailure(const std::string& mission, const std::string& stage) {
    ++EnsureStage(mission, stage).failures;
}

void PlayerStatistics::RecordObjectiveFailure(const std::string& mission, const std::string& stage,
                                              const std::string& objective) {
    ++EnsureObjective(mission, stage, objective).failures;
}

bool PlayerStatistics::HasCompletedMission(const std::string& name) const {
    const auto found = missions.find(name);
    return found != missions.end() && found->second.completions != 0;
}

std::vector<std::string> PlayerStatistics::GetCompletedMissions() const {
    std::vector<std::string> names;
    for (const auto& [name, stats] : missions) {
        if (stats.completions != 0) {
            names.push_back(name);
        }
    }
    return names;
}

// Counts repeats: missions completed 3, 1 and 0 times give 4, while `GetCompletedMissions` lists
// two names.
std::int32_t PlayerStatistics::CountMissionCompletions() const {
    std::uint32_t sum = 0;
    for (const auto& [name, stats] : missions) {
        sum += stats.completions;
    }
    return static_cast<std::int32_t>(sum);
}

// Starts from default values, which also clears `playTimeSinceLoad`, so parts that are absent or
// fail do not keep figures of an earlier profile. The fields must be read in exactly the order in
// which `Write` puts them out.
void PlayerStatistics::Read(BinaryReader& reader) {
    *this = {};
    // The fields are assigned one by one: if reading `moneySpent` fails, the play time and
    // `moneyEarned` are kept and the rest of this block stays at its defaults.
    ReadPart("money and counters", [&] {
        totalPlayTime = reader.ReadSingle();
        moneyEarned = reader.ReadInt32();
        moneySpent = reader.ReadInt32();
        highestMoney = reader.ReadInt32();
        lowestMoney = reader.ReadInt32();
        machineDeliveries = reader.ReadInt32();
        missionsCompleted = reader.ReadUInt32();
        stagesCompleted = reader.ReadUInt32();
        objectivesCompleted = reader.ReadUInt32();
        missionsFailed = reader.ReadUInt32();
        objectivesKindA = reader.ReadUInt32();
        objectivesKindB = reader.ReadUInt32();
        objectivesKindC = reader.ReadUInt32();
        objectivesKindD = reader.ReadUInt32();
        machineSales = reader.ReadInt32();
        roadFinesTotal = reader.ReadInt32();
    });
    ReadPart("machine types", [&] {
        for (std::size_t left = reader.ReadLength(kMachineRecordSize); left > 0; --left) {
            // The inner part lets one damaged record be logged while the loop goes on to the next;
            // the outer one covers a failure of the length itself.
            ReadPart("machine type", [&] {
                MachineTypeStats stats;
                stats.Read(reader);
                // A type stored twice keeps its last record, whereas a repeated mission keeps its
                // first.
                machineTypes.insert_or_assign(stats.typeId, stats);
            });
        }
    });
    ReadPart("missions", [&] {
        for (std::size_t left = reader.ReadLength(kSmallestMissionSize); left > 0; --left) {
            ReadPart("mission", [&] {
                MissionStats stats;
                stats.Read(reader);
                // The key is a separate copy, so moving it into the map leaves the name inside
                // `stats` intact.
                std::string key = stats.name;
                if (!missions.emplace(std::move(key), std::move(stats)).second) {
                    // Caught by the enclosing part, so the repeat is logged and dropped and the
                    // remaining missions are still read.
                    throw FormatError("a mission is stored twice");
                }
            });
        }
    });
    ReadPart("flag names and seen machines", [&] {
        // Both lists share one part: if the flag names fail, the seen types are not attempted and
        // stay empty.
        if (reader.Version() > kFlagNamesAdded) {
            flagNames = ReadList<std::string>(reader, 4);
        }
        if (reader.Version() > kSeenTypesAdded) {
            seenMachineTypes = ReadList<std::int32_t>(reader, 4);
        }
    });
    // One version covers both lists. Delivered types come before completed names, as in `Write`
    // and contrary to the order in which the class declares them.
    if (reader.Version() > kDeliveredListsAdded) {
        ReadPart("delivered machines", [&] { deliveredMachineTypes = ReadList<std::int32_t>(reader, 4); });
        ReadPart("completed missions", [&] { completedMissionNames = ReadList<std::string>(reader, 4); });
    }
}

// Writes every list without regard to version, since only `Read` deals with older layouts. A
// change of order or type here must be matched there. `playTimeSinceLoad` is left out.
void PlayerStatistics::Write(BinaryWriter& writer) const {
    writer.WriteSingle(totalPlayTime);
    writer.WriteInt32(moneyEarned);
    writer.WriteInt32(moneySpent);
    writer.WriteInt32(highestMoney);
    writer.WriteInt32(lowestMoney);
    writer.WriteInt32(machineDeliveries);
    writer.WriteUInt32(missionsCompleted);
    writer.WriteUInt32(stagesCompleted);
    writer.WriteUInt32(objectivesCompleted);
    writer.WriteUInt32(missionsFailed);
    writer.WriteUInt32(objectivesKindA);
    writer.WriteUInt32(objectivesKindB);
    writer.WriteUInt32(objectivesKindC);
    writer.WriteUInt32(objectivesKindD);
    writer.WriteInt32(machineSales);
    writer.WriteInt32(roadFinesTotal);
    writer.WriteLength(machineTypes.size());
    for (const auto& [type, stats] : machineTypes) {
        stats.Write(writer);
    }
    writer.WriteLength(missions.size());
    for (const auto& [name, stats] : missions) {
        stats.Write(writer);
    }
    writer.WriteObject(flagNames);
    writer.WriteObject(seenMachineTypes);
    writer.WriteObject(deliveredMachineTypes);
    writer.WriteObject(completedMissionNames);
}

bool PlayerStatistics::Equals(const PlayerStatistics& other) const {
    // The form with both end iterators gives false for maps of different size instead of running
    // past the shorter one. Each record is compared through its own `Equals`.
    const bool machinesEqual =
        std::equal(machineTypes.begin(), machineTypes.end(), other.machineTypes.begin(), other.machineTypes.end(),
                   [](const auto& a, const auto& b) { return a.first == b.first && a.second.Equals(b.second); });
    // The total play time is a float sum and is compared with a tolerance; the integer counters
    // must match exactly. `playTimeSinceLoad` is not compared, as it is not stored. The lists are
    // compared in order, so the same names added in another order count as different.
    return Mathf::Approximately(totalPlayTime, other.totalPlayTime) && moneyEarned == other.moneyEarned &&
           moneySpent == other.moneySpent && highestMoney == other.highestMoney && lowestMoney == other.lowestMoney &&
           machineDeliveries == other.machineDeliveries && missionsCompleted == other.missionsCompleted &&
           stagesCompleted == other.stagesCompleted && objectivesCompleted == other.objectivesCompleted &&
           missionsFailed == other.missionsFailed && objectivesKindA == other.objectivesKindA &&
           objectivesKindB == other.objectivesKindB && objectivesKindC == other.objectivesKindC &&
           objectivesKindD == other.objectivesKindD && machineSales == other.machineSales &&
           roadFinesTotal == other.roadFinesTotal && machinesEqual && NodeTreesEqual(missions, other.missions) &&
           flagNames == other.flagNames && seenMachineTypes == other.seenMachineTypes &&
           deliveredMachineTypes == other.deliveredMachineTypes && completedMissionNames == other.completedMissionNames;
}

} // namespace sitework
