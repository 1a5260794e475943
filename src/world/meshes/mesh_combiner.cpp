// Builds the marker of an area's boundary from its closed outline: a post at every corner, combined into one mesh, and
// a dark band along the ground between them.
#include "world/meshes/mesh_combiner.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/rendering/shader.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/engine_static.h"
#include "foundation/meshes/procedural_meshes.h"

#include <vector>

namespace sitework {
namespace {

// Turns a ring of corner points into two objects, the posts and, as their child, the band.
// BuildBoundaryMarker places one post mesh at every corner, merges the copies, then calls
// BuildOutline with the same points and frame. Both transform the points through the frame before
// they build vertices, so the meshes hold the transformed positions and do not follow the frame if
// it moves later. The post mesh is built once and shared between calls.
constexpr std::string_view kPostMaterial = "materials/lit";
constexpr std::string_view kOutlineShader = "unlit_transparent";
constexpr Color32 kBandShade{0, 0, 0, 178};
const PropertyId kColor("color");

struct PostMesh {
    std::shared_ptr<Mesh> mesh;
};
EngineStatic<PostMesh> post;

// The box is built on the first call and kept in post, so later markers reuse it.
const std::shared_ptr<Mesh>& Post() {
    if (!post->mesh) {
        post->mesh = ProceduralMeshes::BuildBoxOnBase("Boundary Post", std::nullopt, MeshCombiner::kPostSize.x,
                                                      MeshCombiner::kPostSize.y, MeshCombiner::kPostSize.z);
    }
    return post->mesh;
}

} // namespace

Ref<GameObject> MeshCombiner::BuildBoundaryMarker(std::span<const Vector3> points, const Transform& frame,
                                                  std::optional<Color> color) {
    std::vector<CombineInstance> parts;
    parts.reserve(points.size());
    // Sinks the post so that its top ends just above the corner: 5 - 0.5 = 4.5 down from the
    // point, which leaves 0.5 showing. The drop is applied in the frame's space, before the
    // transform.
    const Vector3 drop(0, kPostSize.y - kPostAbove, 0);
    for (const Vector3& point : points) {
        // Only a translation goes into the matrix, so posts keep their own upright axes and size
        // even when the frame is turned or scaled.
        parts.push_back({Post(), Matrix4x4::Translate(frame.TransformPoint(point - drop))});
    }
    auto combined = std::make_shared<Mesh>();
    combined->CombineMeshes(parts);
    GameObject& posts = GameObject::Create("Boundary Marker");
    posts.AddComponent<MeshFilter>().SetSharedMesh(std::move(combined));
    MeshRenderer& renderer = posts.AddComponent<MeshRenderer>();
    if (std::shared_ptr<Material> material = Resources::Load<Material>(kPostMaterial)) {
        renderer.SetSharedMaterial(std::move(material));
    }
    const Ref<GameObject> outline = BuildOutline(points, frame, color.value_or(kDefaultColor));
    outline->GetTransform().SetParent(&posts.GetTransform(), true);
    return &posts;
}

Ref<GameObject> MeshCombiner::BuildOutline(std::span<const Vector3> points, const Transform& frame, Color color) {
    const std::size_t n = points.size();
    // Every edge has four vertices of its own, not shared with its neighbours, so that the texture
    // coordinates can start again at 0 on each edge.
    std::vector<Vector3> vertices(n * 4);
    std::vector<Vector2> uvs(n * 4);
    std::vector<Color32> colors(n * 4, kBandShade);
    std::vector<int> triangles(n * 6);
    const Vector3 lift(0, kBandLift, 0);
    for (std::size_t j = 0; j < n; ++j) {
        const Vector3 c = frame.TransformPoint(points[j] + lift);
        // The remainder closes the outline: with 4 points, edge 3 runs from point 3 back to point
        // 0.
        const Vector3 e = frame.TransformPoint(points[(j + 1) % n] + lift);
        const Vector3 w = e - c;
        const float length = w.Magnitude();
        // Two equal neighbouring points give length 0; the test avoids dividing by it.
        const Vector3 d = length > 0 ? w / length : Vector3();
        // The cross product with straight down is horizontal even on a sloping edge. An edge along
        // +x gives s = (0, 0, -0.2).
        const Vector3 s = Vector3::Cross(d, Vector3(0, -1, 0)).Normalized() * kBandHalfWidth;
        const std::size_t o = j * 4;
        vertices[o] = c;
        vertices[o + 1] = c + s;
        vertices[o + 2] = c + d * length;
        vertices[o + 3] = vertices[o + 2] + s;
        uvs[o] = {0, 0};
        uvs[o + 1] = {1, 0};
        uvs[o + 2] = {0, 1};
        uvs[o + 3] = {1, 1};
        const int v = static_cast<int>(o);
        // Both triangles wind the same way, with their cross product pointing up. As s turns with
        // the edge, this holds whichever way round the outline is listed.
        const int quad[] = {v, v + 3, v + 1, v, v + 2, v + 3};
        std::copy(std::begin(quad), std::end(quad), triangles.begin() + static_cast<std::ptrdiff_t>(j * 6));
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetTriangles(triangles);
    mesh->SetColors32(colors);
    mesh->SetUvs(0, uvs);
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    GameObject& band = GameObject::Create("Boundary Outline");
    band.AddComponent<MeshFilter>().SetSharedMesh(std::move(mesh));
    // A new material for each outline, so that setting its colour does not recolour another
    // marker's band. The vertex colours stay at the fixed dark shade.
    auto material = std::make_shared<Material>(Shader::Find(kOutlineShader));
    material->SetColor(kColor, color);
    band.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(material));
    return &band;
}

} // namespace sitework
