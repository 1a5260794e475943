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

    static void DescribeFields(FieldTable<HeightfieldCollider>& fields);

private:
    std::unique_ptr<engine::ColliderShape> MakeShape(const Vector3& scale) const override;

    int columns = 0;
    float spacing = 1.0f;
    float rowSpacing = 0.0f; // none: as along x
    std::vector<float> heights;
};

} // namespace sitework
