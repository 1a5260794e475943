// A light thing that the wind blows about the town: a thin wrapper round its rigid body.
#include "world/ambient/debris_piece.h"

#include "engine_api/math/quaternion.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "foundation/math/flat_vector.h"

namespace sitework {

namespace {
constexpr float kPushScale = 25;
}

void DebrisPiece::DescribeFields(FieldTable<DebrisPiece>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("body", &DebrisPiece::body);
}
SITEWORK_COMPONENT(DebrisPiece);

void DebrisPiece::Activate(const Vector3& position) {
    // Kinematic while it is moved, so that it starts at rest where it is put.
    body->SetKinematic(true);
    GetTransform().SetPosition(position);
    body->SetKinematic(false);
    GetGameObject().SetActive(true);
}

void DebrisPiece::Deactivate() {
    body->SetKinematic(true);
    GetTransform().SetPosition(Vector3::Zero());
    GetTransform().SetRotation(Quaternion::Identity());
    GetGameObject().SetActive(false);
}

void DebrisPiece::Push(const Vector3& direction, float strength) {
    body->AddForce(direction * strength * kPushScale, ForceMode::Acceleration);
}

void DebrisPiece::SetVelocity(const Vector3& direction, float strength) {
    body->SetVelocity(direction * strength);
}

float DebrisPiece::HorizontalDistanceTo(const Vector3& point) const {
    return FlatVector::DistanceXZ(GetTransform().Position(), point);
}

} // namespace sitework
