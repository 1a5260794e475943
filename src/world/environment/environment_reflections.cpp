// The live reflection cube round the machine in play and the fixed cube of the showroom.
#include "world/environment/environment_reflections.h"

#include "data/config/game_flags.h"
#include "data/config/game_settings.h"
#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/material_property_block.h"
#include "engine_api/rendering/pixel_texture.h"
#include "engine_api/rendering/render_texture.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/log.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/machine.h"
#include "world/highlight/highlight_view.h"
#include "world/shading/shader_ids.h"
#include "world/shading/shader_keyword.h"

#include <cmath>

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
/// How far, in daylight, the look may move from the one that the cube shows whole before it is rendered again: about
/// three minutes at the clock's own pace by day, so the faces that it renders a time keep up with that pace.
constexpr float kLookLag = 0.15f;
} // namespace

void EnvironmentReflections::DescribeFields(FieldTable<EnvironmentReflections>& fields) {
    fields.Add("reflectionsEnabled", &EnvironmentReflections::reflectionsEnabled);
    fields.Add("reflectionCubeSize", &EnvironmentReflections::reflectionCubeSize);
    fields.Add("fixedCubemapPath", &EnvironmentReflections::fixedCubemapPath);
}

bool EnvironmentReflections::IsRealtimeOn() const {
    return reflectionsEnabled && GameSettings::GetRealtimeReflections();
}

void EnvironmentReflections::OnGameEntered() {
    if (IsRealtimeOn()) {
        wereEnabled = true;
        StartRefresh();
    }
}

std::shared_ptr<Texture> EnvironmentReflections::ShownCubemap(bool showroom) {
    if (showroom) {
        return GetCubemap(1);
    }
    return IsRealtimeOn() && cubeShown ? cubemap : nullptr;
}

std::optional<Vector3> EnvironmentReflections::Focus() const {
    if (const Ref<Machine> machine = IMachineFleet::GetCurrentMachine()) {
        return machine->GetLastPosition();
    }
    return std::nullopt;
}

void EnvironmentReflections::Create(Behaviour& owner) {
    host = &owner;
    if (!cubemap) {
        cubemap = std::make_shared<RenderTexture>(reflectionCubeSize, reflectionCubeSize, TextureDimension::Cube);
        cubemap->SetName("Reflection Cube");
    }
    if (!camera) {
        GameObject& holder = GameObject::Create("Reflection Camera", &owner.GetTransform());
        Camera& added = holder.AddComponent<Camera>();
        added.SetNearClipPlane(kReflectionNearClip);
        added.SetFarClipPlane(kReflectionFarClip);
        added.SetRendersShadows(false);
        // Its faces are drawn into the cube that the paint mirrors, which cannot be read while it is drawn into: what
        // the faces show mirrors the sky's horizon, as all paint does before the cube's first face.
        auto horizon = std::make_shared<MaterialPropertyBlock>();
        horizon->SetFloat(ShaderIds::reflectionShownId, 0);
        added.SetGlobalValues(std::move(horizon));
        // It draws only when asked for a face, never to the screen.
        added.SetEnabled(false);
        camera = &added;
    }
}

void EnvironmentReflections::RenderFace(int face) {
    if (suppressed || !GameFlags::IsInGame() || !IsRealtimeOn() || !camera || !cubemap) {
        return;
    }
    const std::optional<Vector3> machine = Focus();
    if (!machine) {
        return;
    }
    machinePosition = *machine;
    renderPosition = *machine + Vector3{0, kRenderHeight, 0};
    camera->GetTransform().SetPosition(renderPosition);
    camera->RenderToCubemap(cubemap, 1 << face);
    ++facesRendered;
    cubeShown = true;
}

void EnvironmentReflections::StartRefresh() {
    host->StartCoroutine(RefreshRoutine());
}

Routine EnvironmentReflections::RefreshRoutine() {
    refreshRunning = true;
    for (int face = 0; face < kFaces; ++face) {
        RenderFace(face);
        co_await NextFrame();
    }
    refreshRunning = false;
}

bool EnvironmentReflections::IsHeldBack() const {
    const Ref<HighlightView> highlight = HighlightView::Instance();
    return !GameFlags::IsInGame() || (highlight && highlight->IsHighlightActive());
}

void EnvironmentReflections::FollowLook(float daylight) {
    if (IsHeldBack() || !IsRealtimeOn()) {
        return;
    }
    // A refresh under way shows the look of its frames.
    if (refreshRunning) {
        mirroredDaylight = daylight;
        return;
    }
    if (mirroredDaylight >= 0 && std::abs(daylight - mirroredDaylight) <= kLookLag) {
        return;
    }
    mirroredDaylight = daylight;
    StartRefresh();
}

void EnvironmentReflections::Update(float dt) {
    if (IsHeldBack() || refreshRunning) {
        return;
    }
    const bool enabled = IsRealtimeOn();
    if (enabled != wereEnabled) {
        if (enabled) {
            StartRefresh();
        }
        wereEnabled = enabled;
    }
    if (!enabled || refreshRunning) {
        return;
    }
    timer += dt;
    const std::optional<Vector3> machine = Focus();
    const bool moved = machine && (*machine - machinePosition).SqrMagnitude() > kMoveSquared;
    if (timer > kFaceInterval || moved) {
        currentFace = (currentFace + 1) % kFaces;
        RenderFace(currentFace);
        timer = 0;
    }
}

std::shared_ptr<Texture> EnvironmentReflections::GetCubemap(int index) {
    if (index == 0) {
        return cubemap;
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

} // namespace sitework
