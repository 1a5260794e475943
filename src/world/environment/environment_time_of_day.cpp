// The look of the day: the keyframes blended by daylight onto the sun, the sky, the fog and the ambient light, the
// weather's overcast tints over them, and the moves of the clock.
#include "data/config/game_flags.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/light.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/render_settings.h"
#include "engine_api/system/application.h"
#include "world/environment/environment_controller.h"
#include "world/halos/light_halo.h"

namespace sitework {

namespace {
/// The daylight values that name the four time presets.
constexpr float kMorning = 0.19f;
constexpr float kNoon = 0.5f;
constexpr float kEvening = 0.77f;
constexpr float kMidnight = 0.0f;

/// Luma weights of the desaturation.
constexpr Color kLumaWeights{0.3f, 0.59f, 0.11f, 1};

/// Metres of clear air that full fog leaves of the keyframe's.
constexpr float kFoggedClearAir = 0.2f;
} // namespace

void EnvironmentController::Desaturate(Color& color, float amount) {
    const float luma = kLumaWeights.r * color.r + kLumaWeights.g * color.g + kLumaWeights.b * color.b;
    color.r = Mathf::Lerp(color.r, luma, amount);
    color.g = Mathf::Lerp(color.g, luma, amount);
    color.b = Mathf::Lerp(color.b, luma, amount);
}

void EnvironmentController::ApplyTimeOfDay(float x) {
    const auto count = timeOfDayKeyframes.size();
    if (count < 2) {
        return;
    }
    const TimeOfDayKeyframe* from = nullptr;
    const TimeOfDayKeyframe* to = nullptr;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (timeOfDayKeyframes[i].key <= x && x <= timeOfDayKeyframes[i + 1].key) {
            from = &timeOfDayKeyframes[i];
            to = &timeOfDayKeyframes[i + 1];
            break;
        }
    }
    Vector3 sunEuler = Vector3::Zero();
    if (from) {
        const float t = from->key == to->key ? 0.0f : Mathf::InverseLerp(from->key, to->key, x);
        TimeOfDayKeyframe look = TimeOfDayKeyframe::Blend(*from, *to, t);
        const float f = GetFog();

        Color light = look.lightColor;
        Desaturate(light, f);
        light = Color::Lerp(light, overcastNightColor, f * f);
        const Color ambient =
            Color::Lerp(look.ambientColor, Color::Lerp(overcastNightColor, overcastDayColor, sunHeight), f);
        const Color fogged =
            Color::Lerp(look.fogColor, Color::Lerp(Color::Black(), overcastFogTint, 0.3f + 0.7f * sunHeight), f);
        const Color horizonTint = Color::Lerp(Color::Black(), overcastHorizonTint, 0.6f + 0.4f * sunHeight);
        look.horizonColorA = Color::Lerp(look.horizonColorA, horizonTint, f * f);
        look.horizonColorB = Color::Lerp(look.horizonColorB, horizonTint, f * f);

        fogDensityOffset = look.fogDensityOffset;
        fogDistance = look.fogDistance + 200 * f;
        fogDensity = Mathf::Lerp(clearFogDensity, fullFogDensity, f * f);
        fogDensityFar = fogDensity + fogDensityOffset;
        ambientColor = Color32(ambient);
        fogColor = Color32(fogged);

        if (!celebration.IsSunOverridden()) {
            sunLight->SetColor(light);
            sunLight->GetTransform().SetRotation(Quaternion::Euler(look.lightEuler));
        }
        PaintSky(look);

        sunHeight = Mathf::InverseLerp(-3, 7, look.sunEuler.x);
        lightStrength = std::min(1.2f - f * f, Mathf::Lerp(0.3f, 1, sunHeight));
        sunEuler = look.sunEuler;
        ApplyToRenderer(look, light, fogged);
    }
    if (Application::IsPlaying() && sunHalo) {
        const float f = GetFog();
        sunHalo->SetIntensity(Mathf::Lerp(0, sunHaloIntensity, std::min(lightStrength, 1 - 1.3f * f * f)));
    }
    if (Application::IsPlaying() && sunDisc) {
        if (const Ref<Camera> camera = Camera::Main()) {
            sunDisc->SetPosition(camera->GetTransform().Position() +
                                 Quaternion::Euler(sunEuler) * (Vector3::Forward() * -sunDiscDistance));
        }
    }
}

void EnvironmentController::PaintSky(const TimeOfDayKeyframe& look) {
    const Vector3 sunDirection = Quaternion::Euler(look.sunEuler) * Vector3::Forward();
    skyMaterial->SetColor(skyPropertyIds[0], look.skyColorA);
    skyMaterial->SetColor(skyPropertyIds[1], look.skyColorB);
    skyMaterial->SetColor(skyPropertyIds[2], look.skyColorC);
    skyMaterial->SetVector(skyPropertyIds[3], {sunDirection.x, sunDirection.y, sunDirection.z, 0});
    skyMaterial->SetFloat(skyPropertyIds[4], look.skyFloatA);
    skyMaterial->SetFloat(skyPropertyIds[5], look.skyFloatB);
    skyMaterial->SetColor(skyPropertyIds[6], look.horizonColorA);
    skyMaterial->SetColor(skyPropertyIds[7], look.horizonColorB);
}

/// The engine draws its sky, fog and ambient light from the render settings; they follow the blended look.
void EnvironmentController::ApplyToRenderer(const TimeOfDayKeyframe& look, const Color& light, const Color& fog) {
    RenderSettings& settings = RenderSettings::Current();
    const float f = GetFog();
    const Color overcast = Color::Lerp(overcastNightColor, overcastDayColor, sunHeight);
    settings.ambientSky = ambientColor.ToColor();
    settings.ambientGround = Color::Lerp(look.skyColorB, overcast * 0.8f, f);
    settings.skyZenith = Color::Lerp(look.skyColorA, overcast, f);
    settings.fogColor = fog;
    settings.fog = fogEnabled;
    settings.fogStart = look.fogDistance * Mathf::Lerp(1, kFoggedClearAir, f);
    settings.fogDensity = fogDensityFar;
    settings.cloudCover = GetClouds();
    if (!celebration.IsSunOverridden()) {
        sunLight->SetIntensity(lightStrengthScale * lightStrength);
        sunLight->SetColor(light);
    }
}

void EnvironmentController::SetTimeOfDayPreset(int preset, bool instant) {
    switch (preset) {
    case 0: MoveTimeOfDay(instant, kMorning); break;
    case 1: MoveTimeOfDay(instant, kNoon); break;
    case 3: MoveTimeOfDay(instant, kEvening); break;
    case 4: MoveTimeOfDay(instant, kMidnight); break;
    default: break;
    }
    nightWithoutLights = false;
}

void EnvironmentController::MoveTimeOfDay(bool instant, float target) {
    target = Mathf::Clamp01(target);
    nightWithoutLights = false;
    if (instant) {
        timeOfDay = target;
        return;
    }
    // Each move runs to its own target; an earlier one is not stopped.
    StartClockRun(MoveTimeRoutine(target));
}

void EnvironmentController::StartCoroutineTask() {
    // Before the game's load has made the environment ready its lights are not set up.
    if (!ready) {
        return;
    }
    daylight = daylightCurve.Evaluate(timeOfDay);
    ApplyTimeOfDay(daylight);
    ApplyDayPhase();
}

Routine EnvironmentController::MoveTimeRoutine(float target) {
    daySpeed = fastDaySpeed;
    timeMoving = true;
    // Through midnight, where the clock wraps to 0, when the target lies behind.
    while (timeOfDay > target) {
        nightWithoutLights = false;
        co_await NextFrame();
    }
    // A target that the wrap jumps over (1, or anything within one fast step of it) is reached at the wrap itself;
    // waiting on would keep the clock fast for ever.
    float last = timeOfDay;
    while (timeOfDay < target) {
        nightWithoutLights = false;
        co_await NextFrame();
        if (timeOfDay < last) {
            break;
        }
        last = timeOfDay;
    }
    daySpeed = normalDaySpeed;
    timeMoving = false;
}

} // namespace sitework
