// The saved state of a crane hook: whether a load hangs on it and, if so, which piece, where it hung and its whole
// cargo record, so that the load is hooked again where it was when the game comes back.
#include "cargo/hook/crane_hook_record.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "machines/save/game_state_record_registry.h"

namespace sitework {

namespace {

constexpr FormatVersion kLastVersionWithoutMaterial{1, 0};
constexpr FormatVersion kLastVersionWithoutMission{1, 3};
/// From the next version on, the load's whole record follows.
constexpr FormatVersion kLastVersionWithoutRecord{2, 3};

} // namespace

void CraneHookRecord::Write(BinaryWriter& writer) const {
    WriteBase(writer);
    writer.WriteBoolean(hasLoad);
    if (!hasLoad) {
        return;
    }
    writer.WriteString(cargoName);
    writer.WriteString(cargoId);
    writer.WriteVector3(position);
    writer.WriteQuaternion(rotation);
    writer.WriteSingle(materialAmount);
    writer.WriteBoolean(missionBound);
    if (missionBound) {
        writer.WriteString(missionTag);
        writer.WriteString(stepId);
    }
    record.Write(writer);
}

void CraneHookRecord::Read(BinaryReader& reader) {
    ReadBase(reader);
    // Fields that the file's version does not hold keep their defaults.
    cargoName.clear();
    cargoId.clear();
    position = Vector3::Zero();
    rotation = Quaternion::Identity();
    materialAmount = 0.0f;
    missionBound = false;
    missionTag.clear();
    stepId.clear();
    record = CargoRecord{};
    hasRecord = false;
    hasLoad = reader.ReadBoolean();
    if (!hasLoad) {
        return;
    }
    cargoName = reader.ReadString();
    cargoId = reader.ReadString();
    position = reader.ReadVector3();
    rotation = reader.ReadQuaternion();
    if (reader.Version() > kLastVersionWithoutMaterial) {
        materialAmount = reader.ReadSingle();
    }
    if (reader.Version() > kLastVersionWithoutMission) {
        missionBound = reader.ReadBoolean();
        if (missionBound) {
            missionTag = reader.ReadString();
            stepId = reader.ReadString();
        }
    }
    if (reader.Version() > kLastVersionWithoutRecord) {
        record.Read(reader);
        hasRecord = true;
    }
}

SITEWORK_GAME_STATE_RECORD(CraneHookRecord);

} // namespace sitework
