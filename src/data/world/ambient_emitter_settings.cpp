// One placed sound of a cell: where it is, what it plays and when.
#include "data/world/ambient_emitter_settings.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/math/mathf.h"

namespace sitework {

namespace {
/// Squared metres within which two records stand at the same place.
constexpr float kSamePlace = 0.001f;
} // namespace

// The positions are compared by squared distance: a gap of 0.03 along one axis gives 0.0009 and
// passes, 0.04 gives 0.0016 and fails. Being close is not transitive, so two records that both
// equal a third may still differ from each other.
bool AmbientEmitterSettings::Equals(const AmbientEmitterSettings& other) const {
    return clipPath == other.clipPath && emitterMode == other.emitterMode &&
           (position - other.position).SqrMagnitude() < kSamePlace && dayPhaseMask == other.dayPhaseMask &&
           rolloffMode == other.rolloffMode && Mathf::Approximately(minInterval, other.minInterval) &&
           Mathf::Approximately(maxInterval, other.maxInterval) && Mathf::Approximately(spare, other.spare) &&
           Mathf::Approximately(maxDistance, other.maxDistance) && Mathf::Approximately(volume, other.volume) &&
           Mathf::Approximately(pitch, other.pitch);
}

// The values go out without names or a version, so this order is the format itself. A field added,
// dropped or moved here needs the same change in `Read`, or each value behind it is read from the
// wrong bytes.
void AmbientEmitterSettings::Write(BinaryWriter& writer) const {
    writer.WriteString(clipPath);
    writer.WriteVector3(position);
    writer.WriteInt32(emitterMode);
    writer.WriteInt32(dayPhaseMask);
    writer.WriteSingle(minInterval);
    writer.WriteSingle(maxInterval);
    writer.WriteSingle(spare);
    writer.WriteInt32(rolloffMode);
    writer.WriteSingle(maxDistance);
    writer.WriteSingle(volume);
    writer.WriteSingle(pitch);
}

// Mirrors `Write` call for call; each value is read in its own statement, which fixes the order of
// the reads.
AmbientEmitterSettings AmbientEmitterSettings::Read(BinaryReader& reader) {
    AmbientEmitterSettings settings;
    settings.clipPath = reader.ReadString();
    settings.position = reader.ReadVector3();
    settings.emitterMode = reader.ReadInt32();
    settings.dayPhaseMask = reader.ReadInt32();
    settings.minInterval = reader.ReadSingle();
    settings.maxInterval = reader.ReadSingle();
    settings.spare = reader.ReadSingle();
    settings.rolloffMode = reader.ReadInt32();
    settings.maxDistance = reader.ReadSingle();
    settings.volume = reader.ReadSingle();
    settings.pitch = reader.ReadSingle();
    return settings;
}

} // namespace sitework
