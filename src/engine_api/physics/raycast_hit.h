/// Where a ray or a swept shape met a collider.
#pragma once

#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"

namespace sitework {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Ref<Collider> collider;

    // Only a ray that hits a mesh collider has these.
    int triangleIndex = -1;
    Vector3 barycentricCoordinate;
    Vector2 textureCoord;

    Ref<Rigidbody> GetRigidbody() const;
    /// The body's transform when the collider has a body, else the collider's own.
    Transform& GetTransform() const;
};

} // namespace sitework
