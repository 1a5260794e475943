// The geometry of one collider at its scale in the world, with the data that the solver's shape points into.
#include "engine/physics/collider_shape.h"

#include "engine/physics/bullet_math.h"
#include "engine/physics/ground_field.h"
#include "engine_api/rendering/mesh.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <numbers>

namespace sitework::engine {
namespace {

/// Shapes thinner than this would let the solver tunnel, and have no volume to share mass by.
constexpr float kThinnest = 1e-4f;
/// The solver's skin around convex shapes. Boxes and hulls keep it inside their outline.
constexpr btScalar kMargin = 0.004;

// Drops the sign and keeps a minimum: -2 gives 2, and 0 gives 0.0001.
float Thick(float value) {
    return std::max(std::abs(value), kThinnest);
}

} // namespace

ColliderShape::~ColliderShape() = default;

// Takes over the solver's shape and sets where its centre lies in the collider's frame. The offset
// gets no rotation here.
void ColliderShape::Finish(std::unique_ptr<btCollisionShape> made, const Vector3& center) {
    shape = std::move(made);
    offset.setOrigin(ToBullet(center));
    // Zero means that the factory had no formula, so those that have one must set the volume
    // before calling this. Hulls, triangle meshes and height fields take the volume of their
    // bounding box instead: 2 by 3 by 4 counts as 24.
    if (volume == 0) {
        btVector3 min;
        btVector3 max;
        shape->getAabb(btTransform::getIdentity(), min, max);
        const btVector3 size = max - min;
        volume = size.x() * size.y() * size.z();
    }
}

std::unique_ptr<ColliderShape> ColliderShape::Box(const Vector3& size, const Vector3& center) {
    std::unique_ptr<ColliderShape> made(new ColliderShape());
    // Bullet takes half the size along each axis. A size of (2, 4, 6) gives (1, 2, 3), and the
    // volume below is 8 * 1 * 2 * 3 = 48.
    const btVector3 half(Thick(size.x) / 2, Thick(size.y) / 2, Thick(size.z) / 2);
    auto box = std::make_unique<btBoxShape>(half);
    box->setMargin(std::min<btScalar>(kMargin, half.minAxis() == 0 ? kMargin : half[half.minAxis()] / 2));
    made->volume = 8 * half.x() * half.y() * half.z();
    made->Finish(std::move(box), center);
    return made;
}

std::unique_ptr<ColliderShape> ColliderShape::Sphere(float radius, const Vector3& center) {
    std::unique_ptr<ColliderShape> made(new ColliderShape());
    const double r = Thick(radius);
    made->volume = 4.0 / 3.0 * std::numbers::pi * r * r * r;
    made->Finish(std::make_unique<btSphereShape>(r), center);
    return made;
}

std::unique_ptr<ColliderShape> ColliderShape::Capsule(float radius, float height, Axis axis, const Vector3& center) {
    std::unique_ptr<ColliderShape> made(new ColliderShape());
    const double r = Thick(radius);
    // `height` is the whole length with both caps, while Bullet wants the distance between the
    // caps' centres. Radius 0.5 and height 2 leave 1. With height 0.5 the result would be
    // negative, so it is held at 0 and the capsule becomes a ball of radius 0.5.
    const double straight = std::max(0.0, static_cast<double>(height) - 2 * r);
    // A cylinder plus the two caps, which together make one sphere. For radius 0.5 and a straight
    // part of 1 that is about 1.31.
    made->volume = std::numbers::pi * r * r * (straight + 4.0 / 3.0 * r);
    std::unique_ptr<btCollisionShape> capsule;
    switch (axis) {
    case Axis::X: capsule = std::make_unique<btCapsuleShapeX>(r, straight); break;
    // Bullet's plain capsule stands along Y; the other two axes have classes of their own.
    case Axis::Y: capsule = std::make_unique<btCapsuleShape>(r, straight); break;
    case Axis::Z: capsule = std::make_unique<btCapsuleShapeZ>(r, straight); break;
    }
    made->Finish(std::move(capsule), center);
    return made;
}

std::unique_ptr<ColliderShape> ColliderShape::FromMesh(std::shared_ptr<const Mesh> mesh, const Vector3& scale,
                                                       bool convex) {
    // No geometry is an ordinary result, not an error: the node keeps such a collider out of the
    // world.
    if (!mesh || mesh->Triangles().empty()) {
        return nullptr;
    }
    std::unique_ptr<ColliderShape> made(new ColliderShape());
    // Kept for `DescribeTriangle`, which scales the mesh's own vertices again.
    made->meshScale = scale;
    for (const Vector3& vertex : mesh->Vertices()) {
        const Vector3 scaled = Vector3::Scale(vertex, scale);
        // The scale goes into the points, so the solver's shape needs no scaling. They are packed
        // as three `btScalar` each, which the strides below rely on.
        made->vertices.insert(made->vertices.end(), {scaled.x, scaled.y, scaled.z});
    }
    if (convex) {
        auto hull = std::make_unique<btConvexHullShape>(made->vertices.data(), mesh->VertexCount(),
                                                        static_cast<int>(3 * sizeof(btScalar)));
        // Drops the points that do not lie on the hull, so contacts have fewer to go through.
        hull->optimizeConvexHull();
        hull->setMargin(kMargin);
        // The hull has its own copy of the points. The indices stay empty as well, so
        // `DescribeTriangle` has no answer for a convex mesh.
        made->vertices.clear();
        made->Finish(std::move(hull), {});
    } else {
        made->indices = mesh->Triangles();
        // Bullet's array only points at the indices and vertices. Both vectors must live as long
        // as the shape and must not be resized.
        made->triangles = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(made->indices.size() / 3), made->indices.data(), static_cast<int>(3 * sizeof(int)),
            mesh->VertexCount(), made->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
        // The flag asks for a tree with compressed bounds, which is built here, so the vertices
        // have to be complete by now.
        made->Finish(std::make_unique<btBvhTriangleMeshShape>(made->triangles.get(), true), {});
    }
    // Moved last, since the counts above are still read through `mesh`.
    made->mesh = std::move(mesh);
    return made;
}

std::unique_ptr<ColliderShape> ColliderShape::Heightfield(int columns, std::span<const float> heights, float spacing,
                                                          float rowSpacing, const Vector3& scale) {
    if (columns < 2 || heights.size() < static_cast<std::size_t>(2 * columns)) {
        return nullptr;
    }
    std::unique_ptr<ColliderShape> made(new ColliderShape());
    // Whole rows only: 7 heights in 3 columns make 2 rows, and the seventh is dropped by the copy
    // below.
    const int rows = static_cast<int>(heights.size()) / columns;
    made->heights.assign(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(rows) * columns);
    // The range decides how far the field is raised at the end. Heights from 2 to 6 at a vertical
    // scale of 0.5 put the centre at 4 * 0.5 = 2.
    const auto [low, high] = std::ranges::minmax(made->heights);
    // The field reads from this copy, so it must not be resized while the shape lives.
    const float* data = made->heights.data();
    auto field = std::make_unique<GroundField>(columns, rows, data, low, high);
    // Columns run along X and rows along Z, each with its own spacing; the heights take only the
    // vertical scale.
    field->setLocalScaling(btVector3(spacing * scale.x, scale.y, rowSpacing * scale.z));
    // The solver centres the field on the middle of its heights.
    made->Finish(std::move(field), {0, (low + high) / 2 * scale.y, 0});
    return made;
}

std::optional<ColliderShape::TrianglePoint> ColliderShape::DescribeTriangle(int index,
                                                                            const Vector3& localPoint) const {
    // Shapes not made from a mesh have none to ask, and the last corner's index must lie within
    // the list.
    if (!mesh || index < 0 || static_cast<std::size_t>(3 * index + 2) >= indices.size()) {
        return std::nullopt;
    }
    const auto corner = [&](int k) { return indices[static_cast<std::size_t>(3 * index + k)]; };
    const auto at = [&](int vertex) {
        // Brings the corners to the scale that the solver's shape was built at, so `localPoint`
        // has to be in that scaled frame.
        return Vector3::Scale(mesh->Vertices()[static_cast<std::size_t>(vertex)], meshScale);
    };
    const Vector3 a = at(corner(0));
    const Vector3 b = at(corner(1));
    const Vector3 c = at(corner(2));
    const Vector3 ab = b - a;
    const Vector3 ac = c - a;
    const Vector3 ap = localPoint - a;
    const float d00 = Vector3::Dot(ab, ab);
    const float d01 = Vector3::Dot(ab, ac);
    const float d11 = Vector3::Dot(ac, ac);
    const float d20 = Vector3::Dot(ap, ab);
    const float d21 = Vector3::Dot(ap, ac);
    const float denominator = d00 * d11 - d01 * d01;
    // Zero when the triangle has no area, where the weights would divide by zero.
    if (denominator == 0) {
        return std::nullopt;
    }
    // With corners (0, 0, 0), (2, 0, 0), (0, 2, 0) and the point (0.5, 1, 0), the denominator is
    // 16, `v` is 4 / 16 = 0.25 and `w` is 8 / 16 = 0.5, which leaves 0.25 for the first corner.
    const float v = (d11 * d20 - d01 * d21) / denominator;
    const float w = (d00 * d21 - d01 * d20) / denominator;
    // The weights add up to 1 but are not clamped: a point outside the triangle gets a negative
    // one.
    TrianglePoint point{{1 - v - w, v, w}, {}};
    const std::vector<Vector2>& uvs = mesh->Uvs(0);
    // Blended only when there is one coordinate per vertex; otherwise `uv` keeps its initial value
    // and the weights are still returned.
    if (uvs.size() == mesh->Vertices().size()) {
        const auto uv = [&](int k) { return uvs[static_cast<std::size_t>(corner(k))]; };
        point.uv = uv(0) * point.barycentric.x + uv(1) * point.barycentric.y + uv(2) * point.barycentric.z;
    }
    return point;
}

} // namespace sitework::engine
