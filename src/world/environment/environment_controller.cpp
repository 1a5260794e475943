// The controller's fields and its per-frame order. The weather, the time-of-day look, the props and the start-up
// each have a source file of their own.
#include "world/environment/environment_controller.h"

#include "data/config/game_flags.h"
#include "engine_api/math/matrix4x4.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/rendering/light.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/pixel_texture.h"
#include "engine_api/rendering/shader.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "world/environment/spline_convoy.h"
#include "world/halos/light_halo.h"
#include "world/shading/shader_ids.h"
#include "world/weather/weather_effects.h"

namespace sitework {

// Moves the site's clock and turns it into what the shaders draw with. Each frame the clock and
// the weather advance first, the daylight value is derived from the clock, a change of day phase
// is applied, the look is blended, and the shader globals are written from the members those steps
// have left. A jump of the time of day does the daylight and phase part at once instead of waiting
// for the frame. The clock, the clouds and the window-light timer all scale with `daySpeed`, so a
// fast clock hurries them together.
bool EnvironmentController::nightWithoutLights = false;
// Static like the flag above, so both outlive any one controller and keep their value until some
// code writes them.
bool EnvironmentController::skipNextNightCheck = false;

// The strings are the keys of the table and need not follow a renamed member. Members left out,
// such as `normalDaySpeed` and `fogDistance`, are not reached through it.
void EnvironmentController::DescribeFields(FieldTable<EnvironmentController>& fields) {
    fields.Inherit<ManagerBase>();
    fields.Flatten(&EnvironmentController::grading);
    fields.Flatten(&EnvironmentController::reflections);
    fields.Flatten(&EnvironmentController::props);
    fields.Flatten(&EnvironmentController::weather);
    fields.Flatten(&EnvironmentController::baker);
    fields.Add("lightStrengthScale", &EnvironmentController::lightStrengthScale);
    fields.Add("fogEnabled", &EnvironmentController::fogEnabled);
    fields.Add("globalScaleEnabled", &EnvironmentController::globalScaleEnabled);
    fields.Add("globalScale", &EnvironmentController::globalScale);
    fields.Add("viewParamsX", &EnvironmentController::viewParamsX);
    fields.Add("viewParamsYBase", &EnvironmentController::viewParamsYBase);
    fields.Add("viewParams", &EnvironmentController::viewParams);
    fields.Require("sunLight", &EnvironmentController::sunLight);
    fields.Add("windState", &EnvironmentController::windState);
    fields.Add("weatherEffects", &EnvironmentController::weatherEffects);
    fields.Add("debrisPrefab", &EnvironmentController::debrisPrefab);
    fields.Require("skyMaterial", &EnvironmentController::skyMaterial);
    fields.Require("timeOfDayKeyframes", &EnvironmentController::timeOfDayKeyframes);
    fields.Add("overcastFogTint", &EnvironmentController::overcastFogTint);
    fields.Add("overcastDayColor", &EnvironmentController::overcastDayColor);
    fields.Add("overcastNightColor", &EnvironmentController::overcastNightColor);
    fields.Add("overcastHorizonTint", &EnvironmentController::overcastHorizonTint);
    fields.Add("showroomAmbientColor", &EnvironmentController::showroomAmbientColor);
    fields.Add("mapDaylight", &EnvironmentController::mapDaylight);
    fields.Require("daylightCurve", &EnvironmentController::daylightCurve);
    fields.Add("clearFogDensity", &EnvironmentController::clearFogDensity);
    fields.Add("fullFogDensity", &EnvironmentController::fullFogDensity);
    fields.Add("timeOfDay", &EnvironmentController::timeOfDay);
    fields.Add("daySpeed", &EnvironmentController::daySpeed);
    fields.Add("convoy", &EnvironmentController::convoy);
    fields.Add("elapsedDays", &EnvironmentController::elapsedDays);
    fields.Add("fastDaySpeed", &EnvironmentController::fastDaySpeed);
    fields.Add("sunDisc", &EnvironmentController::sunDisc);
    fields.Add("sunDiscDistance", &EnvironmentController::sunDiscDistance);
    fields.Add("sunHalo", &EnvironmentController::sunHalo);
    fields.Add("cloudLayerAngles", &EnvironmentController::cloudLayerAngles);
    fields.Add("windowLightCountCurve", &EnvironmentController::windowLightCountCurve);
    fields.Add("windowLightsEnabled", &EnvironmentController::windowLightsEnabled);
}

SITEWORK_COMPONENT(EnvironmentController);

void EnvironmentController::SetTimeOfDay(float time) {
    timeOfDay = time;
    nightWithoutLights = false;
    // A jump into the other half of the day turns it at once, so that what comes into the world after the jump
    // finds the day as it now is, and no turn comes a frame later to switch it. A night so entered is not driven.
    daylight = daylightCurve.Evaluate(timeOfDay);
    // `dayPhase` is the stored phase, while GetDayPhase works from the daylight just evaluated.
    // Going from daylight 0.5 to 0.95 gives Night against a stored Day, so the turn runs; 0.5 to
    // 0.7 stays Day and does nothing.
    if (static_cast<std::int32_t>(GetDayPhase()) != dayPhase) {
        // Set before the phase is applied, so that the flag already stands while ApplyDayPhase
        // runs.
        skipNextNightCheck = true;
        ApplyDayPhase();
    }
}

void EnvironmentController::UpdateFrame() {
    const float dt = Time::DeltaTime();
    // Outside the guard below, so environment time does not depend on the pause flag or on
    // `ready`, only on the frame time and the speed.
    elapsedDays += dt * daySpeed;

    if (!GameFlags::IsPaused() && ready) {
        if (clockRunning || timeMoving) {
            timeOfDay += dt * daySpeed;
            // The wrap restarts at exactly 0 and drops the overshoot. While the wrap is held the
            // time may run past 1, and the curve is then evaluated there. At 0.0006 days a second
            // a whole day lasts about 1667 seconds.
            if (timeOfDay >= 1 && !holdTimeOfDayWrap) {
                timeOfDay = 0;
            }
        }
        weather.Advance(dt, daySpeed, normalDaySpeed, elapsedDays);
    }

    UpdateWindState(dt);
    if (weatherEffects && GameFlags::IsInGame()) {
        weatherEffects->Step(weather.Wind(), GetRain());
    }
    if (debris && GameFlags::IsInGame() && !GameFlags::IsPaused()) {
        debris->Tick();
    }

    // Must follow the clock's step and come before the phase test, since GetDayPhase reads this
    // member. The phase follows the real hour even while the map shows another one.
    daylight = daylightCurve.Evaluate(timeOfDay);
    const auto phase = static_cast<std::int32_t>(GetDayPhase());
    if (phase != dayPhase) {
        ApplyDayPhase();
        dayPhase = phase;
    }

    UpdateSkyLayers(dt);
    const bool map = GameFlags::IsMapViewActive();
    // The map wins over the showroom here. In the showroom alone no time-of-day look is blended,
    // so the look's members keep their last values.
    if (map) {
        ApplyMapLook();
    } else if (!GameFlags::IsShowroomActive()) {
        ApplyTimeOfDay(daylight);
    }
    grading.Apply(map ? mapDaylight : daylight);
    // After the look, so that the showroom's ambient colour replaces any blended one, and before
    // SetGlobals, which sends it to the shaders.
    if (GameFlags::IsShowroomActive()) {
        ambientColor = Color32(showroomAmbientColor);
    }
    SetGlobals(dt);
    // The reflections follow the hour's own look only, so opening the map does not hand them
    // `mapDaylight`.
    if (!map && !GameFlags::IsShowroomActive()) {
        reflections.FollowLook(daylight);
    }
    reflections.Update(dt);
    props.CullNext();
    // Passed as a callable, so the lamp lists are walked only when the baker asks for them.
    baker.Step([this] { return BakeLamps(); });
}

void EnvironmentController::UpdateWindState(float dt) {
    const WindSystem& wind = weather.Wind();
    const Vector3& vector = wind.GetWindVector();
    // A running sum rather than time multiplied by strength: when the wind changes, the motion
    // changes pace but does not jump. At strength 0.5 a frame of 0.02 seconds adds 0.03.
    windState.x += dt * wind.value * 3;
    float angle = Vector3::Angle(vector, Vector3::Forward()) * Mathf::kDeg2Rad;
    // Angle gives no sign, so the cross product supplies the side. With forward along +Z, a wind
    // along +X gives a negative y and keeps +pi/2, and one along -X becomes -pi/2.
    if (Vector3::Cross(vector, Vector3::Forward()).y > 0) {
        angle = -angle;
    }
    windState.y = angle;
    windState.z += dt * 0.05f * wind.windParams.w;
    Shader::Globals().SetVector(ShaderIds::windStateId, windState);
}

void EnvironmentController::UpdateSkyLayers(float dt) {
    const float s = weather.Wind().value;
    const float step = dt * daySpeed;
    // Bound by reference, so the turns add up in the member from frame to frame. The rates are
    // degrees per environment day: at wind 0.5 layer b turns 195 degrees a day, about 0.12 degrees
    // a second at a speed of 0.0006.
    auto& [a, b, c, d] = cloudLayerAngles;
    b.y += step * Mathf::Lerp(90, 300, s);
    a.y += step * Mathf::Lerp(170, 900, s);
    c.y += step * Mathf::Lerp(400, 2100, s);
    // The fourth layer ignores the wind and turns about two axes.
    d.y += step * 170;
    d.z += step * 100;
    skyMaterial->SetFloat(cloudAmountId, GetClouds());
    const auto layer = [](const Vector3& angles) {
        return Matrix4x4::TRS(Vector3::Zero(), Quaternion::Euler(angles), Vector3::One());
    };
    // The slots do not follow the array's order: b goes to the third, a to the first and c to the
    // second. Reordering either side would swap the layers' motions in the sky.
    skyMaterial->SetMatrix(cloudLayerMatrixIds[2], layer(b));
    skyMaterial->SetMatrix(cloudLayerMatrixIds[0], layer(a));
    skyMaterial->SetMatrix(cloudLayerMatrixIds[1], layer(c));
    skyMaterial->SetMatrix(cloudLayerMatrixDId, layer(d));
}

// Runs after the look and the ambient colour are settled, as it only copies members out; a value
// changed later in the frame reaches the shaders a frame late.
void EnvironmentController::SetGlobals(float dt) {
    MaterialPropertyBlock& globals = Shader::Globals();
    // In order: sun height, scaled light strength, 1 at night or 0 by day, and the wetness level
    // held to 0..1.
    skyParams = {sunHeight, lightStrengthScale * lightStrength, IsDaylight(daylight) ? 0.0f : 1.0f,
                 Mathf::Clamp01(GetWetness())};
    globals.SetVector(ShaderIds::skyParamsId, skyParams);
    globals.SetFloat(ShaderIds::unscaledTimeId, Time::UnscaledTime());

    viewParams.x = viewParamsX;
    viewParams.y = GameFlags::IsMapViewActive() ? 1 : 1 - viewParamsYBase;
    globals.SetVector(ShaderIds::viewParamsId, viewParams);

    // The highlight keyword and its fade belong to the highlight view. The showroom's paint mirrors its studio;
    // elsewhere the live cube is mirrored once its first face is rendered, as until then it holds nothing.
    const std::shared_ptr<Texture> cube = reflections.ShownCubemap(GameFlags::IsShowroomActive());
    if (cube) {
        globals.SetTexture(ShaderIds::reflectionCubeId, cube);
    }
    // Written every frame, because without a cube the global texture is left as it was and only
    // this 0 tells the shaders so.
    globals.SetFloat(ShaderIds::reflectionShownId, cube ? 1.0f : 0.0f);

    globals.SetColor(ShaderIds::ambientColorId, ambientColor.ToColor());
    globals.SetColor(ShaderIds::fogColorId, fogColor.ToColor());
    // The graphics settings have no fog quality of their own yet: every preset draws the full fog.
    constexpr float fogFactor = 1;
    globals.SetFloat(ShaderIds::fogDensityId, fogEnabled ? fogDensity * fogFactor : 0);
    globals.SetFloat(ShaderIds::fogDensityFarId, fogEnabled ? fogDensityFar * fogFactor : 0);
    // The inverse spares the shaders a division: a distance of 300 gives about 0.0033.
    // `fogDistance` must not be zero while the fog is on.
    globals.SetFloat(ShaderIds::fogInverseDistanceId, fogEnabled ? 1 / fogDistance : 0);

    if (windowLightsEnabled) {
        // The timer counts environment days, not seconds. It starts at 0, so the first frame in
        // which the clock's speed is above zero rolls a code at once. A refill is 0.012 days: 20
        // seconds at 0.0006, but only 0.06 seconds at a fast speed of 0.2.
        windowLightTimer -= dt * daySpeed;
        if (windowLightTimer < 0) {
            RollWindowLights();
            // Twenty seconds of play at normal speed.
            windowLightTimer = normalDaySpeed * 20;
        }
        // With window lights disabled this is not written, and the global keeps its last code.
        globals.SetFloat(windowLightCodeId, static_cast<float>(windowLightCode));
    }
    globals.SetFloat(ShaderIds::globalScaleId, globalScaleEnabled ? globalScale : 0);
}

// Builds a fresh list on each call from the switched props alone. The last value of each entry
// tells an owner's lamp (true) from a world cell's (false).
std::vector<BakeLamp> EnvironmentController::BakeLamps() const {
    std::vector<BakeLamp> lamps;
    for (const auto& [owner, set] : props.OwnedSets()) {
        for (const PooledProps::PooledProp& prop : set.switchedProps) {
            lamps.push_back({prop.object, prop.kind, true});
        }
    }
    for (const auto& [cell, set] : props.CellSets()) {
        for (const PooledProps::PooledProp& prop : set.switchedProps) {
            lamps.push_back({prop.object, prop.kind, false});
        }
    }
    return lamps;
}

// Looks the instance up on every call, so a caller may keep this function beyond the life of one
// environment.
Vector3 EnvironmentController::CurrentWind() {
    const Ref<EnvironmentController> environment = Instance();
    return environment ? environment->GetWind().GetWindVector() : Vector3::Zero();
}

} // namespace sitework
