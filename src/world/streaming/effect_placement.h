/// The stored form of one streamed scenery effect in a cell's content asset; a loader turns it into a live effect.
#pragma once

#include "engine_api/math/vector3.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sitework {

class BinaryReader;
class BinaryWriter;
class CommandBufferEffect;

struct EffectPlacement {
    std::int32_t tileX = 0;
    std::int32_t tileZ = 0;
    std::string effectName;      ///< The effect's owner key; empty for cell content.
    Vector3 position;            ///< World centre of the effect's mesh bounds.
    std::int32_t resourceId = 0; ///< The name hash of the effect's mesh in the asset table.
    std::int32_t assetId = 0;    ///< The effect's render kind.

    EffectPlacement() = default;
    explicit EffectPlacement(const CommandBufferEffect& effect);

    std::shared_ptr<CommandBufferEffect> ToEffect() const;
    bool Equals(const EffectPlacement* other) const;

    void Write(BinaryWriter& writer) const;
    static EffectPlacement Read(BinaryReader& reader);
};

} // namespace sitework
