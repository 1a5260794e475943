/// The strength of gravity and the unit direction up, against it, kept so that code that needs them every physics
/// step does not work them out each time. Gravity changes through here, so that they stay right.
#pragma once

#include "engine_api/math/vector3.h"

namespace sitework {

/// A change of the engine's gravity made elsewhere is seen only after `Refresh`.
class GravityUtil {
public:
    /// The engine's gravity, read each time.
    static Vector3 Get();
    static float GetMagnitude();
    /// Up: against gravity, of unit length; zero when there is no gravity.
    static Vector3 GetDirection();
    /// Writes the engine's gravity only when it really changes.
    static void SetGravity(const Vector3& gravity);
    static void Refresh();
};

} // namespace sitework
