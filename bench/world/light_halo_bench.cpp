#include "engine/core/engine.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/resources.h"
#include "world/halos/light_halo.h"
#include "world/halos/light_halo_renderer.h"

#include <benchmark/benchmark.h>

namespace sitework {
namespace {

/// One frame of the halo renderer for a town at night: the given number of street-lamp halos of two elements each,
/// spread over a street ahead of the camera, placed, faded and written into the mesh.
void PlacingHalos(benchmark::State& state) {
    engine::Engine engine;
    GameObject& camera = GameObject::Create("Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
    Instantiate(Resources::LoadPrefab("world/halos/light_halos"));
    const Ref<GameObject> lamp = Resources::LoadPrefab("world/halos/street_lamp_halo");
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        const Ref<GameObject> copy = Instantiate(lamp);
        copy->GetTransform().SetPosition({static_cast<float>(i % 2) * 12 - 6, 6, 5.0f + static_cast<float>(i) * 2});
    }
    for (int i = 0; i < 4; ++i) {
        engine.RunFrame();
    }
    const Ref<LightHaloRenderer> renderer = LightHaloRenderer::Instance();
    for (auto _ : state) {
        renderer->Render();
    }
    state.counters["halos"] = static_cast<double>(renderer->halos.size());
    state.SetLabel("target: under 100 us");
}
BENCHMARK(PlacingHalos)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sitework
