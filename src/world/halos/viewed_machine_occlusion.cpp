// Whether the machine whose view the camera takes stands between the camera and a far light, by its drawn parts.
#include "world/halos/viewed_machine_occlusion.h"

#include "camera_input/camera/game_camera_controller.h"
#include "camera_input/camera/machine_camera_view.h"
#include "engine_api/math/matrix4x4.h"
#include "engine_api/math/ray.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "machines/core/machine.h"

#include <cmath>
#include <optional>

namespace sitework {

namespace {
/// Below this the line runs along a triangle's plane, which hides nothing.
constexpr float kParallel = 1e-9f;
/// Metres short of the light where the line ends: a lamp sits in its own housing and lens, which hide nothing of it.
constexpr float kLampHousing = 0.25f;

/// Whether the line from `origin` to `origin + direction` passes through the triangle before `reach` of its length.
bool Crosses(const Vector3& origin, const Vector3& direction, float reach, const Vector3& a, const Vector3& b,
             const Vector3& c) {
    const Vector3 ab = b - a;
    const Vector3 ac = c - a;
    const Vector3 p = Vector3::Cross(direction, ac);
    const float determinant = Vector3::Dot(ab, p);
    if (std::abs(determinant) < kParallel) {
        return false;
    }
    const float inverse = 1 / determinant;
    const Vector3 s = origin - a;
    const float u = Vector3::Dot(s, p) * inverse;
    if (u < 0 || u > 1) {
        return false;
    }
    const Vector3 q = Vector3::Cross(s, ab);
    const float v = Vector3::Dot(direction, q) * inverse;
    if (v < 0 || u + v > 1) {
        return false;
    }
    const float along = Vector3::Dot(ac, q) * inverse;
    return along > 0 && along < reach;
}

/// Whether the line from the camera to the light crosses the mesh that the renderer draws, in the renderer's own
/// space.
bool CrossesPart(const MeshRenderer& renderer, const Vector3& camera, const Vector3& light) {
    const Ref<MeshFilter> filter = renderer.GetGameObject().GetComponent<MeshFilter>();
    if (!filter || !filter->SharedMesh()) {
        return false;
    }
    const Mesh& mesh = *filter->SharedMesh();
    const Matrix4x4 toLocal = renderer.GetGameObject().GetTransform().WorldToLocalMatrix();
    const Vector3 origin = toLocal.MultiplyPoint3x4(camera);
    const Vector3 direction = toLocal.MultiplyVector(light - camera);
    const float length = (light - camera).Magnitude();
    if (length <= kLampHousing) {
        return false;
    }
    const float reach = 1 - kLampHousing / length;
    const Bounds& bounds = mesh.GetBounds();
    if (!bounds.Contains(origin)) {
        const std::optional<float> entry = bounds.IntersectRay(Ray(origin, direction));
        if (!entry || *entry > reach * direction.Magnitude()) {
            return false;
        }
    }
    const std::vector<Vector3>& vertices = mesh.Vertices();
    const std::vector<int>& triangles = mesh.Triangles();
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const auto at = [&](std::size_t k) { return vertices[static_cast<std::size_t>(triangles[k])]; };
        if (Crosses(origin, direction, reach, at(i), at(i + 1), at(i + 2))) {
            return true;
        }
    }
    return false;
}
} // namespace

bool ViewedMachineOcclusion::Hides(const Vector3& camera, const Vector3& light) {
    const Ref<GameCameraController> controller = GameCameraController::Instance();
    if (!controller) {
        return false;
    }
    const Ref<MachineCameraView> view = controller->GetTarget();
    if (!view) {
        return false;
    }
    return HidesBehind(view->GetMachine().GetGameObject(), camera, light);
}

bool ViewedMachineOcclusion::HidesBehind(const GameObject& machine, const Vector3& camera, const Vector3& light) {
    for (const Ref<MeshRenderer>& renderer : machine.GetComponentsInChildren<MeshRenderer>()) {
        if (renderer->IsEnabled() && CrossesPart(*renderer, camera, light)) {
            return true;
        }
    }
    return false;
}

} // namespace sitework
