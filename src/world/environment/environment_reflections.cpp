// The live reflection cube round the machine in play, the fixed cube of the showroom, the choice of colour lookup,
// and the size of the world cells' area textures.
#include "data/config/game_flags.h"
#include "data/config/game_settings.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/pixel_texture.h"
#include "engine_api/rendering/render_texture.h"
#include "engine_api/rendering/shader.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/machine.h"
#include "machines/core/machine_services.h"
#include "world/environment/environment_controller.h"
#include "world/highlight/highlight_view.h"
#include "world/shading/shader_ids.h"
#include "world/shading/shader_keyword.h"

namespace sitework {

namespace {
constexpr int kFaces = 6;
/// A face every ten seconds of play,
constexpr float kFaceInterval = 10;
/// or at once when the machine has gone further than about 24.5 m from where the cube was last rendered.
constexpr float kMoveSquared = 600;
/// The cube is rendered from above the machine, so that it sees the site round it and not its own cab.
constexpr float kRenderHeight = 3;
constexpr float kReflectionFarClip = 400;
/// The machine itself would fill the faces from so close above it: the faces begin past its ends.
constexpr float kReflectionNearClip = 5;
} // namespace

int EnvironmentController::GetAreaTextureSize() {
    return GameSettings::GetHighQualityEnvironment() ? 512 : 128;
}

std::optional<Vector3> EnvironmentController::ReflectionFocus() const {
    const Ref<IMachineFleet> fleet = MachineServices::Get().fleet;
    if (const Ref<Machine> machine = fleet ? fleet->GetCurrentMachine() : Ref<Machine>()) {
        return machine->GetLastPosition();
    }
    return std::nullopt;
}

void EnvironmentController::CreateReflectionProbe() {
    if (!reflectionCubemap) {
        reflectionCubemap =
            std::make_shared<RenderTexture>(reflectionCubeSize, reflectionCubeSize, TextureDimension::Cube);
        reflectionCubemap->SetName("Reflection Cube");
    }
    if (!reflectionCamera) {
        GameObject& holder = GameObject::Create("Reflection Camera", &GetTransform());
        Camera& camera = holder.AddComponent<Camera>();
        camera.SetNearClipPlane(kReflectionNearClip);
        camera.SetFarClipPlane(kReflectionFarClip);
        camera.SetRendersShadows(false);
        // It draws only when asked for a face, never to the screen.
        camera.SetEnabled(false);
        reflectionCamera = &camera;
    }
}

void EnvironmentController::RenderReflectionFace(int face) {
    if (reflectionsSuppressed || !GameFlags::IsInGame() || !IsRealtimeReflectionOn() || !reflectionCamera ||
        !reflectionCubemap) {
        return;
    }
    const std::optional<Vector3> machine = ReflectionFocus();
    if (!machine) {
        return;
    }
    reflectionMachinePosition = *machine;
    reflectionRenderPosition = *machine + Vector3{0, kRenderHeight, 0};
    reflectionCamera->GetTransform().SetPosition(reflectionRenderPosition);
    reflectionCamera->RenderToCubemap(reflectionCubemap, 1 << face);
    ++reflectionFacesRendered;
    reflectionCubeShown = true;
}

void EnvironmentController::StartReflectionRefresh() {
    StartCoroutine(ReflectionRefreshRoutine());
}

Routine EnvironmentController::ReflectionRefreshRoutine() {
    reflectionRefreshRunning = true;
    for (int face = 0; face < kFaces; ++face) {
        RenderReflectionFace(face);
        co_await NextFrame();
    }
    reflectionRefreshRunning = false;
}

void EnvironmentController::UpdateReflections(float dt) {
    const Ref<HighlightView> highlight = HighlightView::Instance();
    if (!GameFlags::IsInGame() || reflectionRefreshRunning || (highlight && highlight->IsHighlightActive())) {
        return;
    }
    const bool enabled = IsRealtimeReflectionOn();
    if (enabled != reflectionsWereEnabled) {
        if (enabled) {
            StartReflectionRefresh();
        }
        reflectionsWereEnabled = enabled;
    }
    if (!enabled || reflectionRefreshRunning) {
        return;
    }
    reflectionTimer += dt;
    const std::optional<Vector3> machine = ReflectionFocus();
    const bool moved = machine && (*machine - reflectionMachinePosition).SqrMagnitude() > kMoveSquared;
    if (reflectionTimer > kFaceInterval || moved) {
        reflectionFace = (reflectionFace + 1) % kFaces;
        RenderReflectionFace(reflectionFace);
        reflectionTimer = 0;
    }
}

std::shared_ptr<Texture> EnvironmentController::GetReflectionCubemap(int index) {
    if (index == 0) {
        return reflectionCubemap;
    }
    if (index != 1) {
        return nullptr;
    }
    if (!fixedCubemap && !fixedCubemapPath.empty()) {
        // The file holds the six faces side by side, in the cube's order, each upright as a picture; a face's first
        // row is its top.
        if (const auto strip = Resources::Load<Texture2D>(fixedCubemapPath);
            strip && strip->Width() == strip->Height() * kFaces) {
            const int side = strip->Height();
            auto cube = std::make_shared<Cubemap>(side);
            const std::vector<Color32>& pixels = strip->GetPixels32();
            std::vector<Color32> face(static_cast<std::size_t>(side * side));
            for (int slice = 0; slice < kFaces; ++slice) {
                for (int y = 0; y < side; ++y) {
                    for (int x = 0; x < side; ++x) {
                        face[static_cast<std::size_t>(y * side + x)] =
                            pixels[static_cast<std::size_t>((side - 1 - y) * side * kFaces + slice * side + x)];
                    }
                }
                cube->SetPixels32(face, slice);
            }
            cube->Apply();
            fixedCubemap = std::move(cube);
        } else {
            Log::Warning("the fixed reflection cube {} is missing or not six square faces side by side",
                         fixedCubemapPath);
        }
    }
    return fixedCubemap;
}

void EnvironmentController::SetColorLookupVariant(bool alternative) {
    const Ref<EnvironmentController> environment = Instance();
    if (!environment) {
        return;
    }
    if (environment->colorLookupTexture) {
        environment->colorLookupTexture.reset();
    }
    const std::string& path = alternative ? environment->colorLookupPathAlt : environment->colorLookupPath;
    const auto strip = path.empty() ? nullptr : Resources::Load<Texture2D>(path);
    environment->colorLookupTexture = CreateColorLookupTexture(strip.get());
    environment->colorLookupVariant = alternative && environment->colorLookupTexture;
    Shader::Globals().SetTexture(ShaderIds::colorLookup3DId, environment->colorLookupTexture);
    environment->ApplyColorGrade(environment->daylight);
}

void EnvironmentController::RebuildColorLookup() {
    const Ref<EnvironmentController> environment = Instance();
    if (!environment) {
        return;
    }
    // Every device that the engine draws on holds volume textures.
    environment->colorLookupTexture = CreateColorLookupTexture(environment->colorLookupStrip.get());
    Shader::Globals().SetTexture(ShaderIds::colorLookup3DId, environment->colorLookupTexture);
}

} // namespace sitework
