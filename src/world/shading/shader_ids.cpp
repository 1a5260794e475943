// The shader values of the world's presentation, each named once and used by id from then on: textures, the
// environment's fog, sky, wind and colour lookup, the highlight view and its keyword, the projector, and the switch of
// the mirrored site.
#include "world/shading/shader_ids.h"

#include "engine_api/rendering/shader.h"
#include "engine_api/system/engine_static.h"
#include "world/shading/shader_keyword.h"

#include <optional>

namespace sitework {
namespace {

// Looks shader names up once and keeps the ids in static members, which the ShaderIds constructor
// fills for the whole program. SetGlobalWind reads those members, so a table must have been made
// before it is called; HeadlightPosition and TileTransform do not depend on one. The highlight
// keyword lives apart from the ids, in an optional that stays empty until CreateKeywords runs.
struct Keywords {
    std::optional<ShaderKeyword> highlight;
};
/// The keyword caches the engine's state, so it goes with the engine.
EngineStatic<Keywords> keywords;

} // namespace

// The local static does the lookup on the first call, and later calls return the stored id.
PropertyId ShaderIds::HeadlightPosition() {
    static const PropertyId id = Shader::PropertyToID("headlightPosition");
    return id;
}

// Writes to static members, so a second table would fill the same ids again and hold nothing of
// its own.
ShaderIds::ShaderIds() {
    mainTextureId = Shader::PropertyToID("mainTexture");
    areaTextureId = Shader::PropertyToID("areaTexture");
    reflectionCubeId = Shader::PropertyToID("reflectionCube");
    globalScaleId = Shader::PropertyToID("globalScale");
    colorLookup2DId = Shader::PropertyToID("colorLookup2D");
    colorLookup3DId = Shader::PropertyToID("colorLookup3D");
    colorLookupNext3DId = Shader::PropertyToID("colorLookupNext3D");
    colorLookupBlendId = Shader::PropertyToID("colorLookupBlend");
    colorLookupStrengthId = Shader::PropertyToID("colorLookupStrength");
    fadeColorId = Shader::PropertyToID("fadeColor");
    ambientColorId = Shader::PropertyToID("ambientColor");
    windParamsId = Shader::PropertyToID("windParams");
    windParamAId = Shader::PropertyToID("windParamA");
    windParamBId = Shader::PropertyToID("windParamB");
    windStateId = Shader::PropertyToID("windState");
    fogColorId = Shader::PropertyToID("fogColor");
    fogDensityId = Shader::PropertyToID("fogDensity");
    fogDensityFarId = Shader::PropertyToID("fogDensityFar");
    fogInverseDistanceId = Shader::PropertyToID("fogInverseDistance");
    skyParamsId = Shader::PropertyToID("skyParams");
    textureArrayMatrixId = Shader::PropertyToID("textureArrayMatrix");
    highlightBlendId = Shader::PropertyToID("highlightBlend");
    tileTransformId = Shader::PropertyToID("tileTransform");
    highlightRingId = Shader::PropertyToID("highlightRing");
    machinePointId = Shader::PropertyToID("machinePoint");
    viewParamsId = Shader::PropertyToID("viewParams");
    projectorTextureId = Shader::PropertyToID("projectorTexture");
    projectorMatrixAId = Shader::PropertyToID("projectorMatrixA");
    projectorMatrixBId = Shader::PropertyToID("projectorMatrixB");
    particleParamId = Shader::PropertyToID("particleParam");
    nightId = Shader::PropertyToID("night");
    unscaledTimeId = Shader::PropertyToID("unscaledTime");
    reflectionShownId = Shader::PropertyToID("reflectionShown");
}

// A repeated call replaces the keyword, and the new one reads its state from the engine again.
void ShaderIds::CreateKeywords() {
    keywords->highlight.emplace(Shader::PropertyToID("HIGHLIGHT"));
}

// Null until CreateKeywords has run, so callers have to check. The pointer leads into the
// optional.
ShaderKeyword* ShaderIds::HighlightKeyword() {
    return keywords->highlight ? &*keywords->highlight : nullptr;
}

void ShaderIds::SetGlobalWind(const Vector4& windParams, float a, float b) {
    MaterialPropertyBlock& globals = Shader::Globals();
    globals.SetVector(windParamsId, windParams);
    globals.SetFloat(windParamAId, a);
    globals.SetFloat(windParamBId, b);
}

// Tile (2, -1) gives (300, -150, 1, 0): the tile's corner in metres, unscaled. The overview gives
// (0, 0, 0.03125, 0.5) whatever the tile.
Vector4 ShaderIds::TileTransform(bool overview, int tileX, int tileZ) {
    if (overview) {
        return {0, 0, kOverviewScale, kOverviewOffset};
    }
    return {static_cast<float>(tileX) * kTileSize, static_cast<float>(tileZ) * kTileSize, 1, 0};
}

} // namespace sitework
