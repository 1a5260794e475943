/// Simple meshes made in code: flat quads, a sphere of rings, and boxes. Each is new and named as asked.
#pragma once

#include "engine_api/math/color.h"

#include <memory>
#include <optional>
#include <string>

namespace sitework {

class Mesh;

class ProceduralMeshes {
public:
    /// In the x-z plane, facing up; two triangles with no vertex shared.
    static std::shared_ptr<Mesh> BuildShapeA(std::string name, std::optional<Color> color, float width, float length);
    /// In the x-y plane, facing -z.
    static std::shared_ptr<Mesh> BuildQuadXY(std::string name, std::optional<Color> color, float width, float height);
    /// Rings of `longitudes` + 1 vertices between the poles; the seam repeats the first column.
    static std::shared_ptr<Mesh> BuildSphere(int longitudes, int latitudes, std::string name, Color32 color,
                                             float radius);
    /// Centred on the origin.
    static std::shared_ptr<Mesh> BuildBox(std::string name, float sizeX, float sizeY, float sizeZ);
    /// Standing on y = 0.
    static std::shared_ptr<Mesh> BuildBoxOnBase(std::string name, std::optional<Color32> color, float sizeX,
                                                float sizeY, float sizeZ);
};

} // namespace sitework
