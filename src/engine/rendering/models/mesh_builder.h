/// Builds flat-shaded low-polygon meshes out of a few shapes: bevelled boxes, cylinders, extrusions and lathes.
/// Each face has its own vertices, so edges stay crisp under the sun.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/matrix4x4.h"
#include "engine_api/math/vector2.h"

#include <span>
#include <vector>

namespace sitework {
class Mesh;
}

namespace sitework::engine {

/// Shapes are centred on the origin of the placement that is current when they are added.
class MeshBuilder {
public:
    /// sRGB, straight alpha.
    void SetColor(Color32 value) { color = value; }
    /// Emission and gloss, 0 to 1, which the lit shader reads from the second uv stream.
    void SetSurface(float emission, float gloss) { surface = {emission, gloss}; }
    void SetPlacement(const Matrix4x4& value) { placement = value; }

    /// `bevel` cuts every edge and corner by that many metres; 0 gives a plain box.
    void Box(const Vector3& size, float bevel = 0);
    /// Along y, `sides` around; `bevel` cuts the rims of both caps.
    void Cylinder(float radius, float height, int sides, float bevel = 0);
    /// `outline` lies in the xy plane, in either direction, and may be concave; the shape is `depth` long along z.
    /// `bevel` cuts the rims of both ends, which suits outlines that are convex.
    void Extrusion(std::span<const Vector2> outline, float depth, float bevel = 0);
    /// Turns a profile of (radius, height) points around y. A radius of 0 closes the shape there.
    void Lathe(std::span<const Vector2> profile, int sides);
    void Sphere(float radius, int rings, int segments);
    /// A rectangle across x and z that faces up.
    void Plane(float width, float length);
    /// A rectangle across x and z that faces up, cut into cells whose corners the cells share, so that each corner
    /// can be moved on its own: a road surface whose points are worked one by one.
    void Grid(float width, float length, int cellsX, int cellsZ);
    /// A rectangle across x and y that faces -z.
    void Quad(float width, float height);

    /// Adds a finished mesh, as the placement puts it. Its colours are kept, unless it has none.
    void Append(const Mesh& mesh);

    /// A flat polygon, convex, in order around its edge. Its front faces `outward`; a polygon of no area is left out.
    void Polygon(std::span<const Vector3> corners, const Vector3& outward);

    /// Gives each vertex from `first` on the surface that `change` makes of its own: one placement's own look, such
    /// as which of a house's windows light up together.
    template <typename Change>
    void ChangeSurfaces(int first, Change change) {
        for (auto i = static_cast<std::size_t>(first); i < surfaces.size(); ++i) {
            surfaces[i] = change(surfaces[i]);
        }
    }

    bool IsEmpty() const { return positions.empty(); }
    int VertexCount() const { return static_cast<int>(positions.size()); }
    /// Replaces the mesh's contents.
    void WriteTo(Mesh& mesh) const;

private:
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Color32> colors;
    std::vector<Vector2> uvs;
    std::vector<Vector2> surfaces;
    std::vector<int> indices;
    Color32 color{255, 255, 255, 255};
    Vector2 surface;
    Matrix4x4 placement;
};

} // namespace sitework::engine
