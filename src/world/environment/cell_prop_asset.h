/// The lamps, decorations and effect props of one world cell, placed from the object pools when the cell loads.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/resources/asset.h"

#include <cstdint>
#include <vector>

namespace sitework {

template <class T>
class FieldTable;

/// A prop from the prefab pool.
struct PrefabPropRecord {
    static void DescribeFields(FieldTable<PrefabPropRecord>& fields);

    std::int32_t kind = 0; ///< The prefab pool's kind.
    Vector3 position;
    Quaternion rotation = Quaternion::Identity();
    Color haloColor = Color::White(); ///< The tint of a lamp halo's glow (kind 4).
    bool alwaysOn = false;            ///< Otherwise the prop shows only at night: a lamp.
};

/// A prop from the effect pool: smoke, steam, dust.
struct EffectPropRecord {
    static void DescribeFields(FieldTable<EffectPropRecord>& fields);

    Vector3 position;
    Quaternion rotation = Quaternion::Identity();
    std::int32_t kind = 0; ///< The effect pool's kind.
};

class CellPropAsset final : public Asset {
public:
    static void DescribeFields(FieldTable<CellPropAsset>& fields);

    std::vector<PrefabPropRecord> prefabProps;
    std::vector<EffectPropRecord> effectProps;
};

} // namespace sitework
