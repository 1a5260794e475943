/// One placed sound of a cell: where it is, what it plays and when. The baker writes them into the cell's content
/// asset; the audio manager starts one emitter for each while the cell is streamed in.
#pragma once

#include "engine_api/math/vector3.h"

#include <cstdint>
#include <limits>
#include <string>

namespace sitework {

class BinaryReader;
class BinaryWriter;

struct AmbientEmitterSettings {
    /// What `emitterMode` holds: a loop that fades in and out, or single sounds at random intervals.
    enum Mode : std::int32_t { kOneShots = 0, kLoop = 1 };

    /// The clip's resource path, "audio/ambience/birds".
    std::string clipPath;
    Vector3 position;
    std::int32_t emitterMode = kOneShots;
    /// Bits of the day phases it sounds in: 1 day, 2 night.
    std::int32_t dayPhaseMask = 3;
    /// Seconds between one sound and the next, drawn between the two.
    float minInterval = 60;
    float maxInterval = 120;
    /// Kept with the record for the emitter; nothing reads it.
    float spare = std::numeric_limits<float>::max();
    /// An `AudioRolloffMode`; 2 is the audio manager's shared curve.
    std::int32_t rolloffMode = 2;
    /// The source's maximum distance, which also sets how near the camera must come.
    float maxDistance = 200;
    float volume = 1;
    float pitch = 1;

    /// Positions within a millimetre, floats approximately equal.
    bool Equals(const AmbientEmitterSettings& other) const;

    void Write(BinaryWriter& writer) const;
    static AmbientEmitterSettings Read(BinaryReader& reader);
};

} // namespace sitework
