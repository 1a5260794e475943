/// A timed weather event: four curves over its progress from 0 to 1 give the wind, fog, clouds and rain of the
/// event, and an envelope lets it come in and go out over the first and last tenth of its course.
#pragma once

#include "engine_api/math/animation_curve.h"

#include <string>

namespace sitework {

template <class T>
class FieldTable;

class WeatherPreset {
public:
    static constexpr float kDefaultDuration = 120;

    WeatherPreset() = default;
    explicit WeatherPreset(std::string name) : presetName(std::move(name)) {}

    static void DescribeFields(FieldTable<WeatherPreset>& fields);

    void Start(float startProgress);
    /// Moves the progress on by `delta` seconds of normal-speed time and reads the four curves there.
    void Advance(float delta);
    /// 0 at the ends of the event, 1 between its first and last tenth.
    float GetEnvelope() const;

    float GetProgress() const { return progress; }
    bool IsRunning() const { return progress < 1; }
    float GetValue1() const { return value1; } ///< Wind.
    float GetValue2() const { return value2; } ///< Fog.
    float GetValue3() const { return value3; } ///< Clouds.
    float GetValue4() const { return value4; } ///< Rain.

    std::string presetName = "Weather";
    float duration = kDefaultDuration; ///< Seconds at normal day speed.
    float rate = 0;
    float progress = 0;
    AnimationCurve curve1; ///< Wind strength over the progress.
    AnimationCurve curve2; ///< Fog.
    AnimationCurve curve3; ///< Cloud cover.
    AnimationCurve curve4; ///< Rain.
    float value1 = 0;
    float value2 = 0;
    float value3 = 0;
    float value4 = 0;
};

} // namespace sitework
