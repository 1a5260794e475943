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

/// The looks of `WorldEffects`, by its argument; the last is all of them at once.
enum WorldLook : int { kNoLook, kGrade, kRain, kBlown, kLitter, kChimneySmoke, kAllLooks };
/// The cells round the main street whose baked chimneys may smoke, on either side of the camera's.
constexpr int kSmokeCellReach = 3;

/// What a frame of the town costs with the world's looks switched on one at a time, then all together: none, the
/// colour grade and screen fade, a storm's rain before the camera, dust and leaves blown about the machine, the five
/// sheets of litter tumbling down the street (each dropped again every three seconds, so that none comes to rest),
/// the smoke of the chimneys of the cells round the camera, and all of them. Each iteration is one frame of a camera
/// over the main street at dusk, in processor time of the main thread (the device's own work is not counted). The
/// bare frame here holds little more than the town; what the looks add to it, all of them together, is to stay
/// within a fifth of the main road's frame (0.7 ms in an optimised build with nothing drawn): 0.14 ms over the bare
/// frame's 0.025 ms.
void WorldEffects(benchmark::State& state) {
    const auto effects = static_cast<int>(state.range(0));
    const auto on = [effects](WorldLook look) { return effects == look || effects == kAllLooks; };
    engine::Engine engine;
    GameObject& camera = bench::OpenTown(engine, std::nullopt);
    camera.GetTransform().SetLocalPosition({20, 38, 40});
    camera.GetTransform().SetLocalEulerAngles({12, 200, 0});
    Instantiate(Resources::LoadPrefab("world/pools"));
    EnvironmentController& environment =
        *Instantiate(Resources::LoadPrefab("world/environment"))->GetComponent<EnvironmentController>();
    for (int i = 0; i < 3; ++i) {
        engine.RunFrame();
    }
    GameFlags::SetInGame(true);
    const bool smoke = on(kChimneySmoke);
    GameSettings::SetAmbientProps(true);
    environment.SetReady(true);
    environment.SetTimeOfDay(0.78f);
    const bool grade = on(kGrade);
    const bool rain = on(kRain);
    const bool blown = on(kBlown);
    const bool litter = on(kLitter);
    // The cells' chimneys alone: their street lamps stay in the pool.
    std::size_t smokes = 0;
    const bool detailProps = GameSettings::GetDetailProps();
    GameSettings::SetDetailProps(false);
    for (int x = -kSmokeCellReach; smoke && x <= kSmokeCellReach; ++x) {
        for (int y = -kSmokeCellReach; y <= kSmokeCellReach; ++y) {
            environment.Props().SpawnCell({x, y}, environment.IsNight());
            const auto found = environment.Props().CellSets().find({x, y});
            smokes += found == environment.Props().CellSets().end() ? 0 : found->second.effectProps.size();
        }
    }
    GameSettings::SetDetailProps(detailProps);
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
    state.counters["chimneys"] = static_cast<double>(smokes);
    state.SetLabel("target: under 0.165 ms");
    for (int x = -kSmokeCellReach; x <= kSmokeCellReach; ++x) {
        for (int y = -kSmokeCellReach; y <= kSmokeCellReach; ++y) {
            environment.Props().DespawnCell({x, y});
        }
    }
    DriftingObjectSpawner::SetRoadPointSource({});
    GameFlags::Set(0);
}
BENCHMARK(WorldEffects)->DenseRange(kNoLook, kAllLooks)->Iterations(300)->Unit(benchmark::kMicrosecond);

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
    // Forty sounds in hearing may add half again to the frame of the town without them.
    state.SetLabel(count == 0 ? "target: under 0.1 ms" : "target: under 0.1 ms, at most 1.5 times PlacedSounds/0");
}
BENCHMARK(PlacedSounds)->Arg(0)->Arg(40)->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sitework
