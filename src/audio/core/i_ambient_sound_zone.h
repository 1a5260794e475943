/// An area of the world that plays its sounds while the player's machine is inside it; the audio manager ticks the
/// zones that hold the machine.
#pragma once

#include "engine_api/math/vector3.h"

namespace sitework {

class IAmbientSoundZone {
public:
    virtual bool Contains(const Vector3& position) const = 0;
    /// Seconds of scaled time.
    virtual void Tick(float deltaTime) = 0;

protected:
    ~IAmbientSoundZone() = default;
};

} // namespace sitework
