// A shape that collides, or that reports what enters it.
#include "engine_api/physics/collider.h"

#include "engine/objects/life_cycle.h"
#include "engine/physics/body_node.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider_node.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/capsule_collider.h"
#include "engine_api/physics/heightfield_collider.h"
#include "engine_api/physics/mesh_collider.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/physics/sphere_collider.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/resources/asset_loader.h"
#include "engine_api/resources/field_table.h"

#include <stdexcept>

namespace sitework {
namespace {

using engine::ColliderNode;
using engine::ColliderShape;
using engine::FromBullet;
using engine::PhysicsSystem;
using engine::ToBullet;

// A sphere can't be squashed, so it grows with the widest axis. The node strips the signs from the
// scale before the shape is made: a world scale of (-3, 1, 2) arrives as (3, 1, 2) and gives 3.
float Largest(const Vector3& v) {
    return std::max({v.x, v.y, v.z});
}

} // namespace

// Collider

Collider::Collider() : node(std::make_unique<ColliderNode>(*this)) {}

// Defined here, where `ColliderNode` is a complete type, as the `unique_ptr` needs it to be.
// Destroying the node is what takes the collider out of the world.
Collider::~Collider() = default;

void Collider::DescribeFields(FieldTable<Collider>& fields) {
    fields.Add("isTrigger", &Collider::isTrigger);
    fields.Add("material", &Collider::material);
}

// Marks the place, not the shape: the geometry stays the same, and `ColliderNode::Refresh`
// compares the flag with the one it last saw to move the collider between its own object and the
// body's compound.
void Collider::SetTrigger(bool value) {
    if (value != isTrigger) {
        isTrigger = value;
        node->MarkPlaceChanged();
    }
}

// The flush applies waiting changes first, so that a collider that was just moved under another
// parent answers with its new body.
Ref<Rigidbody> Collider::AttachedRigidbody() const {
    PhysicsSystem::Get().Flush();
    if (const engine::BodyNode* body = node->Body()) {
        return body->Owner();
    }
    if (node->Standalone()) {
        return {}; // in the world on its own: the flush found no body above it
    }
    // Reached when the collider is off or has no geometry, since the node then holds neither a
    // body nor an object. The search starts at its own object and goes up, passing over disabled
    // bodies, by the same rule as `ColliderNode::FindBody`.
    for (Ref<Transform> at = GetTransform(); at; at = at->Parent()) {
        if (const Ref<Rigidbody> found = at->GetComponent<Rigidbody>(); found && found->IsActiveAndEnabled()) {
            return found;
        }
    }
    return {};
}

Bounds Collider::GetBounds() const {
    PhysicsSystem::Get().Flush();
    // Both tests are needed: a collider that was switched off keeps the shape it had built.
    if (!IsActiveAndEnabled() || !node->Shape()) {
        return {};
    }
    btVector3 min;
    btVector3 max;
    node->Shape()->Shape().getAabb(node->WorldPose(), min, max);
    // The solver gives two corners, while `Bounds` takes a centre and a full size. Corners (0, 0,
    // 0) and (2, 4, 6) become centre (1, 2, 3) and size (2, 4, 6).
    return {FromBullet((min + max) / 2), FromBullet(max - min)};
}

void Collider::OnEnable() {
    // Told of the poses that the physics writes back, it would do nothing.
    engine::LifeCycle::WatchTransform(*this, engine::LifeCycle::SolverWrites::PassedBy);
    // Only queues the node; the collider enters the world at the next flush.
    node->SetActive(true);
}

void Collider::OnDisable() {
    node->SetActive(false);
}

// Another parent can mean another body above, which the node looks for again in its `Refresh`.
void Collider::OnParentChanged() {
    node->MarkPlaceChanged();
}

// The node keeps its own copy of the layer and sees the change by comparing the two in `Refresh`.
void Collider::OnLayerChanged() {
    node->MarkPlaceChanged();
}

void Collider::OnTransformChanged(const Transform& source) {
    node->MarkPoseChanged(source);
}

// Every setter of a shape's dimensions ends here. The shape is not built at once but in the node's
// `Refresh`, so setting centre and size in a row costs one rebuild.
void Collider::ShapeChanged() {
    node->MarkShapeChanged();
}

// Box

void BoxCollider::DescribeFields(FieldTable<BoxCollider>& fields) {
    fields.Inherit<Collider>();
    fields.Add("center", &BoxCollider::center);
    fields.Add("size", &BoxCollider::size);
}
SITEWORK_COMPONENT(BoxCollider);

// There is no test for an equal value, here or in the other shape setters: writing the same value
// also queues a rebuild.
void BoxCollider::SetCenter(const Vector3& value) {
    center = value;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& value) {
    size = value;
    ShapeChanged();
}

// Size and centre are both scaled per axis, so a size of (1, 2, 1) at scale (2, 1, 3) becomes (2,
// 2, 3).
std::unique_ptr<ColliderShape> BoxCollider::MakeShape(const Vector3& scale) const {
    return ColliderShape::Box(Vector3::Scale(size, scale), Vector3::Scale(center, scale));
}

// Sphere

void SphereCollider::DescribeFields(FieldTable<SphereCollider>& fields) {
    fields.Inherit<Collider>();
    fields.Add("center", &SphereCollider::center);
    fields.Add("radius", &SphereCollider::radius);
}
SITEWORK_COMPONENT(SphereCollider);

void SphereCollider::SetCenter(const Vector3& value) {
    center = value;
    ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
    radius = value;
    ShapeChanged();
}

std::unique_ptr<ColliderShape> SphereCollider::MakeShape(const Vector3& scale) const {
    // With radius 0.5 and scale (1, 3, 2) the sphere's radius is 1.5, while the centre still
    // follows each axis by its own factor.
    return ColliderShape::Sphere(radius * Largest(scale), Vector3::Scale(center, scale));
}

// Capsule

void CapsuleCollider::DescribeFields(FieldTable<CapsuleCollider>& fields) {
    fields.Inherit<Collider>();
    fields.Add("center", &CapsuleCollider::center);
    fields.Add("radius", &CapsuleCollider::radius);
    fields.Add("height", &CapsuleCollider::height);
    fields.Add("direction", &CapsuleCollider::direction);
}
SITEWORK_COMPONENT(CapsuleCollider);

void CapsuleCollider::SetCenter(const Vector3& value) {
    center = value;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
    radius = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    height = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection value) {
    direction = value;
    ShapeChanged();
}

std::unique_ptr<ColliderShape> CapsuleCollider::MakeShape(const Vector3& scale) const {
    // The direction's number serves both as an index into `scale` and as a `ColliderShape::Axis`,
    // so the two enums must number the axes alike.
    const int along = static_cast<int>(direction);
    float across = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // The radius follows the larger of the two axes across the capsule, and the height the
        // axis along it. Along Y at scale (2, 3, 1), radius 0.5 becomes 1 and height 2 becomes 6.
        across = axis == along ? across : std::max(across, scale[axis]);
    }
    return ColliderShape::Capsule(radius * across, height * scale[along], static_cast<ColliderShape::Axis>(along),
                                  Vector3::Scale(center, scale));
}

// Mesh

void MeshCollider::DescribeFields(FieldTable<MeshCollider>& fields) {
    fields.Inherit<Collider>();
    fields.Add("mesh", &MeshCollider::mesh);
    fields.Add("convex", &MeshCollider::convex);
}
SITEWORK_COMPONENT(MeshCollider);

// The vertices are copied when the shape is built, so after an edit of the mesh, passing the same
// mesh again brings the shape up to date.
void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> value) {
    mesh = std::move(value);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool value) {
    convex = value;
    ShapeChanged();
}

std::unique_ptr<ColliderShape> MeshCollider::MakeShape(const Vector3& scale) const {
    // Null without a mesh or without triangles; the node then stays out of the world until a later
    // `Refresh` gets a shape.
    return ColliderShape::FromMesh(mesh, scale, convex);
}

// Heightfield

void HeightfieldCollider::DescribeFields(FieldTable<HeightfieldCollider>& fields) {
    fields.Inherit<Collider>();
    fields.Add("columns", &HeightfieldCollider::columns);
    fields.Add("spacing", &HeightfieldCollider::spacing);
    fields.Add("rowSpacing", &HeightfieldCollider::rowSpacing);
    fields.Add("heights", &HeightfieldCollider::heights);
}
SITEWORK_COMPONENT(HeightfieldCollider);

void HeightfieldCollider::SetHeights(int columnCount, std::span<const float> values) {
    // The column count is tested first, so that no negative or zero count reaches the conversion
    // and the remainder. With 3 columns, 6 heights make 2 rows, while 3 are too few and 7 leave a
    // row unfinished. The exception comes before any field is written, so the old grid stays.
    if (columnCount < 2 || values.size() < static_cast<std::size_t>(2 * columnCount) ||
        values.size() % static_cast<std::size_t>(columnCount) != 0) {
        throw std::invalid_argument(
            fmt::format("{} heights do not fill a grid of {} columns and at least 2 rows", values.size(), columnCount));
    }
    columns = columnCount;
    // Copied, so the caller's span need not outlive the call.
    heights.assign(values.begin(), values.end());
    ShapeChanged();
}

void HeightfieldCollider::SetSpacing(float value) {
    SetSpacing(value, 0.0f);
}

void HeightfieldCollider::SetSpacing(float alongX, float alongZ) {
    spacing = alongX;
    rowSpacing = alongZ;
    ShapeChanged();
}

std::unique_ptr<ColliderShape> HeightfieldCollider::MakeShape(const Vector3& scale) const {
    // The factory tests the grid's minimum size again and returns null when it is not met, as with
    // a field that has no heights yet.
    return ColliderShape::Heightfield(columns, heights, spacing, RowSpacing(), scale);
}

// Material

void PhysicMaterial::DescribeFields(FieldTable<PhysicMaterial>& fields) {
    // A collider without a material uses `kDefaultFriction` and no bounce; see
    // `ColliderNode::Friction` and `Bounciness`.
    fields.Add("friction", &PhysicMaterial::friction);
    fields.Add("bounciness", &PhysicMaterial::bounciness);
}
SITEWORK_DATA_ASSET(PhysicMaterial, ".physic.yaml");

} // namespace sitework
