/// The sun's shadow: a depth picture of the casters near the camera, seen along the light.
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

/// The device side: a depth texture that compares, and the framebuffer that draws into it.
class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// Makes the map `resolution` texels square if it is not, binds it for drawing and clears it.
    void BeginDrawing(int resolution);
    unsigned Texture() const { return texture; }

private:
    int size = 0;
    unsigned texture = 0;
    unsigned framebuffer = 0;
};

} // namespace sitework::engine
