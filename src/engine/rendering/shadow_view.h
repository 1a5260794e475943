/// Where the sun's shadow map looks, for a camera.
#pragma once

#include "engine_api/math/matrix4x4.h"

namespace sitework::engine {

/// Where the shadow map looks. The square follows the camera in whole texels, so that edges do not crawl.
struct ShadowView {
    Matrix4x4 viewProjection; ///< World to the map's clip space.
    Matrix4x4 worldToShadow;  ///< World to texture coordinates and depth, 0 to 1.
    float radius = 0;         ///< Half the side of the square, in metres.
    float depthRange = 0;     ///< Metres from the near plane to the far one.

    /// Covers the camera's view up to `distance` metres. `lightForward` is the direction in which light travels.
    static ShadowView Fit(const Vector3& cameraPosition, const Vector3& cameraForward, float fieldOfView, float aspect,
                          float distance, const Vector3& lightForward, int resolution);
};

} // namespace sitework::engine
