/// The triangles of a mesh, or their convex hull. Two that are not convex pass through each other.
#pragma once

#include "engine_api/physics/collider.h"

namespace sitework {

class Mesh;

class MeshCollider final : public Collider {
public:
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh; }
    /// Set the same mesh again after changing it.
    void SetSharedMesh(std::shared_ptr<Mesh> value);
    bool IsConvex() const { return convex; }
    void SetConvex(bool value);

    static void DescribeFields(FieldTable<MeshCollider>& fields);

private:
    std::unique_ptr<engine::ColliderShape> MakeShape(const Vector3& scale) const override;

    std::shared_ptr<Mesh> mesh;
    bool convex = false;
};

} // namespace sitework
