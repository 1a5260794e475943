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
    /// The distance between neighbouring heights.
    float Spacing() const { return spacing; }
    void SetSpacing(float value);

    static void DescribeFields(FieldTable<HeightfieldCollider>& fields);

private:
    std::unique_ptr<engine::ColliderShape> MakeShape(const Vector3& scale) const override;

    int columns = 0;
    float spacing = 1.0f;
    std::vector<float> heights;
};

} // namespace sitework
