// The stored form of one fleet record: its id, state, usage timers and condition, and for a machine that stands in the
// world its pose, its machine state and the states of its parts.
#include "machines/save/machine_save_state.h"

#include "data/save/save_section_checks.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/format_version.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "machines/save/game_state_record_registry.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {
// The gates: a field is read when the document's version is strictly above its gate.
constexpr FormatVersion kDroppedFlagFrom{0, 3};
constexpr FormatVersion kDroppedFlagUntil{0, 6};
constexpr FormatVersion kFourTimersGate{0, 5};
constexpr FormatVersion kFifthTimerGate{0, 9};
constexpr FormatVersion kLegacyUntil{1, 4};

constexpr std::array kLegacyMachineIds{2, 3, 11, 15, 17, 18, 22, 25, 26, 27, 28, 29, 30, 33, 34};

// The smallest stored part state: an empty class name, the part id and the record's own id.
constexpr std::size_t kSmallestPartStateSize = 4 + 4 + 4;
/// Metres from the world's origin beyond which no place of the town lies.
constexpr float kFarthestPosition = 100'000.0f;
/// A stored rotation shorter than this is no rotation at all.
constexpr float kSmallestRotationLength = 1e-6f;

/// The table stops at a class name that no class has: its body has no length, so nothing after it can be found.
class UnknownPartStateClass : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Every machine record decodes whole, its part states too: a save whose records the game would take up only in part
/// is not taken.
void CheckMachines(const DataFileSection& section) {
    for (std::size_t i = 0; i < section.Count(); ++i) {
        if (SaveSectionChecks::Whole<MachineSaveState>(*section.GetEntry(i)).partStatesUnreadable) {
            throw FormatError("the part states of a machine do not decode");
        }
    }
}

SITEWORK_REGISTER(SaveSectionChecks::Register(SaveSection::Machines, &CheckMachines));
} // namespace

bool MachineSaveState::IsLegacyMachine(std::int32_t machineId, const FormatVersion& version) {
    return version <= kLegacyUntil &&
           std::find(kLegacyMachineIds.begin(), kLegacyMachineIds.end(), machineId) != kLegacyMachineIds.end();
}

void MachineSaveState::Read(BinaryReader& reader) {
    ReadStored(reader);
    // Numbers that no game writes, from an edited or damaged record: the sound ones stand in where there are any.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z) ||
        std::max({std::abs(position.x), std::abs(position.y), std::abs(position.z)}) > kFarthestPosition) {
        throw FormatError(fmt::format("machine {} stands at no place in the world", id));
    }
    const float length =
        rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z + rotation.w * rotation.w;
    if (!std::isfinite(length) || length < kSmallestRotationLength) {
        rotation = Quaternion::Identity();
    }
    condition = std::isfinite(condition) ? std::clamp(condition, 0.0f, 1.0f) : 1.0f;
    for (float& timer : timers) {
        timer = std::isfinite(timer) ? std::max(timer, 0.0f) : 0.0f;
    }
}

void MachineSaveState::ReadStored(BinaryReader& reader) {
    const FormatVersion version = reader.Version();
    id = reader.ReadInt32();
    state = reader.ReadInt32();
    if (kDroppedFlagFrom < version && version < kDroppedFlagUntil) {
        reader.ReadBoolean();
    }
    if (version > kFourTimersGate) {
        for (std::size_t timer = kDrivenTime; timer <= kDepotTime; ++timer) {
            timers[timer] = reader.ReadSingle();
        }
        if (version > kFifthTimerGate) {
            timers[kTimeSinceControlled] = reader.ReadSingle();
        }
    }
    if (state == kNotOwnedState) {
        return;
    }
    if (state == kDepotState) {
        machineState = 0;
        try {
            condition = reader.ReadSingle();
        } catch (const std::exception& error) {
            Log::Warning("The condition of machine {} could not be read ({}); it is taken as new", id, error.what());
            condition = 1.0f;
        }
        return;
    }
    wasActive = reader.ReadBoolean();
    position = reader.ReadVector3();
    rotation = reader.ReadQuaternion();
    if (IsLegacyMachine(id, version)) {
        DropPartStates();
        return;
    }
    try {
        machineState = reader.ReadInt32();
        condition = reader.ReadSingle();
        // A count that the bytes left cannot hold is damage, not a reason to allocate.
        for (std::size_t left = reader.ReadLength(kSmallestPartStateSize); left > 0; --left) {
            const std::string className = reader.ReadString();
            const std::uint32_t partId = reader.ReadUInt32();
            std::shared_ptr<GameStateRecord> partState = GameStateRecordRegistry::Create(className);
            if (!partState) {
                Log::Error("Machine {} holds a part state of the unknown class {}", id, className);
                throw UnknownPartStateClass("unknown part-state class " + className);
            }
            partState->Read(reader);
            if (!partStates.Add(partId, std::move(partState))) {
                throw FormatError(fmt::format("part {} has two states", partId));
            }
        }
    } catch (const std::exception& error) {
        Log::Warning("The part states of machine {} could not be read ({}); it starts afresh", id, error.what());
        DropPartStates();
        partStatesUnreadable = true;
    }
}

void MachineSaveState::Write(BinaryWriter& writer) const {
    writer.WriteInt32(id);
    writer.WriteInt32(state);
    for (const float timer : timers) {
        writer.WriteSingle(timer);
    }
    if (state == kNotOwnedState) {
        return;
    }
    if (state == kDepotState) {
        writer.WriteSingle(condition);
        return;
    }
    writer.WriteBoolean(wasActive);
    writer.WriteVector3(position);
    writer.WriteQuaternion(rotation);
    writer.WriteInt32(machineState);
    writer.WriteSingle(condition);
    writer.WriteLength(partStates.Count());
    for (const auto& [partId, partState] : partStates.Entries()) {
        writer.WriteString(partState->ClassName());
        writer.WriteUInt32(partId);
        partState->Write(writer);
    }
}

void MachineSaveState::DropPartStates() {
    machineState = 0;
    condition = 1.0f;
    partStates.Clear();
}

} // namespace sitework
