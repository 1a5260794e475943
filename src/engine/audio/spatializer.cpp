// What distance, direction and motion do to a sound.
#include "engine/audio/spatializer.h"

#include "engine_api/audio/audio_source.h"

#include <algorithm>

namespace sitework::engine {
namespace {

constexpr float kSpeedOfSound = 343;
/// Anything faster was put there, not moved there, and must not howl.
constexpr float kFastestMotion = 80;
/// Seconds; evens out the jitter of frame times.
constexpr float kMotionSmoothing = 0.1f;
constexpr float kLargestDopplerShift = 0.5f;
/// Within this many metres a sound moves to the middle, so that passing through it does not flip it from ear to ear.
constexpr float kHeadRadius = 1;
/// Even a sound at the very side reaches the far ear.
constexpr float kWidestPan = 0.8f;
constexpr float kAllRoundSpread = 180;

/// Unlike a plain clamp, this makes 0 of a NaN.
float Limit(float value, float highest) {
    return value > 0 ? std::min(value, highest) : 0.0f;
}

} // namespace

float Rolloff(const AudioSource& source, float distance) {
    const float nearest = source.settings.minDistance;
    const float farthest = std::max(source.settings.maxDistance, nearest);
    const AnimationCurve& curve = source.CustomRolloffCurve();
    if (source.settings.rolloffMode == AudioRolloffMode::Linear) {
        return distance >= farthest ? 0 : 1 - Mathf::InverseLerp(nearest, farthest, distance);
    }
    if (source.settings.rolloffMode == AudioRolloffMode::Custom && !curve.IsEmpty()) {
        return Mathf::Clamp01(curve.Evaluate(Mathf::InverseLerp(0, source.settings.maxDistance, distance)));
    }
    return distance <= nearest ? 1 : nearest / std::min(distance, farthest);
}

VoiceMix Spatializer::Mix(const AudioSource& source, std::optional<Vector3> offset, float deltaTime) {
    const AudioSourceSettings& settings = source.settings;
    VoiceMix mix{Limit(settings.volume, 1) * settings.outputGroup.Gain(), settings.pitch, settings.stereoPan,
                 settings.loop};
    const float blend = Limit(settings.spatialBlend, 1);
    if (offset && blend > 0) {
        const float distance = offset->Magnitude();
        TrackDistance(distance, deltaTime);
        const float focus = 1 - Limit(settings.spread / kAllRoundSpread, 1);
        const float shift = recession * settings.dopplerLevel * blend / kSpeedOfSound;
        mix.gain *= Mathf::Lerp(1, Rolloff(source, distance), blend);
        mix.pan = Mathf::Lerp(mix.pan, kWidestPan * focus * offset->x / std::max(distance, kHeadRadius), blend);
        mix.pitch /= 1 + std::clamp(shift, -kLargestDopplerShift, kLargestDopplerShift);
    }
    mix.gain = Limit(mix.gain, 1);
    mix.pitch = Limit(mix.pitch, AudioSourceSettings::kHighestPitch);
    mix.pan = std::clamp(mix.pan, -1.0f, 1.0f);
    return mix;
}

void Spatializer::TrackDistance(float distance, float deltaTime) {
    if (lastDistance && deltaTime > 0) {
        const float speed = (distance - *lastDistance) / deltaTime;
        if (Mathf::Abs(speed) < kFastestMotion) {
            recession = Mathf::Lerp(recession, speed, deltaTime / kMotionSmoothing);
        }
    }
    lastDistance = distance;
}

} // namespace sitework::engine
