#include "engine/core/engine.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/rendering/primitives.h"
#include "engine_api/time/thread_clock.h"
#include "engine_api/time/time.h"
#include "ground/render/ground_renderer.h"
#include "ground/tiles/ground_collider.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "machines/tools/digging_tool.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace sitework {
namespace {

constexpr float kGround = 10.0f;

/// A bucket-sized tool with its edge up, scooping while it sweeps through the ground.
DiggingTool& MakeTool() {
    GameObject& object = GameObject::Create("Bucket");
    GameObject& grid = GameObject::Create("Grid", &object.GetTransform());
    grid.AddComponent<MeshFilter>().SetMesh(PrimitiveMesh(PrimitiveType::Cube));
    Ref<MeshRenderer> renderer = &grid.AddComponent<MeshRenderer>();
    GameObject& fill = GameObject::Create("Fill", &object.GetTransform());
    fill.SetLayer(23);
    BoxCollider& fillBox = fill.AddComponent<BoxCollider>();
    fillBox.SetCenter({0, 0.3f, 0});
    fillBox.SetSize({1, 0.6f, 1});
    fillBox.SetTrigger(true);
    GameObject& tip = GameObject::Create("Tip", &object.GetTransform());
    tip.GetTransform().SetLocalPosition({0, 1, 0});
    DiggingTool& tool = object.AddComponent<DiggingTool>();
    tool.edgeBase = &object.GetTransform();
    tool.edgeTip = &tip.GetTransform();
    tool.contactPoints = {{0, -0.2f, 0}};
    tool.gridRenderer = renderer;
    tool.fillZones = {&fillBox};
    tool.digDepth = 0.05f;
    tool.capacity = 1.0f;
    tool.armJolt = false;
    tool.secondArmJolt = false;
    tool.contactColliders = false;
    tool.OnInitialize();
    return tool;
}

/// One frame of digging with the ground's rendering and physics: the tool's pass over the cells under it, the layer
/// updates that encode and upload the changed cells, and the collider refit of the physics step. The tool sweeps
/// across the middle of four tiles and is emptied every frame, so that every frame cuts.
void DiggingFrame(benchmark::State& state) {
    engine::Engine engine;
    GameObject& managers = GameObject::Create("Ground");
    GroundTileManager& manager = managers.AddComponent<GroundTileManager>();
    manager.priority = 1;
    GroundRenderer& renderer = managers.AddComponent<GroundRenderer>();
    renderer.priority = 2;
    renderer.groundTypes = {GroundTypeLook{}};
    renderer.groundTypes[0].id = 1;
    for (int i = 0; i < 3; ++i) {
        engine.RunFrame(1.0f / 30);
    }
    GroundTileTable& table = GroundTileManager::Table();
    const auto tiles = static_cast<int>(state.range(0));
    for (int x = 0; x < tiles; ++x) {
        for (int z = 0; z < tiles; ++z) {
            table.CreateTile(x, z, 0, true, 1, false, kGround);
        }
    }
    // The new tiles' first updates and refits are over before the digging starts.
    for (int i = 0; i < tiles * tiles + 2; ++i) {
        table.Update(1.0f / 30, false);
        GroundCollider::RefitNext();
    }
    DiggingTool& tool = MakeTool();
    const float middle = 25.0f;
    std::vector<double> samples;
    int frame = 0;
    for (auto _ : state) {
        const float phase = static_cast<float>(frame++) * 0.02f;
        const Vector3 at{middle + 8.0f * std::sin(phase), kGround - 0.2f - 0.001f * static_cast<float>(frame % 500),
                         middle + 8.0f * std::cos(phase * 0.7f)};
        tool.GetTransform().SetPosition(at);
        tool.SetFillLevel(0);
        // The main thread's processor time: what the frame costs, without the waits of a shared machine.
        const double start = ThreadProcessorSeconds();
        tool.WorkGround();
        table.Update(1.0f / 30, false);
        GroundCollider::RefitNext();
        const double seconds = ThreadProcessorSeconds() - start;
        samples.push_back(seconds * 1e3);
        state.SetIterationTime(seconds);
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["p50_ms"] = samples[samples.size() / 2];
        state.counters["p99_ms"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    }
    state.SetLabel("target: p50_ms under 3, p99_ms under 8");
}
BENCHMARK(DiggingFrame)->Arg(2)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace
} // namespace sitework
