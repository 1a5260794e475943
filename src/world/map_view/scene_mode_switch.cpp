// Switches the game scene between the world as it is played and the paused map of the town seen from above: the game
// stops, the camera rises to its map view, the sun gives way to the map's light, fog, halos, the world's details and
// the scene objects named here are put away, and an overlay drawn for the map is laid over the town.
#include "world/map_view/scene_mode_switch.h"

#include "camera_input/camera/game_camera_controller.h"
#include "data/config/game_flags.h"
#include "engine_api/math/vector4.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/object.h"
#include "engine_api/rendering/light.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/rendering/shader.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/log.h"
#include "ui/canvas/interface_root.h"
#include "ui/sound/ui_sound_player.h"
#include "world/environment/environment_controller.h"
#include "world/halos/light_halo_renderer.h"
#include "world/map_view/map_site_plots.h"
#include "world/meshes/mesh_object_registry.h"
#include "world/shading/shader_ids.h"
#include "world/streaming/grid_streaming_manager.h"
#include "world/streaming/world_detail_streamer.h"
#include "world/weather/weather_effects.h"

namespace sitework {

void SceneModeSwitch::DescribeFields(FieldTable<SceneModeSwitch>& fields) {
    fields.Inherit<ManagerBase>();
    fields.Add("mapPrefabPath", &SceneModeSwitch::mapPrefabPath);
    fields.Add("objectNames", &SceneModeSwitch::objectNames);
    fields.Add("mapLight", &SceneModeSwitch::mapLight);
    fields.Add("mapMaterial", &SceneModeSwitch::mapMaterial);
}
SITEWORK_COMPONENT(SceneModeSwitch);

Routine SceneModeSwitch::OnInitialize() {
    Init();
    co_return;
}

bool SceneModeSwitch::IsMapMode() {
    const Ref<SceneModeSwitch> self = Instance();
    return self && self->mode == Mode::Map;
}

void SceneModeSwitch::Init() {
    if (initialised) {
        return;
    }
    for (const std::string& name : objectNames) {
        if (const Ref<GameObject> found = GameObject::Find(name)) {
            hiddenObjects.push_back(found);
        } else {
            Log::Error(*this, "the map hides an object that the scene lacks: {}", name);
        }
    }
    initialised = true;
    if (mapLight) {
        mapLight->SetEnabled(false);
    }
    SetMode(Mode::Normal, false);
}

void SceneModeSwitch::SetMode(Mode value, bool playSound) {
    if (!GameFlags::IsInGame()) {
        return;
    }
    mode = value;
    const bool map = mode == Mode::Map;
    InterfaceRoot::SetGamePaused(map);
    if (const Ref<GameCameraController> camera = GameCameraController::Instance()) {
        camera->SetMapView(map);
    }
    for (const Ref<GameObject>& object : hiddenObjects) {
        if (object) {
            object->SetActive(!map);
        }
    }
    if (const Ref<EnvironmentController> environment = EnvironmentController::Instance()) {
        // The map shows the town in its own daylight, whatever the hour; its light takes the sun's colour of it.
        if (map) {
            environment->ApplyMapLook();
        }
        if (const Ref<Light> sun = environment->GetSunLight()) {
            sun->SetEnabled(!map);
            if (mapLight) {
                mapLight->SetEnabled(map);
                mapLight->SetColor(sun->GetColor());
            }
        }
        // The wind's litter and the rain stay in the world; the map shows none.
        if (const Ref<WeatherEffects> weather = environment->GetWeatherEffects()) {
            weather->GetGameObject().SetActive(!map);
        }
        environment->SetFogEnabled(!map);
    }
    if (const Ref<LightHaloRenderer> halos = LightHaloRenderer::Instance()) {
        halos->SetVisible(!map);
    }
    Shader::Globals().SetVector(ShaderIds::machinePointId, Vector4::FromXYZ(ShaderIds::kFarAwayPoint));
    // The machines stand paused behind the map, so the lamps of the one in the player's hands cannot take their pool
    // off the ground themselves; back in the world, their first frame lays it down again.
    if (map) {
        Shader::Globals().SetVector(ShaderIds::HeadlightPosition(), Vector4::FromXYZ(ShaderIds::kFarAwayPoint));
    }
    // The world's detail goes on: here it draws the town's houses, roads and ground, which the map shows. Only
    // the meshes that machines leave behind them (tyre trails) are put away.
    if (const Ref<WorldDetailStreamer> details = WorldDetailStreamer::Instance();
        details && details->GetMeshRegistry()) {
        MeshObjectRegistry::SetRenderersEnabled(!map);
    }
    // The map shows the whole town, also the cells that the streaming window around the camera leaves out.
    if (const Ref<GridStreamingManager> grid = GridStreamingManager::Instance()) {
        grid->SetWholeTownShown(map);
    }
    SwapMaterials(map);
    if (map) {
        if (!mapPrefabInstance && !mapPrefabPath.empty()) {
            if (const Ref<GameObject> prefab = Resources::LoadPrefab(mapPrefabPath)) {
                mapPrefabInstance = Instantiate(prefab);
                BuildSitePlots();
            }
        }
    } else {
        if (mapPrefabInstance) {
            Destroy(mapPrefabInstance);
            mapPrefabInstance = {};
        }
        DestroySitePlots();
    }
    if (playSound) {
        PlayUISound(map ? UISoundId::ViewEntered : UISoundId::ViewLeft);
    }
}

void SceneModeSwitch::BuildSitePlots() {
    DestroySitePlots();
    const auto load = [](const std::string& path) -> std::shared_ptr<const Mesh> {
        if (!Resources::FindFile(path + ".model.yaml")) {
            return nullptr;
        }
        return Resources::Load<Mesh>(path);
    };
    for (std::shared_ptr<Mesh>& mesh : MapSitePlots::Build(MapSitePlots::Plots(), load)) {
        // At the scene's root and unmoved: the plots' vertices are in the world already.
        GameObject& plots = GameObject::Create("Map Site Plots");
        plots.AddComponent<MeshFilter>().SetSharedMesh(std::move(mesh));
        MeshRenderer& renderer = plots.AddComponent<MeshRenderer>();
        if (mapMaterial) {
            renderer.SetSharedMaterial(mapMaterial);
        }
        combinedObjects.emplace_back(&plots);
    }
}

void SceneModeSwitch::SwapMaterials(bool map) {
    if (!materialSwap) {
        materialSwap.emplace();
        for (const Ref<GameObject>& stage : MapSitePlots::StageObjects()) {
            if (!stage) {
                continue;
            }
            for (const Ref<Renderer>& renderer : stage->GetComponentsInChildren<Renderer>(false)) {
                if (renderer && renderer->IsEnabled()) {
                    materialSwap->push_back({renderer, renderer->Materials()});
                }
            }
        }
    }
    for (const SwappedRenderer& swapped : *materialSwap) {
        if (!swapped.renderer) {
            continue;
        }
        if (map && mapMaterial) {
            swapped.renderer->SetSharedMaterials(
                std::vector<std::shared_ptr<Material>>(swapped.materials.size(), mapMaterial));
        } else if (!map) {
            swapped.renderer->SetSharedMaterials(swapped.materials);
        }
    }
    if (!map) {
        materialSwap.reset(); // the next map gathers the stage scenery afresh
    }
}

void SceneModeSwitch::DestroySitePlots() {
    for (const Ref<GameObject>& object : combinedObjects) {
        if (object) {
            Destroy(object);
        }
    }
    combinedObjects.clear();
}

} // namespace sitework
