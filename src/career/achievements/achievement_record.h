/// What the save keeps of one achievement: its id, its current tier and its progress.
#pragma once

#include <cstdint>

namespace sitework {

class BinaryReader;
class BinaryWriter;

struct AchievementRecord {
    std::int32_t id = 0;
    std::int32_t tier = 1;
    float progress = 1.0f;

    void Write(BinaryWriter& writer) const;
    void Read(BinaryReader& reader);
    bool operator==(const AchievementRecord&) const = default;
};

} // namespace sitework
