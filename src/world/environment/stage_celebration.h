/// The fireworks of a new site stage: twelve rockets over the stage, every fifth a big one, launched one after
/// another with their sounds, each burst heard and flashing the sun toward the camera.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/math/color.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"

#include <array>
#include <vector>

namespace sitework {

class Behaviour;
class GameObject;
class Light;
class ParticleSystem;
class WeatherEffects;

class StageCelebration {
public:
    /// The routines run on the host; the rockets come from the weather's effects, the flash is the sun's.
    void Bind(Behaviour& host, Ref<Light> sun, Ref<WeatherEffects> effects);
    /// The rockets for the seconds given; nothing while a celebration runs.
    void Start(Vector3 position, float duration);
    /// Ends a celebration at once, its rockets with it.
    void Stop();
    bool IsRunning() const { return routine.IsRunning(); }
    /// For one frame the sun shines from the direction given: the flash of a rocket's burst.
    void FlashSun(Vector3 direction);
    /// While the flash lasts, the time of day leaves the sun alone.
    bool IsSunOverridden() const { return sunOverride; }
    /// A rocket's launch (first) or its burst, heard at the position.
    static void PlaySound(bool first, Vector3 position);

private:
    Routine FireworksRoutine(Vector3 position, float duration);
    /// A copy of a rocket, held still at a random spot and tilt round the position; a small one bursts in a colour
    /// between one of the two pairs. None when the weather's effects have no rocket.
    Ref<GameObject> PlaceRocket(int index, Vector3 position);
    /// Until the afterglow has passed: a rocket is heard as its particles appear and heard bursting as they go, which
    /// flashes the sun; every rocket is stopped when the time is up.
    Routine WatchBursts(std::vector<Ref<ParticleSystem>> rockets, Vector3 position, float end);
    Routine SunFlashRoutine(Vector3 direction);

    Behaviour* host = nullptr;
    Ref<Light> sunLight;
    Ref<WeatherEffects> weatherEffects;
    Coroutine routine;
    bool sunOverride = false;
    std::vector<Ref<GameObject>> fireworks;
    Color overrideLightColor{1, 0.95f, 0.85f, 1};
    std::array<Color, 2> fireworkColorsA{Color{1, 0.3f, 0.2f, 1}, Color{1, 0.8f, 0.2f, 1}};
    std::array<Color, 2> fireworkColorsB{Color{0.3f, 0.6f, 1, 1}, Color{0.6f, 1, 0.5f, 1}};
};

} // namespace sitework
