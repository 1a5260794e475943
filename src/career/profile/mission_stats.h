/// The statistics of finished missions, their stages and their objectives: how often each was completed or failed,
/// and the extremes and mean of its result values.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <string>

namespace sitework {

class BinaryReader;
class BinaryWriter;

/// The part that every node of the tree has.
struct MissionStatRecord {
    std::string name;
    std::uint32_t completions = 0;
    std::uint32_t failures = 0;
    float minValue = std::numeric_limits<float>::max();
    float maxValue = 0.0f;
    float meanValue = 0.0f;

    /// A node made by a first result.
    static MissionStatRecord WithValue(std::string name, float value);

    /// One more completion, with its value in the extremes and the running mean.
    void RecordValue(float value);

    void ReadRecord(BinaryReader& reader);
    void WriteRecord(BinaryWriter& writer) const;

    bool operator==(const MissionStatRecord&) const = default;
};

struct ObjectiveStats : MissionStatRecord {
    std::uint32_t tag = 0;

    void Read(BinaryReader& reader);
    void Write(BinaryWriter& writer) const;
    bool operator==(const ObjectiveStats&) const = default;
};

struct StageStats : MissionStatRecord {
    std::uint32_t tag = 0;
    std::map<std::string, ObjectiveStats> objectives;

    void Read(BinaryReader& reader);
    void Write(BinaryWriter& writer) const;
    bool operator==(const StageStats&) const = default;
};

struct MissionStats : MissionStatRecord {
    std::map<std::string, StageStats> stages;

    void Read(BinaryReader& reader);
    void Write(BinaryWriter& writer) const;
    bool operator==(const MissionStats&) const = default;
};

} // namespace sitework
