/// The wind: a direction that wanders slowly about the vertical axis, a strength made of gusts and the running
/// preset, and the speed and two shader values that follow the strength. Vegetation, particles and the sky read it.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/math/vector4.h"
#include "world/weather/weather_channel.h"

namespace sitework {

class WindSystem final : public WeatherChannel {
public:
    /// `time` is the environment's time in days, so the wind turns faster while the day is fast-forwarded.
    void Evaluate(float frameTime, float time) override;

    const Vector3& GetWindVector() const { return windVector; }
    void SetShaderGlobals() const;

    float gust = 0; ///< The strength of the gusts alone, before the preset.
    float speedMin = 0;
    float speedMax = 6.0f; ///< Metres per second at full strength.
    float paramAMin = 0.7f;
    float paramAMax = 2.0f;
    float paramBMin = 0.8f;
    float paramBMax = 1.4f;
    Vector4 windParams{1, 1, 1, 1}; ///< The unit direction, and the speed in w.
    float paramA = 1.0f;
    float paramB = 1.0f;
    float gustFactor = 0.3f;
    Vector3 windVector;
};

} // namespace sitework
