/// What the game camera's showroom view asks of the machine showroom while it is open: points along its camera and
/// look paths, and the two close-up spots with the targets they look at. The showroom fills it in.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"

namespace sitework {

class Transform;

class IShowroomRig {
public:
    /// The point at a share `t` (clamped to 0..1) of the camera path's length, in the world.
    virtual Vector3 GetCameraPoint(float t) const = 0;
    /// The point at a share `t` of the look path's length, in the world.
    virtual Vector3 GetTargetPoint(float t) const = 0;
    virtual Ref<Transform> GetCloseUpSpotA() const = 0;
    virtual Ref<Transform> GetCloseUpSpotB() const = 0;
    virtual Ref<Transform> GetCloseUpTargetA() const = 0;
    virtual Ref<Transform> GetCloseUpTargetB() const = 0;

protected:
    ~IShowroomRig() = default;
};

} // namespace sitework
