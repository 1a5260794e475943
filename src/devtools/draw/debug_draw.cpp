// Coloured markers in the scene from anywhere in the code, with no scene objects: spheres and cubes drawn as meshes for
// one frame, and arrows drawn as debug lines.
#include "devtools/draw/debug_draw.h"

#include "engine_api/math/matrix4x4.h"
#include "engine_api/rendering/debug_draw.h"
#include "engine_api/rendering/graphics.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/material_property_block.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/shader.h"
#include "engine_api/system/application.h"
#include "engine_api/system/engine_static.h"
#include "foundation/meshes/cube_sphere_builder.h"

#include <vector>

namespace sitework {
namespace {

// Draws markers and arrows on request and keeps the markers' meshes and materials between calls.
// The public sphere and cube calls go through two local helpers, which check visibility, fetch a
// mesh and a material built on first use, and pass them with a per-call colour to
// Graphics::DrawMesh. Arrows bypass that path and its visibility check and go out as separate
// lines. The ribbon functions stand apart: one computes the corners of a strip, the other writes
// them into a mesh the caller supplies.
constexpr std::string_view kMarkerShader = "unlit";
constexpr std::string_view kAlternateShader = "unlit_transparent";
constexpr int kSphereSubdivisions = 3;
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
const PropertyId kColor("color");

// The pointers start null and are filled by the getters on first use. Markers share these objects,
// so a change to a material reaches every marker drawn with it; colour therefore travels in a
// property block instead.
struct MarkerState {
    std::shared_ptr<Material> material;
    std::shared_ptr<Material> alternate;
    std::shared_ptr<Mesh> sphere;
    std::shared_ptr<Mesh> cube;
    MaterialPropertyBlock properties;
    Matrix4x4 lastSphere = Matrix4x4::Identity();
};

EngineStatic<MarkerState> state;

std::shared_ptr<Material> MakeMaterial(std::string_view shader) {
    return std::make_shared<Material>(Shader::Find(shader));
}

void DrawMarker(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& matrix, const std::shared_ptr<Material>& material,
                const MaterialPropertyBlock& properties, ShadowCastingMode shadows) {
    DrawOptions options;
    // The options hold only the block's address, so the block has to live until DrawMesh returns.
    options.properties = &properties;
    options.shadows = shadows;
    Graphics::DrawMesh(mesh, matrix, material, options);
}

void Sphere(DebugDraw::OptionalColor color, bool always, Vector3 centre, float size, bool alternate) {
    // Returning here also means that a hidden marker builds no mesh or material.
    if (!always && !DebugDraw::InDeveloperView()) {
        return;
    }
    const std::shared_ptr<Mesh>& mesh = DebugDraw::SphereMesh();
    const float scale = size * 0.5f; // the mesh has radius 1
    state->lastSphere = Matrix4x4::TRS(centre, Quaternion::Identity(), Vector3(scale, scale, scale));
    state->properties.SetColor(kColor, color.value_or(kBlack));
    DrawMarker(mesh, state->lastSphere, alternate ? DebugDraw::GetAlternateMaterial() : DebugDraw::GetMaterial(),
               state->properties, ShadowCastingMode::Off);
}

void Cube(DebugDraw::OptionalColor color, bool always, Vector3 position, Quaternion rotation, float size,
          bool alternate) {
    if (!always && !DebugDraw::InDeveloperView()) {
        return;
    }
    const std::shared_ptr<Mesh>& mesh = DebugDraw::CubeMesh();
    const float scale = size * 0.5f; // the mesh is 2 across
    MaterialPropertyBlock properties;
    properties.SetColor(kColor, color.value_or(kWhite));
    DrawMarker(mesh, Matrix4x4::TRS(position, rotation, Vector3(scale, scale, scale)),
               alternate ? DebugDraw::GetAlternateMaterial() : DebugDraw::GetMaterial(), properties,
               ShadowCastingMode::On);
}

} // namespace

bool DebugDraw::InDeveloperView() {
    return Application::IsEditor() || Gizmos::AreVisible();
}

std::shared_ptr<Material> DebugDraw::GetMaterial() {
    if (!state->material) {
        state->material = MakeMaterial(kMarkerShader);
    }
    return state->material;
}

std::shared_ptr<Material> DebugDraw::GetAlternateMaterial() {
    if (!state->alternate) {
        state->alternate = MakeMaterial(kAlternateShader);
    }
    return state->alternate;
}

const std::shared_ptr<Mesh>& DebugDraw::SphereMesh() {
    if (!state->sphere) {
        // The queue is set on the shared material together with the first mesh build, so it is in
        // place before a sphere is drawn with it. CubeMesh does the same, since either shape may
        // come first.
        state->sphere = CubeSphereBuilder().BuildSphere(kSphereSubdivisions);
        // The alternate material keeps its shader's queue.
        GetMaterial()->SetRenderQueue(kMarkerQueue);
    }
    return state->sphere;
}

const std::shared_ptr<Mesh>& DebugDraw::CubeMesh() {
    if (!state->cube) {
        state->cube = CubeSphereBuilder().Build(0);
        GetMaterial()->SetRenderQueue(kMarkerQueue);
    }
    return state->cube;
}

void DebugDraw::DrawSphere(OptionalColor color, bool always, Vector3 centre, float size) {
    Sphere(color, always, centre, size, false);
}

void DebugDraw::DrawSphereAlternate(OptionalColor color, bool always, Vector3 centre, float size) {
    Sphere(color, always, centre, size, true);
}

void DebugDraw::DrawCube(OptionalColor color, bool always, Vector3 position, Quaternion rotation, float size) {
    Cube(color, always, position, rotation, size, false);
}

void DebugDraw::DrawCubeAlternate(OptionalColor color, bool always, Vector3 position, Quaternion rotation, float size) {
    Cube(color, always, position, rotation, size, true);
}

// The length of the direction is the length of the shaft: start (1, 0, 0) with direction (3, 0, 0)
// ends at (4, 0, 0). It is not normalized.
void DebugDraw::DrawArrow(OptionalColor color, Vector3 start, Vector3 direction, float headLength, float headAngle) {
    Debug::DrawLine(start, start + direction, color.value_or(kWhite));
    DrawArrowHead(false, color, start, direction, headLength, headAngle);
}

void DebugDraw::DrawArrowFromTo(OptionalColor color, bool /*ignored*/, Vector3 from, Vector3 to, float headLength,
                                float headAngle) {
    DrawArrow(color, from, to - from, headLength, headAngle);
}

void DebugDraw::DrawArrowHead(bool gizmo, OptionalColor color, Vector3 start, Vector3 direction, float headLength,
                              float headAngle) {
    // Each stroke runs from the tip backwards, tilted by the head angle up, down, left or right.
    // For a direction of (0, 0, 5) from the origin, a head length of 1 and an angle of 30 degrees,
    // the first pair ends at about (0, ±0.5, 4.13). The head length is absolute and does not scale
    // with the arrow.
    const Vector3 tip = start + direction;
    const Quaternion look = Quaternion::LookRotation(direction);
    const Quaternion strokes[] = {look * Quaternion::Euler(headAngle, 0, 0), look * Quaternion::Euler(-headAngle, 0, 0),
                                  look * Quaternion::Euler(0, headAngle, 0),
                                  look * Quaternion::Euler(0, -headAngle, 0)};
    const Color drawn = color.value_or(kWhite);
    // The gizmo colour is shared state, so it is put back after the strokes; debug lines take
    // their colour as an argument.
    const Color saved = Gizmos::GetColor();
    if (gizmo) {
        Gizmos::SetColor(drawn);
    }
    for (const Quaternion& stroke : strokes) {
        const Vector3 end = tip + stroke * Vector3(0, 0, -1) * headLength;
        if (gizmo) {
            Gizmos::DrawLine(tip, end);
        } else {
            Debug::DrawLine(tip, end, drawn);
        }
    }
    if (gizmo) {
        Gizmos::SetColor(saved);
    }
}

void DebugDraw::DrawWorldText(std::string_view, OptionalColor, int, float, float, Vector3) {}

void DebugDraw::MarkBounds(const Bounds&, Vector3, Quaternion) {}

void DebugDraw::DrawOffsetPoint(Quaternion, Vector3, Vector3) {}

std::array<Vector3, 4> DebugDraw::GetRibbonQuad(Vector3 start, Vector3 end, float width) {
    // The strip lies in the plane through the world origin, start and end, and its width runs
    // across the line between them. From (0, 0, 1) to (1, 0, 1) the side is (0, 0, -1), so a width
    // of 2 gives corners at z 0 and z 2.
    Vector3 side = Vector3::Cross(Vector3::Cross(start, end), end - start);
    // When start and end coincide or lie in line with the origin there is no such plane. The side
    // is then zero and the corners meet in pairs, giving a quad without area instead of a division
    // by almost zero.
    side = side.Magnitude() < 1e-5f ? Vector3() : side.Normalized();
    const Vector3 half = side * (width * 0.5f);
    return {start + half, start - half, end + half, end - half};
}

// Replacing expects the mesh to end in a quad written here, with four vertices and six indices,
// because it counts back from the end of both lists.
void DebugDraw::AddRibbonQuad(Mesh& mesh, const std::array<Vector3, 4>& corners, bool replaceLast) {
    std::vector<Vector3> vertices = mesh.Vertices();
    const bool replaceVertices = replaceLast && !vertices.empty();
    // With 8 vertices, appending starts at 8 and grows the list to 12, while replacing starts at 4
    // and keeps the size.
    const auto base = static_cast<int>(replaceVertices ? vertices.size() - 4 : vertices.size());
    if (!replaceVertices) {
        vertices.resize(vertices.size() + 4);
    }
    std::copy(corners.begin(), corners.end(), vertices.begin() + base);
    std::vector<int> indices = mesh.Triangles();
    // Two triangles share the edge between the second and third corners and wind the same way, so
    // both face the same side.
    const int quad[] = {base, base + 1, base + 2, base + 1, base + 3, base + 2};
    if (replaceLast && !indices.empty()) {
        std::copy(std::begin(quad), std::end(quad), indices.end() - 6);
    } else {
        indices.insert(indices.end(), std::begin(quad), std::end(quad));
    }
    // Vertices go in before triangles, since appended indices point at the new vertices; the
    // bounds come last because they depend on the final positions.
    mesh.SetVertices(vertices);
    mesh.SetTriangles(indices);
    mesh.RecalculateBounds();
}

} // namespace sitework
