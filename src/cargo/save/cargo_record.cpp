// The saved state of one cargo piece: its type, id and pose, the loose material it carries, the pieces in its own rack
// and its binding to a mission.
#include "cargo/save/cargo_record.h"

#include "data/save/save_section_checks.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/resources/field_table.h"
#include "foundation/io/bytes.h"

namespace sitework {

// A save is taken only when this section decodes whole.
SITEWORK_REGISTER(SaveSectionChecks::Register(SaveSection::CargoPieces, &SaveSectionChecks::Each<CargoRecord>));

namespace {

/// Saves up to this version carry no material amount.
constexpr FormatVersion kLastVersionWithoutMaterial{1, 0};

} // namespace

void CargoRecord::BindToMission(std::string tag, std::string step) {
    missionBound = true;
    missionTag = std::move(tag);
    stepId = std::move(step);
}

void CargoRecord::Write(BinaryWriter& writer) const {
    writer.WriteString(name);
    writer.WriteString(id);
    writer.WriteVector3(position);
    writer.WriteQuaternion(rotation);
    writer.WriteSingle(materialAmount);
    writer.WriteInt32(kind);
    writer.WriteBoolean(bedActive);
    writer.WriteBoolean(missionBound);
    if (missionBound) {
        writer.WriteString(missionTag);
        writer.WriteString(stepId);
    }
    if (kind == kRackKind) {
        writer.WriteObject(children);
    }
}

void CargoRecord::Read(BinaryReader& reader) {
    ReadNested(reader, 0);
}

void CargoRecord::ReadNested(BinaryReader& reader, int depth) {
    name = reader.ReadString();
    id = reader.ReadString();
    position = reader.ReadVector3();
    rotation = reader.ReadQuaternion();
    materialAmount = reader.Version() > kLastVersionWithoutMaterial ? reader.ReadSingle() : 0.0f;
    kind = reader.ReadInt32();
    bedActive = reader.ReadBoolean();
    missionBound = reader.ReadBoolean();
    if (missionBound) {
        missionTag = reader.ReadString();
        stepId = reader.ReadString();
    } else {
        missionTag.clear();
        stepId.clear();
    }
    children.clear();
    if (kind == kRackKind) {
        if (depth >= kMaxNesting) {
            throw FormatError("A stored cargo rack is nested too deep");
        }
        // A count too large for the bytes left fails in the reader before anything is made.
        const std::size_t count = reader.ReadLength();
        for (std::size_t left = count; left > 0; --left) {
            children.emplace_back().ReadNested(reader, depth + 1);
        }
    }
    live = false;
}

} // namespace sitework
