/// What the player has done with one type of machine: distance, hours of use and of ownership.
#pragma once

#include "engine_api/system/date_time.h"

#include <cstdint>

namespace sitework {

class BinaryReader;
class BinaryWriter;

struct MachineTypeStats {
    std::int32_t typeId = 0;
    /// Metres driven.
    float distance = 0.0f;
    /// Seconds of use.
    float operatingTime = 0.0f;
    DateTime firstSeen;
    /// Seconds owned; the first statement of a machine is prorated by it.
    float timeOwned = 0.0f;
    /// Period time at which the machine was acquired; -1 for none.
    float periodMark = -1.0f;
    std::int32_t counterA = -1;
    std::int32_t counterB = -1;
    std::int32_t counterC = -1;
    bool used = false;

    /// First seen now.
    static MachineTypeStats ForType(std::int32_t typeId);

    /// `used` is stored from 1.6 on.
    void Read(BinaryReader& reader);
    void Write(BinaryWriter& writer) const;

    /// The times compare approximately.
    bool Equals(const MachineTypeStats& other) const;
};

} // namespace sitework
