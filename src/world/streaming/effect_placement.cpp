// The stored form of one streamed scenery effect in a cell's content asset; a loader turns it into a live effect.
#include "world/streaming/effect_placement.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "world/streaming/command_buffer_effect.h"

namespace sitework {

// Converts a scenery effect to a plain record and back, and reads and writes that record in
// binary. The field names differ on the two sides: resourceId holds the effect's assetId, while
// assetId holds its kind. The constructor and ToEffect must keep the same pairing, or a round trip
// swaps the two numbers.
EffectPlacement::EffectPlacement(const CommandBufferEffect& effect)
    : tileX(effect.cellX),
      tileZ(effect.cellY),
      effectName(effect.owner),
      position(effect.centre),
      resourceId(effect.assetId),
      assetId(effect.kind) {}

std::shared_ptr<CommandBufferEffect> EffectPlacement::ToEffect() const {
    std::shared_ptr<CommandBufferEffect> effect = CommandBufferEffect::Create();
    effect->cellX = tileX;
    effect->cellY = tileZ;
    // Follows the two cell coordinates, as DeriveKindSettings below follows the kind, so that each
    // works on the stored values and not on defaults.
    effect->SetCellKey();
    effect->owner = effectName;
    effect->centre = position;
    effect->assetId = resourceId;
    effect->kind = assetId;
    effect->DeriveKindSettings();
    return effect;
}

// A null pointer compares as unequal.
bool EffectPlacement::Equals(const EffectPlacement* other) const {
    return other && tileX == other->tileX && tileZ == other->tileZ && effectName == other->effectName &&
           position == other->position && resourceId == other->resourceId && assetId == other->assetId;
}

void EffectPlacement::Write(BinaryWriter& writer) const {
    writer.WriteInt32(tileX);
    writer.WriteInt32(tileZ);
    writer.WriteString(effectName);
    writer.WriteVector3(position);
    writer.WriteInt32(resourceId);
    writer.WriteInt32(assetId);
}

// Reads in exactly the order of Write; the stream carries no field names, so a change to one needs
// the same change in the other.
EffectPlacement EffectPlacement::Read(BinaryReader& reader) {
    EffectPlacement placement;
    placement.tileX = reader.ReadInt32();
    placement.tileZ = reader.ReadInt32();
    placement.effectName = reader.ReadString();
    placement.position = reader.ReadVector3();
    placement.resourceId = reader.ReadInt32();
    placement.assetId = reader.ReadInt32();
    return placement;
}

} // namespace sitework
