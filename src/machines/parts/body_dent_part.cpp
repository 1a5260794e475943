// Keeps the dents of a machine's body in its save: it writes out what the body's `VehicleDamage` shows and lays it on
// again when the machine is loaded.
#include "machines/parts/body_dent_part.h"

#include "data/config/game_options.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/resources/field_table.h"
#include "machines/save/game_state_record_registry.h"
#include "vehicle/effects/vehicle_damage.h"

namespace sitework {

namespace {
/// More than any body has vertices: a count beyond it is a damaged file.
constexpr std::int32_t kMostDents = 1 << 16;
} // namespace

void DentState::Read(BinaryReader& reader) {
    ReadBase(reader);
    const std::int32_t count = reader.ReadInt32();
    // Checked before the resize: a negative count such as -1 would become a huge size once cast.
    // 65536 still passes, 65537 throws, and the list is untouched then.
    if (count < 0 || count > kMostDents) {
        throw std::runtime_error("a body holds more dents than it has corners");
    }
    dents.resize(static_cast<std::size_t>(count));
    for (Dent& dent : dents) {
        dent.mesh = reader.ReadInt32();
        dent.vertex = reader.ReadInt32();
        dent.offset.x = reader.ReadSingle();
        dent.offset.y = reader.ReadSingle();
        dent.offset.z = reader.ReadSingle();
    }
}

// The order must match `Read` field for field: the base, the count, then mesh, vertex and three
// offset components for each dent. A change in one alone would shift everything read after it.
void DentState::Write(BinaryWriter& writer) const {
    WriteBase(writer);
    writer.WriteInt32(static_cast<std::int32_t>(dents.size()));
    for (const Dent& dent : dents) {
        writer.WriteInt32(dent.mesh);
        writer.WriteInt32(dent.vertex);
        writer.WriteSingle(dent.offset.x);
        writer.WriteSingle(dent.offset.y);
        writer.WriteSingle(dent.offset.z);
    }
}

SITEWORK_GAME_STATE_RECORD(DentState);

void BodyDentPart::DescribeFields(FieldTable<BodyDentPart>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Require("damage", &BodyDentPart::damage);
}

SITEWORK_MACHINE_PART(BodyDentPart);

void BodyDentPart::OnInitialize() {
    if (damage) {
        damage->damageEnabled = [] { return GameOptions::GetSpeedLimitWarnings(); };
    }
}

void BodyDentPart::WriteSaveState() {
    auto state = std::make_shared<DentState>();
    // A fresh record for each save, so dents from an earlier one do not pile up. It is in
    // `saveState` before the base method runs, and the dents pushed afterwards still reach it
    // because both pointers share the record.
    saveState = state;
    MachineComponent::WriteSaveState();
    if (damage) {
        for (const VehicleDamage::Dent& dent : damage->GetDents()) {
            state->dents.push_back({dent.mesh, dent.vertex, dent.offset});
        }
    }
}

void BodyDentPart::ReadSaveState() {
    MachineComponent::ReadSaveState();
    // The cast gives null when `saveState` is empty or holds another kind of record, and the body
    // is then left as it is. An empty list is still handed on to `ApplyDents`.
    if (const auto* state = dynamic_cast<const DentState*>(saveState.get()); state && damage) {
        std::vector<VehicleDamage::Dent> dents;
        for (const DentState::Dent& dent : state->dents) {
            dents.push_back({dent.mesh, dent.vertex, dent.offset});
        }
        damage->ApplyDents(dents);
    }
}

} // namespace sitework
