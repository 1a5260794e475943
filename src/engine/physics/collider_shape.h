/// The geometry of one collider at its scale in the world, with the data that the solver's shape points into.
#pragma once

#include "engine/physics/physics_fwd.h"
#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btTransform.h>

#include <memory>
#include <optional>
#include <span>
#include <vector>

class btTriangleIndexVertexArray;

namespace sitework::engine {

class ColliderShape {
public:
    enum class Axis { X, Y, Z };

    /// `center` and the sizes are in the object's axes, already scaled.
    static std::unique_ptr<ColliderShape> Box(const Vector3& size, const Vector3& center);
    static std::unique_ptr<ColliderShape> Sphere(float radius, const Vector3& center);
    static std::unique_ptr<ColliderShape> Capsule(float radius, float height, Axis axis, const Vector3& center);
    /// Null for a mesh without triangles.
    static std::unique_ptr<ColliderShape> FromMesh(std::shared_ptr<const Mesh> mesh, const Vector3& scale, bool convex);
    /// `spacing` between the heights along x, `rowSpacing` between the rows along z.
    static std::unique_ptr<ColliderShape> Heightfield(int columns, std::span<const float> heights, float spacing,
                                                      float rowSpacing, const Vector3& scale);

    ~ColliderShape();
    ColliderShape(const ColliderShape&) = delete;
    ColliderShape& operator=(const ColliderShape&) = delete;

    btCollisionShape& Shape() const { return *shape; }
    /// From the object's unscaled pose to the shape's own frame.
    const btTransform& Offset() const { return offset; }
    /// Cubic metres, for sharing a body's mass among its colliders.
    double Volume() const { return volume; }
    bool IsConcave() const { return shape->isConcave(); }

    /// For a ray that hit triangle `index` of a mesh at `point` (in the object's unscaled frame).
    struct TrianglePoint {
        Vector3 barycentric;
        Vector2 uv;
    };
    std::optional<TrianglePoint> DescribeTriangle(int index, const Vector3& localPoint) const;

private:
    ColliderShape() = default;
    void Finish(std::unique_ptr<btCollisionShape> made, const Vector3& center);

    // The shape points into these, so they are declared first and destroyed last.
    std::shared_ptr<const Mesh> mesh;
    Vector3 meshScale;
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::vector<float> heights;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;

    std::unique_ptr<btCollisionShape> shape;
    btTransform offset = btTransform::getIdentity();
    double volume = 0;
};

} // namespace sitework::engine
