/// The shader values of the world's presentation, each named once and used by id from then on: textures, the
/// environment's fog, sky, wind and colour lookup, the highlight view and its keyword, the projector, and the switch
/// of the mirrored site.
/// The environment makes the one table when it first sets up; every other reader uses the ids as they stand.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/math/vector4.h"
#include "engine_api/rendering/property_id.h"

namespace sitework {

class ShaderKeyword;

class ShaderIds {
public:
    /// Names every id, in the order below, and does nothing else.
    ShaderIds();

    /// The global keyword, from its name; until then it is absent.
    static void CreateKeywords();
    static ShaderKeyword* HighlightKeyword();
    /// The global vector of the ground shaders: where the headlights of the machine in the player's hands point. The
    /// machines' lamps set it from their first frame, before the environment makes this table, so it has its own.
    static PropertyId HeadlightPosition();
    /// Far outside the world: what the shaders' machine point and headlight point are while none applies, as with the
    /// lamps off or the map up.
    static constexpr Vector3 kFarAwayPoint{9001, 9002, 9003};

    /// The wind settings' four values and the two floats beside them.
    static void SetGlobalWind(const Vector4& windParams, float a, float b);

    /// What maps world positions onto the baked area texture of a world tile of 150 m, or onto the overview of the
    /// whole map, which ignores the tile. Set together with `areaTextureId`.
    static Vector4 TileTransform(bool overview, int tileX, int tileZ);

    /// Metres of one world tile.
    static constexpr float kTileSize = 150;
    /// The overview holds 32 tiles across.
    static constexpr float kOverviewScale = 1.0f / 32.0f;
    static constexpr float kOverviewOffset = 0.5f;

    // Values on one material or property block.
    inline static PropertyId mainTextureId;
    inline static PropertyId areaTextureId;
    // Global, and also on the materials of machines and attachments.
    inline static PropertyId reflectionCubeId;
    // Global values.
    inline static PropertyId globalScaleId;
    inline static PropertyId colorLookup2DId;
    inline static PropertyId colorLookup3DId;
    inline static PropertyId colorLookupNext3DId;
    inline static PropertyId colorLookupBlendId;
    inline static PropertyId colorLookupStrengthId;
    inline static PropertyId fadeColorId;
    inline static PropertyId ambientColorId;
    inline static PropertyId windParamsId;
    inline static PropertyId windParamAId;
    inline static PropertyId windParamBId;
    inline static PropertyId windStateId;
    inline static PropertyId fogColorId;
    inline static PropertyId fogDensityId;
    inline static PropertyId fogDensityFarId;
    inline static PropertyId fogInverseDistanceId;
    inline static PropertyId skyParamsId;
    inline static PropertyId textureArrayMatrixId;
    inline static PropertyId highlightBlendId;
    /// On a material, beside `areaTextureId`.
    inline static PropertyId tileTransformId;
    inline static PropertyId highlightRingId;
    inline static PropertyId machinePointId;
    inline static PropertyId viewParamsId;
    inline static PropertyId projectorTextureId;
    inline static PropertyId projectorMatrixAId;
    inline static PropertyId projectorMatrixBId;
    /// On particle materials.
    inline static PropertyId particleParamId;
    inline static PropertyId nightId;
    inline static PropertyId unscaledTimeId;
    /// 1 while the lit surfaces mirror `reflectionCubeId`, 0 while they mirror the sky's horizon.
    inline static PropertyId reflectionShownId;
};

} // namespace sitework
