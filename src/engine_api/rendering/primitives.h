/// The simplest shapes, centred on the origin.
#pragma once

#include <memory>

namespace sitework {

class GameObject;
class Mesh;

/// The cube, the sphere and the quad (which faces -z) are 1 across. The cylinder is 1 across and 2 high; the plane
/// is 10 across and faces up.
enum class PrimitiveType { Cube, Sphere, Cylinder, Plane, Quad };

/// Shared: copy it to change it.
const std::shared_ptr<Mesh>& PrimitiveMesh(PrimitiveType type);

/// A new game object that shows the shape in the default material. It has no collider.
GameObject& CreatePrimitive(PrimitiveType type);

} // namespace sitework
