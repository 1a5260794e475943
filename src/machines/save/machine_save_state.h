/// The stored form of one fleet record: its id, state, usage timers and condition, and for a machine that stands in
/// the world its pose, its machine state and the states of its parts.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "machines/save/part_state_table.h"

#include <array>
#include <cstdint>

namespace sitework {

class BinaryReader;
class BinaryWriter;
struct FormatVersion;

class MachineSaveState {
public:
    /// Fleet record states that decide how much follows in the file.
    static constexpr std::int32_t kNotOwnedState = 0;
    static constexpr std::int32_t kDepotState = 3;
    /// The five usage timers, in stored order.
    enum Timer : std::size_t { kDrivenTime, kInUseTime, kRepairTime, kDepotTime, kTimeSinceControlled, kTimerCount };

    static MachineSaveState Create() { return {}; }

    /// Older saves stored no machine state, condition or part states for some machines.
    static bool IsLegacyMachine(std::int32_t machineId, const FormatVersion& version);

    /// Reads in the layout of the reader's version. A part-state table that cannot be read (damaged, a class name that
    /// no class has, a part id twice) is dropped with a warning: the machine comes up in its default state, condition
    /// 1.0 and with no part states. What comes before the table throws, and so does a position that is not finite or
    /// lies outside the world; a rotation that is not one becomes none, the condition is kept within 0 and 1 and the
    /// timers at 0 or more.
    void Read(BinaryReader& reader);
    /// Always in the newest layout. A part state that fails while writing ends the write and throws.
    void Write(BinaryWriter& writer) const;

    std::int32_t id = 0;
    std::int32_t state = kNotOwnedState;
    bool wasActive = false;
    Vector3 position;
    Quaternion rotation;
    /// 0 on load means the machine's default state.
    std::int32_t machineState = 1;
    float condition = 1.0f;
    /// Set while the machine has yet to take the record; never stored.
    bool pending = true;
    /// The part-state table of the record that was read could not be read and was dropped; never stored.
    bool partStatesUnreadable = false;
    std::array<float, kTimerCount> timers{};
    PartStateTable partStates;

private:
    void ReadStored(BinaryReader& reader);
    void DropPartStates();
};

} // namespace sitework
