// The saved state of a coupling point: the machine and the point it was coupled to, or zeros when it was free.
#include "machines/coupling/coupling_point_state.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "machines/save/game_state_record_registry.h"

namespace sitework {

void CouplingPointState::Read(BinaryReader& reader) {
    ReadBase(reader);
    partnerMachineId = reader.ReadInt32();
    partnerPointId = reader.ReadUInt32();
}

void CouplingPointState::Write(BinaryWriter& writer) const {
    WriteBase(writer);
    writer.WriteInt32(partnerMachineId);
    writer.WriteUInt32(partnerPointId);
}

SITEWORK_GAME_STATE_RECORD(CouplingPointState);

} // namespace sitework
