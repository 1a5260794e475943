// The saved state of a single-load attach point: whether a piece is attached and which, with its whole cargo record, so
// that its mission binding, its tank's fill and the pieces in its own rack come back with it.
#include "cargo/receivers/cargo_attach_point_record.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "machines/save/game_state_record_registry.h"

namespace sitework {

namespace {

/// From the next version on, the piece's whole record follows.
constexpr FormatVersion kLastVersionWithoutRecord{2, 3};

} // namespace

void CargoAttachPointRecord::Write(BinaryWriter& writer) const {
    WriteBase(writer);
    writer.WriteBoolean(attached);
    if (!attached) {
        return;
    }
    writer.WriteString(cargoName);
    writer.WriteString(cargoId);
    record.Write(writer);
}

void CargoAttachPointRecord::Read(BinaryReader& reader) {
    ReadBase(reader);
    cargoName.clear();
    cargoId.clear();
    record = CargoRecord{};
    hasRecord = false;
    attached = reader.ReadBoolean();
    if (!attached) {
        return;
    }
    cargoName = reader.ReadString();
    cargoId = reader.ReadString();
    if (reader.Version() > kLastVersionWithoutRecord) {
        record.Read(reader);
        hasRecord = true;
    }
}

SITEWORK_GAME_STATE_RECORD(CargoAttachPointRecord);

} // namespace sitework
