/// A point on a machine that the game camera may view it from, in the machine states of its mask.
#pragma once

namespace sitework {

class Transform;

class ICameraPointPart {
public:
    virtual ~ICameraPointPart() = default;

    virtual int CameraStateMask() const = 0;
};

} // namespace sitework
