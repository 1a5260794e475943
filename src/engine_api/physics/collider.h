/// A shape that collides, or that reports what enters it.
#pragma once

#include "engine_api/math/bounds.h"
#include "engine_api/objects/component.h"
#include "engine_api/physics/physic_material.h"
#include "engine_api/physics/raycast_hit.h"

#include <memory>
#include <optional>

namespace sitework {

namespace engine {
class ColliderNode;
class ColliderShape;
} // namespace engine

/// It is part of the nearest `Rigidbody` at or above its object, and static without one. It follows every change of
/// pose, scale, parent and layer, and the very next query sees that.
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool value);
    const std::shared_ptr<PhysicMaterial>& SharedMaterial() const { return material; }
    void SetSharedMaterial(std::shared_ptr<PhysicMaterial> value) { material = std::move(value); }

    Ref<Rigidbody> AttachedRigidbody() const;
    /// In the world; empty while the collider is switched off.
    Bounds GetBounds() const;
    /// Tests this collider alone, whatever its layer.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const;

    static void DescribeFields(FieldTable<Collider>& fields);

protected:
    Collider();

    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;
    void OnLayerChanged() override;
    void OnTransformChanged(const Transform& source) override;

    void ShapeChanged();

private:
    friend class engine::ColliderNode;

    /// The geometry at a scale in the world; null when there is none.
    virtual std::unique_ptr<engine::ColliderShape> MakeShape(const Vector3& scale) const = 0;

    bool isTrigger = false;
    std::shared_ptr<PhysicMaterial> material;
    std::unique_ptr<engine::ColliderNode> node;
};

} // namespace sitework
