// The saved state of a quick coupler: which of its machine's tools it holds, and where each tool stands.
#include "machines/coupling/tool_coupler_state.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "machines/save/game_state_record_registry.h"

#include <algorithm>

namespace sitework {

namespace {
/// More tools than a coupler could ever come with: a count past it is a damaged record.
constexpr std::int32_t kMostTools = 64;
} // namespace

void ToolCouplerState::Read(BinaryReader& reader) {
    ReadBase(reader);
    coupledTool = reader.ReadInt32();
    const std::int32_t count = reader.ReadInt32();
    if (count < 0 || count > kMostTools) {
        throw FormatError("A tool coupler's state lists an impossible number of tools");
    }
    toolPositions.clear();
    toolRotations.clear();
    for (std::int32_t i = 0; i < count; ++i) {
        toolPositions.push_back(reader.ReadVector3());
        toolRotations.push_back(reader.ReadQuaternion());
    }
}

void ToolCouplerState::Write(BinaryWriter& writer) const {
    WriteBase(writer);
    writer.WriteInt32(coupledTool);
    const std::size_t count = std::min(toolPositions.size(), toolRotations.size());
    writer.WriteInt32(static_cast<std::int32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        writer.WriteVector3(toolPositions[i]);
        writer.WriteQuaternion(toolRotations[i]);
    }
}

SITEWORK_GAME_STATE_RECORD(ToolCouplerState);

} // namespace sitework
