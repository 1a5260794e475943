/// The types that the physics folder's headers name without needing their definitions: the scene's physics
/// components, and the solver-side nodes that stand for them.
#pragma once

namespace sitework {
class Collider;
class Joint;
struct JointSettings;
class Mesh;
class PhysicMaterial;
class Rigidbody;
class Transform;
class WheelCollider;
} // namespace sitework

namespace sitework::engine {
class BodyNode;
class ColliderNode;
class JointNode;
} // namespace sitework::engine

class btCollisionObject;
