/// A sphere, which grows with the largest scale of its object.
#pragma once

#include "engine_api/physics/collider.h"

namespace sitework {

class SphereCollider final : public Collider {
public:
    Vector3 Center() const { return center; }
    void SetCenter(const Vector3& value);
    float Radius() const { return radius; }
    void SetRadius(float value);

    static void DescribeFields(FieldTable<SphereCollider>& fields);

private:
    std::unique_ptr<engine::ColliderShape> MakeShape(const Vector3& scale) const override;

    Vector3 center;
    float radius = 0.5f;
};

} // namespace sitework
