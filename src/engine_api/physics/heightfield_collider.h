/// Ground as a grid of heights, centred on its object in x and z. Far cheaper to change than a mesh.
#pragma once

#include "engine_api/physics/collider.h"

#include <span>
#include <vector>

namespace sitework {

class HeightfieldCollider final : public Collider {
public:
    /// `values` runs along x, then along z. Throws `std::invalid_argument` unless it fills a grid of at least 2 by 2.
    void SetHeights(int columnCount, std::span<const float> values);
    std::span<const float> Heights() const { return heights; }
    int Columns() const { return columns; }
    /// The distance between neighbouring heights along x, and between neighbouring rows along z.
    float Spacing() const { return spacing; }
    float RowSpacing() const { return rowSpacing > 0 ? rowSpacing : spacing; }
    /// The same distance along x and z.
    void SetSpacing(float value);
    void SetSpacing(float alongX, float alongZ);
    /// The height of the surface inside one square of the grid, at `u` and `v` (0 to 1) along x and z from its first
    /// corner, on the two triangles that the physics makes of it: split from its second corner along x
    /// (`alongX`) to its second along z (`alongZ`), `far` across from the first.
    static float SurfaceInSquare(float u, float v, float first, float alongX, float alongZ, float far) {
        if (u + v <= 1.0f) {
            return first + u * (alongX - first) + v * (alongZ - first);
        }
        return far + (1.0f - u) * (alongZ - far) + (1.0f - v) * (alongX - far);
    }

    static void DescribeFields(FieldTable<HeightfieldCollider>& fields);

private:
    std::unique_ptr<engine::ColliderShape> MakeShape(const Vector3& scale) const override;

    int columns = 0;
    float spacing = 1.0f;
    float rowSpacing = 0.0f; // none: as along x
    std::vector<float> heights;
};

} // namespace sitework
