#include "audio/ambience/ambient_sound_emitter.h"
#include "audio/core/audio_manager.h"
#include "data/config/game_flags.h"
#include "data/config/game_settings.h"
#include "data/world/ambient_emitter_settings.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/particles/particle_system.h"
#include "engine_api/rendering/render_settings.h"
#include "engine_api/time/thread_clock.h"
#include "town_run.h"
#include "world/ambient/debris_piece.h"
#include "world/environment/drifting_object_spawner.h"
#include "world/environment/environment_controller.h"
#include "world/weather/weather_effects.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace sitework {
namespace {

/// Frames between two drops of the litter: three seconds.
constexpr std::size_t kLitterDropFrames = 90;

/// What a frame of the town costs with the world's looks switched on one at a time, then all together: 0 none,
/// 1 the colour grade and screen fade, 2 a storm's rain before the camera, 3 dust and leaves blown about the
/// machine, 4 the five sheets of litter tumbling down the street (each dropped again every three seconds, so that
/// none comes to rest), 5 all of them. Each iteration is one frame of a camera over the main street at dusk, in
/// processor time of the main thread (the device's own work is not counted).
void WorldEffects(benchmark::State& state) {
    const auto effects = static_cast<int>(state.range(0));
    engine::Engine engine;
    GameObject& camera = bench::OpenTown(engine, std::nullopt);
    camera.GetTransform().SetLocalPosition({20, 38, 40});
    camera.GetTransform().SetLocalEulerAngles({12, 200, 0});
    EnvironmentController& environment =
        *Instantiate(Resources::LoadPrefab("world/environment"))->GetComponent<EnvironmentController>();
    for (int i = 0; i < 3; ++i) {
        engine.RunFrame();
    }
    GameFlags::SetInGame(true);
    GameSettings::SetAmbientProps(true);
    environment.SetReady(true);
    environment.SetTimeOfDay(0.78f);
    const bool grade = effects == 1 || effects == 5;
    const bool rain = effects == 2 || effects == 5;
    const bool blown = effects == 3 || effects == 5;
    const bool litter = effects == 4 || effects == 5;
    if (rain) {
        environment.SetWeather(4, 0.4f, 0); // the storm, at its height
    }
    // With no machine in the zones the area effects blow at their least: here that is their most.
    const Ref<WeatherEffects>& weather = environment.GetWeatherEffects();
    weather->rateAMin = blown ? weather->rateAMax : 0;
    weather->rateBMin = blown ? weather->rateBMax : 0;
    // The litter drops on the street in front of the camera, a few metres apart.
    DriftingObjectSpawner* debris = environment.GetDebris();
    int dropped = 0;
    DriftingObjectSpawner::SetRoadPointSource(
        {[&dropped](float, float) { return Vector3(20.0f + static_cast<float>(dropped++ % 5) * 3, 33, 25); }});
    const auto dropLitter = [&] {
        while (litter && debris && debris->HasPooled()) {
            debris->Relocate(debris->TakeFromPool());
        }
        if (litter && debris) {
            for (const Ref<DebrisPiece>& piece : debris->GetActive()) {
                debris->Relocate(piece);
            }
        }
    };
    dropLitter();
    for (int i = 0; i < 90; ++i) {
        if (!grade) {
            RenderSettings::Current().postEffects = nullptr;
        }
        engine.RunFrame();
    }
    std::vector<double> frames;
    for (auto _ : state) {
        if (!grade) {
            RenderSettings::Current().postEffects = nullptr;
        }
        const double start = ThreadProcessorMilliseconds();
        if (frames.size() % kLitterDropFrames == 0) {
            dropLitter();
        }
        engine.RunFrame();
        frames.push_back(ThreadProcessorMilliseconds() - start);
    }
    bench::CountFramePercentiles(state, frames);
    state.counters["particles"] = static_cast<double>(
        weather->effectA->ParticleCount() + weather->effectB->ParticleCount() + weather->effectC->ParticleCount());
    state.counters["litter"] = debris ? static_cast<double>(debris->GetActive().size()) : 0;
    DriftingObjectSpawner::SetRoadPointSource({});
    GameFlags::Set(0);
}
BENCHMARK(WorldEffects)->DenseRange(0, 5)->Iterations(300)->Unit(benchmark::kMicrosecond);

/// The placed sounds of the streamed cells: a frame of the town at noon with none, and with 40 emitters round the
/// camera (more than the loaded cells hold), loops and one-shots, all in hearing.
void PlacedSounds(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    engine::Engine engine;
    GameObject& camera = bench::OpenTown(engine, std::nullopt);
    camera.GetTransform().SetLocalPosition({20, 38, 40});
    const Ref<AudioManager> audio =
        Instantiate(Resources::LoadPrefab("audio/audio_manager"))->GetComponent<AudioManager>();
    for (int i = 0; i < 3; ++i) {
        engine.RunFrame();
    }
    audio->StartCoroutine(audio->PrepareAll());
    std::vector<Ref<AmbientSoundEmitter>> emitters;
    for (int i = 0; i < count; ++i) {
        AmbientEmitterSettings settings;
        settings.clipPath = i % 2 == 0 ? "audio/ambience/crickets" : "audio/ambience/birds";
        settings.emitterMode = i % 2 == 0 ? AmbientEmitterSettings::kLoop : AmbientEmitterSettings::kOneShots;
        settings.position = {20.0f + static_cast<float>(i % 8) * 5, 34, 40.0f + static_cast<float>(i / 8) * 5};
        settings.minInterval = 0;
        settings.maxInterval = 4;
        emitters.push_back(audio->GetPooledEmitter(settings));
        emitters.back()->UpdateRange(camera.GetTransform().Position());
    }
    for (int i = 0; i < 90; ++i) {
        engine.RunFrame();
    }
    std::vector<double> frames;
    for (auto _ : state) {
        const double start = ThreadProcessorMilliseconds();
        engine.RunFrame();
        frames.push_back(ThreadProcessorMilliseconds() - start);
    }
    bench::CountFramePercentiles(state, frames);
}
BENCHMARK(PlacedSounds)->Arg(0)->Arg(40)->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sitework
