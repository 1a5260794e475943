#pragma once
// A yard of props for the renderer's benchmarks: many renderers of a few meshes and paints under one camera and sun.

#include "engine/core/engine.h"
#include "engine/rendering/frame_capture.h"
#include "engine/rendering/gpu/gpu_device.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/light.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/rendering/primitives.h"
#include "engine_api/rendering/render_texture.h"
#include "engine_api/resources/resources.h"
#include "engine_api/time/thread_clock.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace sitework::bench {

constexpr int kRenderers = 2000;
constexpr int kRows = 50;
constexpr float kSpacing = 4;

/// A yard of 2,000 props of four shapes in three paints, of which the camera sees about half, under a shadowing sun.
/// Plain ones are all boxes, for when the device's own vertex work would hide the cost of sending the draws.
inline void BuildYard(bool plain) {
    const std::shared_ptr<Mesh> meshes[] = {Resources::Load<Mesh>("models/props/traffic_cone"),
                                            PrimitiveMesh(PrimitiveType::Cube), PrimitiveMesh(PrimitiveType::Cylinder),
                                            Resources::Load<Mesh>("models/parts/truck_wheel")};
    const std::shared_ptr<Mesh>& box = meshes[1];
    std::shared_ptr<Material> paints[3];
    for (int i = 0; i < 3; ++i) {
        paints[i] = std::make_shared<Material>(*Material::Default());
        paints[i]->SetColor(Color(0.5f + 0.2f * static_cast<float>(i), 0.6f, 0.7f));
    }
    for (int i = 0; i < kRenderers; ++i) {
        GameObject& prop = GameObject::Create("Prop");
        prop.GetTransform().SetPosition(
            {(static_cast<float>(i % kRows) - kRows / 2) * kSpacing, 0, static_cast<float>(i / kRows) * kSpacing - 60});
        prop.AddComponent<MeshFilter>().SetSharedMesh(plain ? box : meshes[i % 4]);
        prop.AddComponent<MeshRenderer>().SetSharedMaterial(paints[(i / 4) % 3]);
    }
    GameObject& sun = GameObject::Create("Sun");
    sun.GetTransform().SetEulerAngles({45, -30, 0});
    sun.AddComponent<Light>();
    GameObject& eye = GameObject::Create("Camera");
    eye.GetTransform().SetPosition({0, 12, -70});
    eye.GetTransform().SetEulerAngles({15, 0, 0});
    eye.AddComponent<Camera>();
}

/// Times the main camera's whole picture of the yard, `plain` as the benchmark's argument, into a picture of that
/// size: the main thread's processor time, and the draw calls of the last frame. With `drawingApart` the device's
/// draw calls are timed on their own too, as a picture's mean: `device_ms` inside them and `game_ms` the rest.
inline void TimeYardPictures(benchmark::State& state, int width, int height, const char* label,
                             bool drawingApart = false) {
    engine::Engine engine;
    BuildYard(state.range(0) != 0);
    engine.RunFrame();
    const Ref<Camera> camera = Camera::Main();
    camera->SetTargetTexture(std::make_shared<RenderTexture>(width, height));
    camera->Render();
    engine::GpuDevice::timeDraws = drawingApart;
    engine::GpuDevice::drawSeconds = 0;
    double total = 0;
    for (auto _ : state) {
        const double start = ThreadProcessorSeconds();
        camera->Render();
        const double spent = ThreadProcessorSeconds() - start;
        state.SetIterationTime(spent);
        total += spent;
    }
    engine::GpuDevice::timeDraws = false;
    if (drawingApart && state.iterations() > 0) {
        const double pictures = static_cast<double>(state.iterations());
        state.counters["game_ms"] = (total - engine::GpuDevice::drawSeconds) * 1e3 / pictures;
        state.counters["device_ms"] = engine::GpuDevice::drawSeconds * 1e3 / pictures;
    }
    state.counters["draw_calls"] = engine::LastFrameStats().drawCalls;
    state.SetLabel(label);
}

} // namespace sitework::bench
