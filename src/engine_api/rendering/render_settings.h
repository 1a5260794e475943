/// The light and air of the scene, and how much work the picture may cost.
#pragma once

#include "engine_api/math/color.h"

#include <memory>

namespace sitework {

class Material;

/// Colours are sRGB. The defaults are a clear summer day.
struct RenderSettings {
    static RenderSettings& Current();

    Color ambientSky{0.62f, 0.70f, 0.84f, 1};    ///< The light that falls on surfaces which face up.
    Color ambientGround{0.52f, 0.48f, 0.43f, 1}; ///< And on those which face down.
    Color skyZenith{0.25f, 0.52f, 0.88f, 1};
    Color fogColor{0.78f, 0.87f, 0.94f, 1}; ///< Also the sky at the horizon, so that the distance melts into it.
    bool fog = true;
    float fogStart = 40;           ///< Metres of clear air.
    float fogDensity = 0.0035f;    ///< Per metre beyond that; half of a surface is lost after 1 / density.
    float cloudCover = 0.45f;      ///< 0 to 1.
    std::shared_ptr<Material> sky; ///< None for the standard sky.
    /// Drawn over the whole picture of the screen's cameras, below the overlays, reading that picture as its
    /// texture `sceneColor`: the colour grade and the screen fade. None leaves the picture as it is.
    std::shared_ptr<Material> postEffects;
};

enum class ShadowQuality { Off, Hard, Soft };

struct QualitySettings {
    static QualitySettings& Current();

    ShadowQuality shadows = ShadowQuality::Soft;
    float shadowDistance = 70;   ///< Metres from the camera.
    int shadowResolution = 2048; ///< Texels along a side of the shadow map.
    int antiAliasing = 4;        ///< Samples for each pixel; below 2 is off.
    float renderScale = 1;       ///< The cameras' resolution as a share of the screen's. Overlays stay sharp.
    float lodBias = 1;           ///< Above 1, detailed levels reach further.
    bool colorGrading = true;    ///< Off, the post effects run only while the screen fades.
};

} // namespace sitework
