// A point or direction in the plane.
#include "engine_api/math/vector2.h"

#include "engine_api/math/vector3.h"

namespace sitework {

float Vector2::Angle(Vector2 from, Vector2 to) {
    // Borrows the rules of the spatial version, so vectors too short to have a direction give 0
    // here too.
    return Vector3::Angle(Vector3::FromXY(from), Vector3::FromXY(to));
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // Angle lies between 0 and 180 and cannot tell the sides apart; the cross product supplies the
    // sign.
    return Angle(from, to) * Mathf::Sign(Cross(from, to));
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    return Vector3::ClampMagnitude(Vector3::FromXY(v), maxLength).XY();
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
    return Vector3::MoveTowards(Vector3::FromXY(current), Vector3::FromXY(target), maxDistance).XY();
}

} // namespace sitework
