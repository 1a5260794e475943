/// What distance, direction and motion do to a sound.
#pragma once

#include "engine/audio/audio_device.h"
#include "engine_api/math/vector3.h"

#include <optional>

namespace sitework {
class AudioSource;
}

namespace sitework::engine {

/// The share of a source's volume that is left at `distance`.
float Rolloff(const AudioSource& source, float distance);

/// Follows one playing sound from frame to frame.
class Spatializer {
public:
    /// `offset` leads from the listener to the source, in the listener's axes; there is none without a listener.
    VoiceMix Mix(const AudioSource& source, std::optional<Vector3> offset, float deltaTime);

private:
    void TrackDistance(float distance, float deltaTime);

    std::optional<float> lastDistance;
    /// Metres a second away from the listener.
    float recession = 0;
};

} // namespace sitework::engine
