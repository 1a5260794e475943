// The weather's particles about the player: two area effects whose strength comes from zones of the map (each weighs in
// while the machine in the player's hands stands in it) and which drift with the wind, and the rain in front of the
// camera.
#include "world/weather/weather_effects.h"

#include "camera_input/camera/game_camera_controller.h"
#include "data/config/game_flags.h"
#include "data/config/game_settings.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/particles/particle_system.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/machine.h"
#include "world/weather/area_influence.h"
#include "world/weather/wind_system.h"

#include <numeric>

namespace sitework {

namespace {
constexpr float kOffThreshold = 0.01f;
/// Rain drops a second for a rain value of 1.
constexpr float kRainRate = 1000;
/// The rain falls from this far in front of the camera and this far above it.
constexpr float kRainAhead = 10;
constexpr float kRainAbove = 10;
/// A machine of this control kind stays where it is; the others are met where they will be in a few seconds.
constexpr int kStandingKind = 2;
constexpr float kLeadSeconds = 5;

void SwitchOff(const Ref<ParticleSystem>& system) {
    if (system) {
        WeatherEffects::SetParticleRate(*system, 0, kOffThreshold);
    }
}
} // namespace

void WeatherEffects::DescribeFields(FieldTable<WeatherEffects>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("anchor", &WeatherEffects::anchor);
    fields.Require("effectA", &WeatherEffects::effectA);
    fields.Require("effectB", &WeatherEffects::effectB);
    fields.Require("effectC", &WeatherEffects::effectC);
    fields.Add("rateAMin", &WeatherEffects::rateAMin);
    fields.Add("rateAMax", &WeatherEffects::rateAMax);
    fields.Add("windFactorA", &WeatherEffects::windFactorA);
    fields.Add("rateBMin", &WeatherEffects::rateBMin);
    fields.Add("rateBMax", &WeatherEffects::rateBMax);
    fields.Add("windFactorB", &WeatherEffects::windFactorB);
    fields.Add("rocketPrefab", &WeatherEffects::rocketPrefab);
    fields.Add("bigRocketPrefab", &WeatherEffects::bigRocketPrefab);
}
SITEWORK_COMPONENT(WeatherEffects);

void WeatherEffects::Init(std::span<const Ref<AreaInfluence>> zones) {
    // Starts from empty groups, so that a second Init does not count a zone twice.
    zoneGroups = {};
    for (const Ref<AreaInfluence>& zone : zones) {
        if (!zone) {
            continue;
        }
        // Fills the outline that GetWeight tests, and comes before the kind check, so zones left
        // out of the groups are prepared too.
        zone->Prepare();
        // The kind becomes an index into an array of two. A zone left at its default kind of 3
        // ends here.
        if (zone->areaKind != 0 && zone->areaKind != 1) {
            Log::Error(*zone, "a weather zone feeds area effect 0 or 1, not {}; it is left out", zone->areaKind);
            continue;
        }
        ZoneGroup& group = zoneGroups[static_cast<std::size_t>(zone->areaKind)];
        group.zones.push_back(zone);
        group.weights.push_back(0);
    }
    for (const Ref<ParticleSystem>& system : {effectA, effectB, effectC}) {
        if (system) {
            system->emission.rateOverDistance = 0;
        }
        SwitchOff(system);
    }
}

void WeatherEffects::Step(const WindSystem& wind, float rain) {
    // Out of game the effects stay as they were; they are not switched off.
    if (!GameFlags::IsInGame()) {
        return;
    }
    if (!GameSettings::GetAmbientProps()) {
        SwitchOff(effectA);
        SwitchOff(effectB);
        SwitchOff(effectC);
        return;
    }
    for (ZoneGroup& group : zoneGroups) {
        if (group.zones.empty()) {
            continue;
        }
        // One zone of each group is asked per frame, which spreads the outline tests out. The
        // cursor moves first, so three zones are asked in the order 1, 2, 0, and a weight can be a
        // few frames old.
        group.cursor = (group.cursor + 1) % static_cast<std::int32_t>(group.zones.size());
        const auto at = static_cast<std::size_t>(group.cursor);
        // A zone that is gone must write 0, or its last weight would keep feeding the effect.
        group.weights[at] = group.zones[at] ? group.zones[at]->GetWeight() : 0.0f;
    }
    // Weights add up where zones overlap: with the default rates of 0 to 5, one zone at 0.5 gives
    // 2.5 and two give 5.
    float a = Mathf::Lerp(rateAMin, rateAMax, SumWeights(zoneGroups[0].weights));
    float b = Mathf::Lerp(rateBMin, rateBMax, SumWeights(zoneGroups[1].weights));

    if (const Ref<Machine> machine = IMachineFleet::GetCurrentMachine(); machine && anchor) {
        Vector3 position = machine->GetLastPosition();
        if (machine->GetControlKind() != kStandingKind) {
            if (const Ref<Rigidbody> body = machine->GetBody()) {
                // A machine moving at 4 metres per second puts the anchor 20 metres ahead of it;
                // the zones still weigh the machine's own position.
                position = position + body->Velocity() * kLeadSeconds;
            }
        }
        anchor->SetPosition(position);
    }

    // Still air leaves half the rate, so 2.5 becomes 1.25; a wind value above 1 adds nothing
    // further.
    const float gusts = Mathf::Clamp(wind.value, 0.5f, 1);
    const Vector3& blow = wind.GetWindVector();
    a *= gusts;
    if (a > kOffThreshold) {
        effectA->velocityOverLifetime.value.x = blow.x * windFactorA;
        effectA->velocityOverLifetime.value.z = blow.z * windFactorA;
    }
    SetParticleRate(*effectA, a, kOffThreshold);
    b *= gusts;
    if (b > kOffThreshold) {
        // The wind acts here as a force, so the particles gather speed over their life, while
        // effectA gets it as a velocity.
        effectB->forceOverLifetime.value.x = blow.x * windFactorB;
        effectB->forceOverLifetime.value.z = blow.z * windFactorB;
    }
    SetParticleRate(*effectB, b, kOffThreshold);

    const float c = rain * kRainRate;
    if (c > 1) {
        const Ref<GameCameraController> cameras = GameCameraController::Instance();
        if (const Ref<Camera> camera = cameras ? GameCameraController::GetCamera() : Ref<Camera>()) {
            const Quaternion turn = camera->GetTransform().Rotation();
            const Vector3 ahead = GameCameraController::GetCameraPosition() + turn * Vector3{0, 0, kRainAhead};
            // The lift is along the world's height, not the camera's own up: for a camera at
            // height 30 looking straight down, the point ahead is at 20 and the rain starts at 30.
            effectC->GetTransform().SetPosition({ahead.x, ahead.y + kRainAbove, ahead.z});
            effectC->GetTransform().SetRotation(turn);
        }
    }
    SetParticleRate(*effectC, c, 1);
}

void WeatherEffects::SetParticleRate(ParticleSystem& system, float rate, float threshold) {
    GameObject& object = system.GetGameObject();
    if (rate > threshold) {
        // Waking the object and starting the system are separate steps: an object woken now gets
        // Play in a later call if it is not playing by then.
        if (!object.IsActiveInHierarchy()) {
            object.SetActive(true);
        } else if (!system.IsPlaying()) {
            system.Play(true);
        }
        system.emission.rateOverTime = rate;
        return;
    }
    // Stopping and switching off take two calls, so a caller must go on calling with a low rate,
    // as Step does, to get the object switched off.
    if (system.IsPlaying()) {
        system.Stop(true);
    } else {
        object.SetActive(false);
    }
}

float WeatherEffects::SumWeights(std::span<const float> weights) {
    // The float start value keeps the sum in float; an int 0 would cut each partial sum to a whole
    // number, so a weight of 0.5 would count as 0.
    return std::accumulate(weights.begin(), weights.end(), 0.0f);
}

} // namespace sitework
