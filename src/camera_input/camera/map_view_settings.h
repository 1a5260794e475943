/// The game camera's map view: settings and state of the look down on the town. A focus point on a ground plane
/// is panned by one finger, held inside the playable area by a spring, zoomed by a pinch between two distances and
/// glided to a marker the player tapped. The controller owns one and runs it on unscaled time while the map is up.
#pragma once

#include "engine_api/math/animation_curve.h"
#include "engine_api/math/plane.h"
#include "engine_api/math/vector3.h"

#include <optional>

namespace sitework {

template <class T>
class FieldTable;

struct MapViewSettings {
    /// Metres of the main camera's far clip plane on the map.
    float farClip = 1500.0f;
    /// From finger motion to pan speed.
    float panGain = 1.6f;
    /// Metres a second at most; also sets the glide's rate.
    float maxPanSpeed = 1500.0f;
    /// Divisors of the velocity's change per frame, without and with a touch.
    float freeDamping = 30.0f;
    float touchDamping = 3.0f;
    /// Metres from the focus, nearest and farthest.
    float zoomMin = 200.0f;
    float zoomMax = 500.0f;
    /// Metres of distance per unit of pinch.
    float pinchGain = 50.0f;
    /// Easing rate of the distance, per second.
    float zoomRate = 5.0f;
    /// Degrees of camera pitch by distance.
    AnimationCurve pitchByZoom;
    /// Metres: the height of the level plane that touches are projected on.
    float groundHeight = 37.0f;
    /// The allowed area of the focus near and far: only x and z count.
    Vector3 boundsMinNear{-2100.0f, 40.0f, -1300.0f};
    Vector3 boundsMaxNear{900.0f, 40.0f, 600.0f};
    Vector3 boundsMinFar{-2100.0f, 40.0f, -1300.0f};
    Vector3 boundsMaxFar{900.0f, 40.0f, 600.0f};
    /// Pull back into the area per metre of overshoot, and the damping divisor on an axis that overshoots.
    float boundsSpring = 10.0f;
    float edgeDamping = 10.0f;

    // ---- Run state ----------------------------------------------------------------------------------------------

    Vector3 focus;
    Vector3 velocity;
    /// The last drag as (dx, 0, dy), in shares of the screen.
    Vector3 dragDelta;
    /// The last touch as (x, 0, y), in shares of the screen.
    Vector3 touchPosition;
    bool touching = false;
    Vector3 glidePoint;
    bool gliding = false;

    static void DescribeFields(FieldTable<MapViewSettings>& fields);

    /// The plane that touches are projected on, facing up.
    Plane GroundPlane() const { return Plane(Vector3::Up(), Vector3(0.0f, groundHeight, 0.0f)); }

    /// One frame of panning. `touchInput` is the pan velocity the finger asks for this frame (already turned to the
    /// camera's heading), none without a touch that hit the ground. Does nothing while a glide runs.
    void Pan(std::optional<Vector3> touchInput, float distance, float dt);
    /// The pan velocity that a drag of `dragDelta` over `dt` asks for at `rayDistance` metres from the ground.
    Vector3 DragVelocity(float rayDistance, float dt) const;
    /// The new distance target after a pinch.
    float Pinch(float distanceTarget, float pinch) const;
    /// One frame of the glide toward `glidePoint`; false once it has arrived (within 2 m along the ground).
    bool GlideStep(float dt);
    /// Where the focus may lie at a distance: lower and upper corners.
    void Bounds(float distance, Vector3& lo, Vector3& hi) const;
    void Drag(const Vector3& position, const Vector3& delta) {
        touchPosition = position;
        dragDelta = delta;
        touching = true;
    }
};

} // namespace sitework
