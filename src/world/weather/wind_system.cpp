// The wind: a direction that wanders slowly about the vertical axis, a strength made of gusts and the running preset,
// and the speed and two shader values that follow the strength.
#include "world/weather/wind_system.h"

#include "engine_api/math/mathf.h"
#include "engine_api/math/quaternion.h"
#include "world/shading/shader_ids.h"
#include "world/weather/weather_preset.h"

namespace sitework {

void WindSystem::Evaluate(float /*frameTime*/, float time) {
    const float turn = Mathf::PerlinNoise(time, 0);
    const Vector3 direction = Quaternion::Euler(0, 360 * turn, 0) * Vector3{1, 0, 0};
    windParams = {direction.x, direction.y, direction.z, 0};

    gust = Mathf::PerlinNoise(5 * time, 1.23f) * gustFactor + 0.1f;
    const float strength = preset ? Mathf::Lerp(gust, preset->GetValue1(), preset->GetEnvelope()) : gust;
    value = strength;

    const float speed = Mathf::Lerp(speedMin, speedMax, strength);
    windParams.w = speed;
    paramA = Mathf::Lerp(paramAMin, paramAMax, strength);
    paramB = Mathf::Lerp(paramBMin, paramBMax, strength);
    windVector = Vector3{windParams.x, windParams.y, windParams.z} * speed;
    SetShaderGlobals();
}

void WindSystem::SetShaderGlobals() const {
    ShaderIds::SetGlobalWind(windParams, paramA, paramB);
}

} // namespace sitework
