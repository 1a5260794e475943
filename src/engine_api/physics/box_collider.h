/// A box along the axes of its object.
#pragma once

#include "engine_api/physics/collider.h"

namespace sitework {

// Keeps the box's centre and size without the object's scale; `MakeShape` is given the world scale
// separately and builds from both the geometry that the base class collides with.
class BoxCollider final : public Collider {
public:
    Vector3 Center() const { return center; }
    void SetCenter(const Vector3& value);
    Vector3 Size() const { return size; }
    void SetSize(const Vector3& value);

    static void DescribeFields(FieldTable<BoxCollider>& fields);

private:
    std::unique_ptr<engine::ColliderShape> MakeShape(const Vector3& scale) const override;

    Vector3 center;
    Vector3 size = Vector3::One();
};

} // namespace sitework
