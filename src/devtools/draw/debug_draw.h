/// Coloured markers in the scene from anywhere in the code, with no scene objects: spheres and cubes drawn as meshes
/// for one frame, and arrows drawn as debug lines. Meshes show only in the developer's view (gizmos on) unless the
/// caller asks for them always.
#pragma once

#include "engine_api/math/bounds.h"
#include "engine_api/math/color.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>

namespace sitework {

class Material;
class Mesh;

class DebugDraw {
public:
    using OptionalColor = std::optional<Color>;

    /// Spheres and cubes draw after everything else, so that a marker inside a machine still shows.
    static constexpr int kMarkerQueue = 10000;

    static std::shared_ptr<Material> GetMaterial();
    static std::shared_ptr<Material> GetAlternateMaterial();

    /// A sphere `size` across; black unless coloured.
    static void DrawSphere(OptionalColor color, bool always, Vector3 centre, float size);
    static void DrawSphereAlternate(OptionalColor color, bool always, Vector3 centre, float size);
    /// A cube of edge `size`; white unless coloured.
    static void DrawCube(OptionalColor color, bool always, Vector3 position, Quaternion rotation, float size);
    static void DrawCubeAlternate(OptionalColor color, bool always, Vector3 position, Quaternion rotation, float size);

    /// A line from `start` along `direction` with a head of four strokes at its end; white unless coloured.
    static void DrawArrow(OptionalColor color, Vector3 start, Vector3 direction, float headLength, float headAngle);
    static void DrawArrowFromTo(OptionalColor color, bool ignored, Vector3 from, Vector3 to, float headLength,
                                float headAngle);
    /// As gizmo lines with `gizmo` set, else as debug lines.
    static void DrawArrowHead(bool gizmo, OptionalColor color, Vector3 start, Vector3 direction, float headLength,
                              float headAngle);

    /// Kept for callers that label points; labels in the world are not drawn.
    static void DrawWorldText(std::string_view text, OptionalColor color, int size, float a, float b, Vector3 at);
    static void MarkBounds(const Bounds& bounds, Vector3 position = {}, Quaternion rotation = Quaternion::Identity());
    static void DrawOffsetPoint(Quaternion rotation, Vector3 position, Vector3 offset);

    /// The corners of a flat strip from start to end, `width` across, in the order start+, start-, end+, end-.
    static std::array<Vector3, 4> GetRibbonQuad(Vector3 start, Vector3 end, float width);
    /// Appends the quad to the mesh, or with `replaceLast` overwrites its last quad.
    static void AddRibbonQuad(Mesh& mesh, const std::array<Vector3, 4>& corners, bool replaceLast);

    /// The sphere and cube meshes, made on first use.
    static const std::shared_ptr<Mesh>& SphereMesh();
    static const std::shared_ptr<Mesh>& CubeMesh();
    /// Whether meshes drawn without `always` show.
    static bool InDeveloperView();
};

} // namespace sitework
