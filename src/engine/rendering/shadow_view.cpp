// Where the sun's shadow map looks, for a camera.
#include "engine/rendering/shadow_view.h"

#include "engine_api/math/mathf.h"

#include <algorithm>
#include <cmath>

namespace sitework::engine {

namespace {

/// Metres behind the square's centre where casters still throw shadows into it: a tall crane beyond the view.
constexpr float kCasterReach = 60;

} // namespace

ShadowView ShadowView::Fit(const Vector3& cameraPosition, const Vector3& cameraForward, float fieldOfView, float aspect,
                           float distance, const Vector3& lightForward, int resolution) {
    // A sphere around the slice of the view up to `distance`: its size does not change as the camera turns.
    const float tangent = std::tan(fieldOfView * 0.5f * Mathf::kDeg2Rad);
    const float corner = std::sqrt(1.0f + tangent * tangent * (1.0f + aspect * aspect));
    const float half = distance * 0.5f;
    const float radius = std::min(half * corner, distance * std::max(corner - 0.4f, 0.6f));
    Vector3 center = cameraPosition + cameraForward * std::min(half, distance - radius * 0.5f);

    const Quaternion rotation =
        Quaternion::LookRotation(lightForward, std::abs(lightForward.y) > 0.99f ? Vector3::Forward() : Vector3::Up());
    const Matrix4x4 lightToWorld = Matrix4x4::TRS(Vector3::Zero(), rotation, Vector3::One());
    const Matrix4x4 worldToLight = lightToWorld.Inverse();

    // Snap the centre to the texel grid, across the light.
    const float texel = 2.0f * radius / static_cast<float>(resolution);
    Vector3 local = worldToLight.MultiplyPoint3x4(center);
    local.x = std::round(local.x / texel) * texel;
    local.y = std::round(local.y / texel) * texel;
    center = lightToWorld.MultiplyPoint3x4(local);

    const float depthRange = 2.0f * radius + kCasterReach;
    const Vector3 eye = center - lightForward * (radius + kCasterReach);
    // GL's view space looks down -z.
    const Matrix4x4 view = Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(eye, rotation, Vector3::One()).Inverse();
    const Matrix4x4 projection = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.0f, depthRange);

    ShadowView shadow;
    shadow.viewProjection = projection * view;
    shadow.worldToShadow =
        Matrix4x4::TRS({0.5f, 0.5f, 0.5f}, Quaternion::Identity(), {0.5f, 0.5f, 0.5f}) * shadow.viewProjection;
    shadow.radius = radius;
    shadow.depthRange = depthRange;
    return shadow;
}

} // namespace sitework::engine
