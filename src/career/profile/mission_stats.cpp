// The statistics of finished missions, their stages and their objectives: how often each was completed or failed, and
// the extremes and mean of its result values.
#include "career/profile/mission_stats.h"

#include "data/serializer/binary_reader.h"

namespace sitework {

namespace {

/// The smallest stored node: an empty name, two counts and three values.
constexpr std::size_t kSmallestNodeSize = 4 + 4 + 4 + 3 * 4;

// Each child reads itself, including its own children, so one call restores a whole subtree. The
// old entries go first. A repeated name fails the read instead of silently dropping the second
// node.
template <class Node>
void ReadChildren(BinaryReader& reader, std::map<std::string, Node>& children) {
    children.clear();
    for (std::size_t left = reader.ReadLength(kSmallestNodeSize); left > 0; --left) {
        Node child;
        child.Read(reader);
        // The key is copied out beforehand because the child, name included, is moved into the
        // map.
        std::string key = child.name;
        if (!children.emplace(std::move(key), std::move(child)).second) {
            throw FormatError("A stored mission statistic holds a name twice");
        }
    }
}

// Keys are not written: reading takes them from each child's name, so the two must agree.
template <class Node>
void WriteChildren(BinaryWriter& writer, const std::map<std::string, Node>& children) {
    writer.WriteLength(children.size());
    for (const auto& [name, child] : children) {
        child.Write(writer);
    }
}

} // namespace

// Starts with one completion and no failures, the single value being minimum, maximum and mean at
// once.
MissionStatRecord MissionStatRecord::WithValue(std::string name, float value) {
    return {std::move(name), 1, 0, value, value, value};
}

void MissionStatRecord::RecordValue(float value) {
    const std::uint32_t before = completions;
    completions = before + 1;
    if (value < minValue) {
        minValue = value;
    }
    if (value > maxValue) {
        maxValue = value;
    }
    // Weights the old mean by the count before this value: a mean of 10 over 3 results and a new
    // 20 give (30 + 20) / 4 = 12.5. With no earlier completions the old mean drops out.
    meanValue = (meanValue * static_cast<float>(before) + value) / static_cast<float>(before + 1);
}

// The part shared by all three kinds of node; it must match WriteRecord field for field.
void MissionStatRecord::ReadRecord(BinaryReader& reader) {
    name = reader.ReadString();
    completions = reader.ReadUInt32();
    failures = reader.ReadUInt32();
    minValue = reader.ReadSingle();
    maxValue = reader.ReadSingle();
    meanValue = reader.ReadSingle();
}

void MissionStatRecord::WriteRecord(BinaryWriter& writer) const {
    writer.WriteString(name);
    writer.WriteUInt32(completions);
    writer.WriteUInt32(failures);
    writer.WriteSingle(minValue);
    writer.WriteSingle(maxValue);
    writer.WriteSingle(meanValue);
}

void ObjectiveStats::Read(BinaryReader& reader) {
    ReadRecord(reader);
    tag = reader.ReadUInt32();
}

void ObjectiveStats::Write(BinaryWriter& writer) const {
    WriteRecord(writer);
    writer.WriteUInt32(tag);
}

// The tag stands between the shared record and the objectives, in the same place as in Write.
void StageStats::Read(BinaryReader& reader) {
    ReadRecord(reader);
    tag = reader.ReadUInt32();
    ReadChildren(reader, objectives);
}

void StageStats::Write(BinaryWriter& writer) const {
    WriteRecord(writer);
    writer.WriteUInt32(tag);
    WriteChildren(writer, objectives);
}

// Unlike stages and objectives, a mission has no tag, so its stages follow the record directly.
void MissionStats::Read(BinaryReader& reader) {
    ReadRecord(reader);
    ReadChildren(reader, stages);
}

void MissionStats::Write(BinaryWriter& writer) const {
    WriteRecord(writer);
    WriteChildren(writer, stages);
}

} // namespace sitework
