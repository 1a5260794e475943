/// A cylinder with round ends, along one axis of its object.
#pragma once

#include "engine_api/physics/collider.h"
#include "engine_api/resources/enum_names.h"

namespace sitework {

// Keeps a capsule's measures and axis without the object's scale; `MakeShape` is given the world
// scale separately when the base class needs geometry.
enum class CapsuleDirection { X, Y, Z };
SITEWORK_ENUM_NAMES(CapsuleDirection, X, Y, Z);

class CapsuleCollider final : public Collider {
public:
    Vector3 Center() const { return center; }
    void SetCenter(const Vector3& value);
    float Radius() const { return radius; }
    void SetRadius(float value);
    /// From tip to tip.
    float Height() const { return height; }
    void SetHeight(float value);
    CapsuleDirection Direction() const { return direction; }
    void SetDirection(CapsuleDirection value);

    static void DescribeFields(FieldTable<CapsuleCollider>& fields);

private:
    std::unique_ptr<engine::ColliderShape> MakeShape(const Vector3& scale) const override;

    Vector3 center;
    float radius = 0.5f;
    // Includes both round ends: at the default radius they take 0.5 each, which leaves a straight
    // part of 1 between them.
    float height = 2.0f;
    CapsuleDirection direction = CapsuleDirection::Y;
};

} // namespace sitework
