/// The values of the block `Frame` of content/shaders/include/frame.glsl, laid out by the std140 rules.
#pragma once

#include "engine_api/math/matrix4x4.h"

namespace sitework::engine {

/// Colours are linear: the shaders square the sRGB values of the settings.
struct FrameUniforms {
    Matrix4x4 viewProjection;
    Matrix4x4 inverseViewProjection;
    Matrix4x4 worldToShadow;
    Vector4 cameraPosition; ///< w: seconds of scaled time
    Vector4 sunDirection;   ///< towards the sun
    Vector4 sunLight;
    Vector4 ambientSky;
    Vector4 ambientGround;
    Vector4 skyZenith; ///< w: cloud cover
    Vector4 skyHorizon;
    Vector4 fogShape;    ///< x: start in metres, y: density per metre
    Vector4 shadowShape; ///< x: strength, y: a texel in the map, z: a texel in metres, w: bias in map depth
};

static_assert(sizeof(FrameUniforms) == 3 * 64 + 9 * 16, "the block has no padding");

} // namespace sitework::engine
