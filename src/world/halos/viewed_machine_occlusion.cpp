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

#include <algorithm>
#include <cmath>
#include <optional>

namespace sitework {

namespace {
/// Below this the line runs along a triangle's plane, which hides nothing.
constexpr float kParallel = 1e-9f;
/// Metres short of the light where the line ends: a lamp sits in its own housing and lens, which hide nothing of it.
constexpr float kLampHousing = 0.25f;
/// Triangles to a run, in the mesh's own order, which keeps the faces of one shape together.
constexpr std::size_t kRunTriangles = 16;
/// Metres, and the share of a coordinate's size, by which a box is grown before the line is tried against it: far
/// more than rounding moves a crossing found by the triangle test, so that a box only ever rules out triangles that
/// the line misses.
constexpr float kBoxMargin = 1e-3f;
constexpr float kBoxShare = 1e-5f;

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

/// The box grown by the margin that rounding needs.
Bounds Grown(const Bounds& box) {
    const Vector3 size = Vector3::Abs(box.center) + box.extents;
    return {box.center, (box.extents + size * kBoxShare + Vector3::One() * kBoxMargin) * 2.0f};
}

/// Whether the line meets the box, its faces included, within `along` metres of its origin.
bool Meets(const Bounds& box, const Ray& line, float along) {
    const std::optional<float> entry = box.IntersectRay(line);
    return entry && *entry <= along;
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
    const float length = (light - camera).Magnitude();
    if (length <= kLampHousing) {
        return false;
    }
    const float reach = 1 - kLampHousing / length;
    return std::ranges::any_of(PartsOf(machine), [&](Part& part) {
        return part.renderer && CrossesPart(part, camera, light - camera, reach);
    });
}

std::vector<ViewedMachineOcclusion::Part>& ViewedMachineOcclusion::PartsOf(const GameObject& machine) {
    // Below a machine that is switched off, a renderer is enabled or disabled and an object switched on or off
    // without a word: its parts are gathered every time.
    const bool kept = gatheredFor.Get() == &machine && machine.IsActiveInHierarchy() &&
                      drawingRevision == Renderer::DrawingRevision() && parentChanges == Transform::ParentChanges();
    if (kept) {
        return parts;
    }
    std::vector<Part> gathered;
    for (Ref<MeshRenderer>& renderer : machine.GetComponentsInChildren<MeshRenderer>()) {
        if (renderer->IsEnabled()) {
            // What was boxed for the renderer before still holds while its mesh is the same.
            const auto before = std::ranges::find(parts, renderer, &Part::renderer);
            gathered.push_back(before != parts.end() ? std::move(*before) : Part{std::move(renderer)});
        }
    }
    parts = std::move(gathered);
    gatheredFor = machine;
    drawingRevision = Renderer::DrawingRevision();
    parentChanges = Transform::ParentChanges();
    return parts;
}

bool ViewedMachineOcclusion::CrossesPart(Part& part, const Vector3& camera, const Vector3& toLight, float reach) {
    const MeshRenderer& renderer = *part.renderer;
    const Mesh* drawn = renderer.DrawnMesh();
    if (!drawn) {
        return false;
    }
    const Mesh& mesh = *drawn;
    // The box round the mesh in the world holds its box in its own space: a line that misses the one misses the other.
    if (!Meets(Grown(renderer.WorldBounds(mesh)), Ray(camera, toLight), reach * toLight.Magnitude())) {
        return false;
    }
    const Matrix4x4 toLocal = renderer.OwnTransform().WorldToLocalMatrix();
    const Vector3 origin = toLocal.MultiplyPoint3x4(camera);
    const Vector3 direction = toLocal.MultiplyVector(toLight);
    const Ray line(origin, direction);
    const float along = reach * direction.Magnitude();
    const Bounds& bounds = mesh.GetBounds();
    if (!bounds.Contains(origin) && !Meets(bounds, line, along)) {
        return false;
    }
    const std::vector<Bounds>& boxes = RunBoxes(part, mesh);
    const std::vector<Vector3>& vertices = mesh.Vertices();
    const std::vector<int>& triangles = mesh.Triangles();
    const auto at = [&](std::size_t k) { return vertices[static_cast<std::size_t>(triangles[k])]; };
    for (std::size_t run = 0; run < boxes.size(); ++run) {
        if (!Meets(boxes[run], line, along)) {
            continue;
        }
        const std::size_t end = std::min(triangles.size(), (run + 1) * kRunTriangles * 3);
        for (std::size_t i = run * kRunTriangles * 3; i + 2 < end; i += 3) {
            if (Crosses(origin, direction, reach, at(i), at(i + 1), at(i + 2))) {
                return true;
            }
        }
    }
    return false;
}

const std::vector<Bounds>& ViewedMachineOcclusion::RunBoxes(Part& part, const Mesh& mesh) {
    if (part.boxedMesh.lock().get() == &mesh && part.boxedRevision == mesh.Revision()) {
        return part.runBoxes;
    }
    const std::vector<Vector3>& vertices = mesh.Vertices();
    const std::vector<int>& triangles = mesh.Triangles();
    part.runBoxes.clear();
    for (std::size_t first = 0; first + 2 < triangles.size(); first += kRunTriangles * 3) {
        const std::size_t end = std::min(triangles.size(), first + kRunTriangles * 3);
        Vector3 min = vertices[static_cast<std::size_t>(triangles[first])];
        Vector3 max = min;
        for (std::size_t k = first; k < end; ++k) {
            const Vector3& corner = vertices[static_cast<std::size_t>(triangles[k])];
            min = Vector3::Min(min, corner);
            max = Vector3::Max(max, corner);
        }
        part.runBoxes.push_back(Grown(Bounds::FromMinMax(min, max)));
    }
    part.runBoxes.shrink_to_fit();
    // Known by its owner, so that another mesh made where a lost one was is not taken for it.
    const Ref<MeshFilter> filter = part.renderer->GetComponent<MeshFilter>();
    part.boxedMesh = filter && filter->SharedMesh().get() == &mesh ? filter->SharedMesh() : nullptr;
    part.boxedRevision = mesh.Revision();
    return part.runBoxes;
}

} // namespace sitework
