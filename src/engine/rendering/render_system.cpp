// Draws the picture of each frame on OpenGL ES 3: the sun's shadow, the cameras in order of depth with sky, fog and
// multisampling, then the overlays.
#include "engine/rendering/render_system.h"

#include "engine/core/engine.h"
#include "engine/core/prefetch.h"
#include "engine/rendering/canvas_drawer.h"
#include "engine/rendering/debug_line_ribbons.h"
#include "engine/rendering/draw_submitter.h"
#include "engine/rendering/file_rows.h"
#include "engine/rendering/frame_targets.h"
#include "engine/rendering/frustum.h"
#include "engine/rendering/gpu/driver_release.h"
#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/gpu_device.h"
#include "engine/rendering/gpu/gpu_mesh.h"
#include "engine/rendering/gpu/gpu_program.h"
#include "engine/rendering/gpu/gpu_render_target.h"
#include "engine/rendering/gpu/gpu_texture.h"
#include "engine/rendering/gpu/mesh_pages.h"
#include "engine/rendering/gpu/stream_buffer.h"
#include "engine/rendering/scene_registry.h"
#include "engine/rendering/shader_source.h"
#include "engine/rendering/shadow_map.h"
#include "engine/rendering/shadow_view.h"
#include "engine/system/host.h"
#include "engine/system/window.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/command_buffer.h"
#include "engine_api/rendering/culling_group.h"
#include "engine_api/rendering/graphics.h"
#include "engine_api/rendering/light.h"
#include "engine_api/rendering/lod_group.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/rendering/particle_renderer.h"
#include "engine_api/rendering/render_settings.h"
#include "engine_api/rendering/render_texture.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/system/log.h"
#include "engine_api/time/thread_clock.h"
#include "engine_api/time/time.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace sitework::engine {

namespace {

/// Adds the processor time of its scope to `total`: the time that the main thread spends in the graphics driver,
/// which on a software device is the device's own work.
class DeviceTime {
public:
    explicit DeviceTime(double& total) : total(total), start(ThreadProcessorSeconds()) {}
    ~DeviceTime() { total += ThreadProcessorSeconds() - start; }
    DeviceTime(const DeviceTime&) = delete;
    DeviceTime& operator=(const DeviceTime&) = delete;

private:
    double& total;
    double start;
};

Vector4 Linear(const Color& color, float scale = 1, float w = 1) {
    return {color.r * color.r * scale, color.g * color.g * scale, color.b * color.b * scale, w};
}

const Light* Sun() {
    const Light* brightest = nullptr;
    float best = -1;
    for (const Light* light : SceneRegistry::Get().lights) {
        const Color& c = light->GetColor();
        const float strength = light->Intensity() * std::max({c.r, c.g, c.b});
        if (strength > best) {
            best = strength;
            brightest = light;
        }
    }
    return brightest;
}

bool Sees(const Camera& camera, int layer) {
    return (camera.CullingMask() & (1 << layer)) != 0;
}

/// The instance vector of a draw, and the values that are left once it is taken out.
const MaterialPropertyBlock* SplitInstance(const Material& material, const MaterialPropertyBlock& block,
                                           Vector4& instance) {
    const PropertyId id = material.GetShader()->Source().instanceVector;
    const PropertyValue* own = block.Find(id);
    // A vector array gives each copy its own; the material's value is for copies beyond its end.
    const auto* ownVector = own ? std::get_if<Vector4>(own) : nullptr;
    const PropertyValue* shared = material.Find(id);
    if (const auto* vector = ownVector ? ownVector : (shared ? std::get_if<Vector4>(shared) : nullptr)) {
        instance = *vector;
    }
    if (block.IsEmpty() || (own && block.Count() == 1)) {
        return nullptr;
    }
    return &block;
}

constexpr int kCubeFaces = 6;
/// How far ahead the walk of the renderers fetches the next ones, and the bytes of a fetch.
constexpr std::size_t kRenderersAhead = 4;
/// The lines that a mesh renderer fills, its mesh filter's link among them.
constexpr std::size_t kRendererLines = 4;
static_assert(sizeof(MeshRenderer) <= kRendererLines * kCacheLine);
/// Texels around a surface's own place in the shadow map that its look-up may read, with room to spare.
constexpr float kShadowReadTexels = 8;
constexpr float kDebugLinePixels = 2;
/// Pixels read from the screen at once for a picture of it: a band of rows, a few hundred kilobytes.
constexpr int kReadBandPixels = 1 << 16;
constexpr int kRgbBytes = 3;

} // namespace

struct RenderSystem::CameraPass {
    FrameUniforms frame;
    Frustum frustum;
    Frustum shadowFrustum;
    Vector3 position;
    Vector3 forward;
    float viewHeightFactor = 1; ///< The height of the view one metre away, or the whole height if orthographic.
    bool orthographic = false;
    bool mirrored = false; ///< For a face of a cube map.
    bool shadows = false;
    int shadowResolution = 0;
    Matrix4x4 shadowView;
    /// How far a caster's shadow can fall, along the light, and how much further its filtered edge can reach across.
    Vector3 shadowSweep;
    float shadowMargin = 0;
    DrawList sky;
    DrawList scene;
    DrawList shadowCasters;
    DrawList events[3];
};

namespace {
constexpr CameraEvent kEvents[] = {CameraEvent::BeforeForwardOpaque, CameraEvent::AfterForwardOpaque,
                                   CameraEvent::BeforeForwardAlpha};
}

RenderSystem::RenderSystem() : pass(std::make_unique<CameraPass>()), debugLines(std::make_unique<DebugLineRibbons>()) {
    if (!Host::Settings().headless) {
        Window::Open();
        GpuDevice::Require();
    }
    skyQuad = std::make_unique<Mesh>();
    const Vector3 corners[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    const Vector2 uvs[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    skyQuad->SetVertices(corners);
    skyQuad->SetUvs(0, uvs);
    skyQuad->SetTriangles(std::vector{0, 2, 1, 1, 2, 3});
}

RenderSystem::~RenderSystem() {
    // The context outlives the systems, so these can still give back what they hold on it.
    canvasDrawer.reset();
    shadowMap.reset();
    targets.reset();
    submitter.reset();
    frameFence.reset();
    GpuDevice::Forget();
}

void RenderSystem::PrepareDevice() {
    GpuDevice::Require();
    if (!submitter) {
        submitter = std::make_unique<DrawSubmitter>();
        targets = std::make_unique<FrameTargets>();
        shadowMap = std::make_unique<ShadowMap>();
        canvasDrawer = std::make_unique<CanvasDrawer>();
        frameFence = std::make_unique<FrameFence>();
    }
}

const std::shared_ptr<Material>& RenderSystem::OwnMaterial(std::shared_ptr<Material>& slot, std::string_view shader) {
    if (!slot) {
        slot = std::make_shared<Material>(Shader::Find(shader));
    }
    return slot;
}

bool RenderSystem::DrawsOnDevice() const {
    return Window::IsOpen();
}

void RenderSystem::BeginFrame() {
    debugLines->ForgetExpired(Time::Now());
    frameDrawn = false;
    // Between pictures the map goes back with the targets, in one release of the driver's memory; the fit has nothing
    // left to do then.
    ReleaseBetweenPictures();
    FitShadowMap();
}

int RenderSystem::ShadowResolution() {
    const QualitySettings& quality = QualitySettings::Current();
    return std::clamp(quality.shadowResolution, 256, 4096);
}

int RenderSystem::ShadowMapSize() const {
    return shadowMap ? shadowMap->Size() : 0;
}

void RenderSystem::FitShadowMap() {
    // A map of another size than the player's was drawn for a one-off (an area bake asks for a finer one), or the
    // shadows were switched off: its memory goes back, and the next frame with shadows makes the player's own.
    const int size = ShadowMapSize();
    if (size == 0 || (QualitySettings::Current().shadows != ShadowQuality::Off && size == ShadowResolution())) {
        return;
    }
    GpuDevice::Require();
    shadowMap->Release();
}

void RenderSystem::ReleaseBetweenPictures() {
    if (DrawsOnDevice() || !targets || !targets->HoldsMemory()) {
        return;
    }
    GpuDevice::Require();
    targets->Free();
    ReleaseShadowsAndDriver();
}

void RenderSystem::ReleaseSceneForOverlays() {
    targets->FreeScene();
    ReleaseShadowsAndDriver();
}

void RenderSystem::ReleaseShadowsAndDriver() {
    if (ShadowMapSize() != 0) {
        shadowMap->Release(); // which makes the driver let go of the freed targets too
    } else {
        DriverRelease::Run();
    }
}

void RenderSystem::Render() {
    stats = {};
    GpuDevice::stateChanges = 0;
    GpuDevice::uploads = 0;
    for (CullingGroup* group : SceneRegistry::Get().cullingGroups) {
        group->Evaluate();
    }
    queues.ForgetIfShown();
    const bool onDevice = DrawsOnDevice();
    if (onDevice || Engine::Current().Settings().countUndrawnFrames) {
        DrawFrame(onDevice);
    } else {
        // Nothing is drawn and nothing counted: the cameras' lists are not built, nor the particles' quads. A picture
        // asked for later draws the whole frame itself, and lays the particles out for it.
        debugLines->MarkShown();
    }
    if (!onDevice && submitter && GpuDevice::Current() != 0 && (drewBetweenFrames || MeshPages::AnyWaiting())) {
        // Without a window no frame ends on the device, yet a camera that drew into its texture used the device, and
        // the meshes that go give their places back all the same: they are taken again once the device has finished
        // a frame, and a run without one would hold them for good, a world's worth with each game begun.
        frameFence->Renew();
        submitter->EndFrame(*frameFence);
        drewBetweenFrames = false;
    }
    queues.MarkShown();
    stats.stateChanges = GpuDevice::stateChanges;
    stats.uploads = GpuDevice::uploads;
    stats.deviceInUse = GpuDevice::Current() != 0;
    lastStats = stats;
}

void RenderSystem::RefreshParticles() {
    const Ref<Camera> main = Camera::Main();
    if (!main) {
        return;
    }
    for (const auto& particles : SceneRegistry::Get().particleRenderers) {
        particles->Refresh(*main);
    }
}

void RenderSystem::EndFrame() {
    if (DrawsOnDevice() && targets) {
        const DeviceTime time(lastStats.glSeconds);
        targets->PresentTo(Window::DrawableSize());
        Window::Swap();
        // What the window held is gone with the swap: a picture of this frame draws it again.
        frameDrawn = frameDrawn && !targets->ScreenIsWindow();
    }
}

void RenderSystem::DrawFrame(bool onDevice, Camera* alsoDisabled) {
    if (onDevice) {
        BeginDeviceFrame();
    }

    RefreshParticles();
    DrawCamerasByDepth(onDevice, alsoDisabled);

    if (onDevice) {
        EndDeviceFrame();
    } else {
        CountOverlays();
    }
}

void RenderSystem::BeginDeviceFrame() {
    const DeviceTime time(stats.glSeconds);
    PrepareDevice();
    const QualitySettings& quality = QualitySettings::Current();
    const Resolution screen = Screen::CurrentResolution();
    const float scale = std::clamp(quality.renderScale, 0.1f, 2.0f);
    const Resolution scene{std::max(1, static_cast<int>(std::lround(screen.width * scale))),
                           std::max(1, static_cast<int>(std::lround(screen.height * scale)))};
    const int samples = quality.antiAliasing >= 2 ? std::min(quality.antiAliasing, GpuDevice::MaxSamples()) : 0;
    targets->Prepare(screen, scene, samples, DrawsOnDevice() ? Window::DrawableSize() : Resolution{0, 0});
    if (!waitingCubes.empty()) {
        if (!DrawsOnDevice()) {
            // Without a window no frame lays the particles out: the faces see them as the last frame left them.
            RefreshParticles();
        }
        DrawWaitingCubes();
        // The faces are drawn before the frame's own cameras are sent. The processor's rasteriser would
        // otherwise still hold a face's batch, a few megabytes for a face that looks over the town, while it
        // takes in the whole of the frame's. A face is drawn now and then, one a frame, and the wait is short.
        glFinish();
    }
    // The scene starts black, cleared by the first camera that draws into it.
    sceneUncleared = true;
    waitingDepthClears.clear();
}

void RenderSystem::DrawCamerasByDepth(bool onDevice, Camera* alsoDisabled) {
    // By depth, and otherwise in order of enabling. An insertion sort, which needs no memory, suits a few cameras.
    cameraOrder = SceneRegistry::Get().cameras;
    if (alsoDisabled && std::find(cameraOrder.begin(), cameraOrder.end(), alsoDisabled) == cameraOrder.end()) {
        cameraOrder.push_back(alsoDisabled);
    }
    for (std::size_t i = 1; i < cameraOrder.size(); ++i) {
        for (std::size_t j = i; j > 0 && cameraOrder[j]->Depth() < cameraOrder[j - 1]->Depth(); --j) {
            std::swap(cameraOrder[j], cameraOrder[j - 1]);
        }
    }
    for (Camera* camera : cameraOrder) {
        DrawCamera(*camera, onDevice);
    }
    debugLines->MarkShown();
}

void RenderSystem::EndDeviceFrame() {
    const DeviceTime time(stats.glSeconds);
    if (sceneUncleared) {
        targets->BindScene();
        ClearScene();
    }
    if (Material* effects = ShownPostEffects()) {
        DrawPostEffects(*effects);
    } else if (targets->ResolvesIntoScreen()) {
        targets->ResolveScene();
    } else {
        targets->ResolveSceneThrough(GpuRenderTarget::Of(PostSource()).Framebuffer());
    }
    if (!DrawsOnDevice()) {
        ReleaseSceneForOverlays();
    }
    DrawOverlays();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    frameFence->Renew();
    submitter->EndFrame(*frameFence);
    canvasDrawer->EndFrame(*frameFence);
    drewBetweenFrames = false;
    GpuShader::ReleaseCompilerAfterLinking();
    frameDrawn = true;
#ifndef NDEBUG
    // A wrong call draws nothing and says nothing; in a developer's build the frame says so, once.
    if (const GLenum error = glGetError(); error != GL_NO_ERROR && !deviceErrorReported) {
        deviceErrorReported = true;
        Log::Error("The graphics driver refused a call in this frame (error 0x{:X})", error);
    }
#endif
}

void RenderSystem::RenderNow(Camera& camera) {
    PrepareDevice();
    if (!camera.TargetTexture()) {
        // The screen's cameras draw together, so one alone draws the whole frame again, itself included.
        DrawFrame(true, &camera);
        return;
    }
    DrawCamera(camera, true);
    drewBetweenFrames = true;
}

void RenderSystem::RenderToCubemap(Camera& camera, const std::shared_ptr<RenderTexture>& cube, int faceMask) {
    if (!cube || cube->Dimension() != TextureDimension::Cube) {
        return;
    }
    // The faces are drawn with the next frame, before its cameras: there the device is ready for drawing, and a
    // headless run has one only for the frames that it pictures.
    const auto waiting = std::find_if(waitingCubes.begin(), waitingCubes.end(),
                                      [&](const WaitingCube& entry) { return entry.cube.lock() == cube; });
    if (waiting != waitingCubes.end()) {
        waiting->camera = &camera;
        waiting->faceMask |= faceMask;
    } else {
        waitingCubes.push_back({&camera, cube, faceMask});
    }
}

void RenderSystem::DrawWaitingCubes() {
    auto waiting = std::move(waitingCubes);
    waitingCubes.clear();
    for (const WaitingCube& entry : waiting) {
        const auto cube = entry.cube.lock();
        if (!cube || !entry.camera) {
            continue;
        }
        Camera& camera = *entry.camera;
        const auto target = camera.TargetTexture();
        camera.SetTargetTexture(cube);
        for (int face = 0; face < kCubeFaces; ++face) {
            if (entry.faceMask & (1 << face)) {
                DrawCamera(camera, true, face);
            }
        }
        camera.SetTargetTexture(target);
    }
}

void RenderSystem::DrawCamera(Camera& camera, bool onDevice, int cubeFace) {
    current = camera;
    PrepareCamera(camera, *pass, cubeFace);
    if (onDevice) {
        // The driver's time is read only around a pass that calls it: the clock of the thread is itself a call into
        // the system, a few each frame.
        const bool draws = Draws(camera, *pass);
        std::optional<DeviceTime> time;
        if (SendsToDevice(camera, *pass, draws)) {
            time.emplace(stats.glSeconds);
        }
        SubmitCamera(camera, *pass, cubeFace, draws);
    }
    current = nullptr;
}

void RenderSystem::PrepareCamera(Camera& camera, CameraPass& out, int cubeFace) {
    const Matrix4x4 viewProjection = PlaceView(camera, out, cubeFace);
    const Light* sun = Sun();
    SetFrameValues(out, viewProjection, sun);
    FitShadows(camera, out, sun);

    instances.clear();
    out.sky.Clear();
    out.scene.Clear();
    if (camera.ClearFlags() == CameraClearFlags::Sky) {
        const RenderSettings& settings = RenderSettings::Current();
        const auto& material = settings.sky ? settings.sky : OwnMaterial(skyMaterial, "sky");
        out.sky.Add({.mesh = skyQuad.get(), .material = material.get(), .queue = RenderQueue::kBackground});
    }
    // One walk of the renderers fills the scene's list and the shadow casters' alike; each list keeps the order in
    // which its draws came: renderers, particles, queued draws and debug lines; renderers, queued draws and the
    // command buffers' draws.
    CollectRenderers(camera, out);
    CollectParticles(camera, out);
    CollectQueued(camera, out.scene, false, out.frustum);
    CollectDebugLines(camera, out.scene);
    if (out.shadows) {
        CollectQueued(camera, out.shadowCasters, true, out.shadowFrustum);
    }
    CollectBuffers(camera, out);

    out.sky.Build(instances, DrawOrder::Given);
    out.scene.Build(instances);
    out.shadowCasters.Build(instances, DrawOrder::DepthOnly);
    for (DrawList& list : out.events) {
        list.Build(instances, DrawOrder::Given);
    }
    CountDrawn(camera, out);
}

Matrix4x4 RenderSystem::PlaceView(const Camera& camera, CameraPass& out, int cubeFace) {
    const Transform& transform = camera.GetTransform();
    Matrix4x4 viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    out.position = transform.Position();
    out.forward = transform.Forward();
    out.mirrored = cubeFace >= 0;
    if (out.mirrored) {
        // A cube map's face is looked up with its rows along `down` and its columns along `right`. A left-handed
        // camera can give both only with its picture mirrored, which turns the faces' winding round.
        static constexpr Vector3 kForward[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        static constexpr Vector3 kDown[] = {{0, -1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, -1, 0}};
        out.forward = kForward[cubeFace];
        const Matrix4x4 view =
            Matrix4x4::Scale({1, 1, -1}) *
            Matrix4x4::TRS(out.position, Quaternion::LookRotation(out.forward, kDown[cubeFace]), Vector3::One())
                .Inverse();
        viewProjection = Matrix4x4::Scale({-1, 1, 1}) *
                         Matrix4x4::Perspective(90, 1, camera.NearClipPlane(), camera.FarClipPlane()) * view;
    }
    out.frustum = Frustum::FromViewProjection(viewProjection);
    out.orthographic = camera.IsOrthographic();
    out.viewHeightFactor = camera.IsOrthographic() ? 2.0f * camera.OrthographicSize()
                                                   : 2.0f * std::tan(camera.FieldOfView() * 0.5f * Mathf::kDeg2Rad);
    return viewProjection;
}

void RenderSystem::SetFrameValues(CameraPass& out, const Matrix4x4& viewProjection, const Light* sun) {
    const RenderSettings& settings = RenderSettings::Current();
    FrameUniforms& frame = out.frame;
    frame.viewProjection = viewProjection;
    frame.inverseViewProjection = viewProjection.Inverse();
    frame.cameraPosition = Vector4::FromXYZ(out.position, Time::Now());
    frame.sunDirection = sun ? Vector4::FromXYZ(-sun->GetTransform().Forward(), 0) : Vector4{0, 1, 0, 0};
    frame.sunLight = sun ? Linear(sun->GetColor(), sun->Intensity(), 0) : Vector4::Zero();
    frame.ambientSky = Linear(settings.ambientSky);
    frame.ambientGround = Linear(settings.ambientGround);
    frame.skyZenith = Linear(settings.skyZenith, 1, settings.cloudCover);
    frame.skyHorizon = Linear(settings.fogColor);
    frame.fogShape = {settings.fogStart, settings.fog ? settings.fogDensity : 0.0f, 0, 0};
    frame.shadowShape = Vector4::Zero();
}

void RenderSystem::FitShadows(const Camera& camera, CameraPass& out, const Light* sun) {
    const QualitySettings& quality = QualitySettings::Current();
    out.shadows = sun && sun->CastsShadows() && camera.RendersShadows() && quality.shadows != ShadowQuality::Off &&
                  quality.shadowDistance > 0;
    out.shadowCasters.Clear();
    if (!out.shadows) {
        return;
    }
    FrameUniforms& frame = out.frame;
    out.shadowResolution = ShadowResolution();
    const float distance = std::min(quality.shadowDistance, camera.FarClipPlane());
    const ShadowView shadow =
        ShadowView::Fit(out.position, out.forward, camera.IsOrthographic() ? 90.0f : camera.FieldOfView(),
                        camera.Aspect(), distance, sun->GetTransform().Forward(), out.shadowResolution);
    frame.worldToShadow = shadow.worldToShadow;
    frame.shadowShape = {sun->ShadowStrength(), 1.0f / static_cast<float>(out.shadowResolution),
                         2.0f * shadow.radius / static_cast<float>(out.shadowResolution),
                         sun->ShadowBias() / shadow.depthRange};
    out.shadowFrustum = Frustum::FromViewProjection(shadow.viewProjection);
    out.shadowView = shadow.viewProjection;
    // A surface looks up the map a texel and a half along its normal, with four filtered taps around that: a few
    // texels more, and the bias, is as far across the light as a caster's texels are ever read from.
    const float texel = frame.shadowShape.z;
    out.shadowMargin = kShadowReadTexels * texel + sun->ShadowBias();
    out.shadowSweep = sun->GetTransform().Forward() * shadow.depthRange;
}

void RenderSystem::CountDrawn(const Camera& camera, const CameraPass& out) {
    for (const DrawList* list :
         {&out.sky, &out.scene, &out.shadowCasters, &out.events[0], &out.events[1], &out.events[2]}) {
        stats.drawCalls += static_cast<int>(list->Batches().size());
        stats.triangles += list->Triangles();
    }
    for (const FrameQueues::QueuedCanvas& canvas : queues.WorldCanvases()) {
        if (Sees(camera, canvas.layer)) {
            stats.drawCalls += static_cast<int>(canvas.list->batches.size());
            stats.triangles += static_cast<int>(canvas.list->indices.size() / 3);
        }
    }
}

const std::vector<Renderer*>& RenderSystem::RenderersSeenBy(const Camera& camera) {
    const SceneRegistry& registry = SceneRegistry::Get();
    const int layers = camera.CullingMask();
    auto seen = std::ranges::find(seenRenderers, layers, &SeenRenderers::layers);
    if (seen == seenRenderers.end()) {
        seen = seenRenderers.insert(seenRenderers.end(), {layers, registry.renderersRevision - 1, {}});
    }
    if (seen->revision != registry.renderersRevision) {
        seen->revision = registry.renderersRevision;
        seen->renderers.clear();
        std::ranges::copy_if(registry.renderers, std::back_inserter(seen->renderers),
                             [&](const Renderer* renderer) { return Sees(camera, renderer->GetGameObject().Layer()); });
    }
    return seen->renderers;
}

void RenderSystem::CollectRenderers(const Camera& camera, CameraPass& out) {
    // By layer first: a camera that sees a few layers passes most renderers by before asking for their meshes.
    const std::vector<Renderer*>& renderers = RenderersSeenBy(camera);
    for (std::size_t at = 0; at < renderers.size(); ++at) {
        // Each renderer lies apart from the others in memory, so the walk waits on memory more than it tests: the one a
        // few places on is fetched while this one is looked at.
        if (at + kRenderersAhead < renderers.size()) {
            Prefetch(renderers[at + kRenderersAhead], kRendererLines * kCacheLine);
        }
        Renderer* renderer = renderers[at];
        const Mesh* mesh = renderer->DrawnMesh();
        if (!mesh || mesh->VertexCount() == 0) {
            continue;
        }
        const ShadowCastingMode casting = renderer->GetShadowCastingMode();
        const bool mayShow = casting != ShadowCastingMode::ShadowsOnly;
        const bool mayCast = out.shadows && casting != ShadowCastingMode::Off;
        if (!mayShow && !mayCast) {
            continue;
        }
        const Bounds& bounds = renderer->WorldBounds(*mesh);
        const Matrix4x4& matrix = renderer->OwnTransform().LocalToWorldMatrix();
        const bool shows = mayShow && out.frustum.Intersects(bounds);
        // One that is not seen casts only when its shadow can fall on something that is.
        const bool casts = mayCast && out.shadowFrustum.Intersects(bounds) &&
                           (shows || out.frustum.IntersectsSwept(bounds, out.shadowSweep, out.shadowMargin));
        if (!shows && !casts) {
            continue;
        }
        const float distance = std::sqrt(bounds.SqrDistance(out.position));
        if (const LODGroup* group = renderer->Group().Get()) {
            const float along =
                out.orthographic ? 1.0f : std::max(Vector3::Dot(bounds.center - out.position, out.forward), 0.001f);
            if (!group->Shows(*renderer, out.viewHeightFactor * along)) {
                continue;
            }
        }
        const auto& materials = renderer->SharedMaterials();
        const std::size_t materialCount = std::max<std::size_t>(materials.size(), 1);
        for (std::size_t i = 0; i < materialCount; ++i) {
            const Material* material =
                i < materials.size() && materials[i] ? materials[i].get() : Material::Default().get();
            const int queue = material->GetRenderQueue();
            const bool castsThis = casts && queue <= RenderQueue::kLastOpaque;
            if (!shows && !castsThis) {
                continue;
            }
            DrawItem item{.mesh = mesh, .material = material, .matrix = matrix};
            item.properties = SplitInstance(*material, renderer->PropertyBlock(), item.instance);
            item.subMesh = std::min(static_cast<int>(i), mesh->SubMeshCount() - 1);
            item.queue = queue;
            item.distance = distance;
            item.receiveShadows = renderer->ReceivesShadows();
            if (shows) {
                out.scene.Add(item);
            }
            if (castsThis) {
                out.shadowCasters.Add(item);
            }
        }
    }
}

void RenderSystem::CollectQueued(const Camera& camera, DrawList& list, bool shadowCasters, const Frustum& frustum) {
    const std::vector<Matrix4x4>& queuedMatrices = queues.Matrices();
    for (const FrameQueues::QueuedDraw& queued : queues.Draws()) {
        const RecordedDraw& draw = queued.draw;
        if ((queued.camera && queued.camera.Get() != &camera) || !Sees(camera, queued.layer)) {
            continue;
        }
        if (shadowCasters ? queued.shadows == ShadowCastingMode::Off
                          : queued.shadows == ShadowCastingMode::ShadowsOnly) {
            continue;
        }
        const int queue = draw.material->GetRenderQueue();
        if (shadowCasters && queue > RenderQueue::kLastOpaque) {
            continue;
        }
        Bounds bounds = draw.mesh->GetBounds().Transformed(queuedMatrices[draw.firstMatrix]);
        for (std::size_t m = 1; m < draw.matrixCount; ++m) {
            bounds.Encapsulate(draw.mesh->GetBounds().Transformed(queuedMatrices[draw.firstMatrix + m]));
        }
        if (!frustum.Intersects(bounds) || draw.mesh->VertexCount() == 0) {
            continue;
        }
        DrawItem item{
            .mesh = draw.mesh.get(), .material = draw.material.get(), .matrix = queuedMatrices[draw.firstMatrix]};
        item.properties = SplitInstance(*draw.material, draw.properties, item.instance);
        if (draw.instanced) {
            item.copies = std::span(queuedMatrices).subspan(draw.firstMatrix, draw.matrixCount);
            item.copyInstances = draw.copyInstances;
        }
        item.subMesh = std::clamp(draw.subMesh, 0, draw.mesh->SubMeshCount() - 1);
        item.queue = queue;
        item.distance = std::sqrt(bounds.SqrDistance(pass->position));
        item.receiveShadows = queued.receiveShadows;
        list.Add(item);
    }
}

void RenderSystem::CollectParticles(const Camera& camera, CameraPass& out) {
    static const MaterialPropertyBlock kNoValues;
    for (ParticleRenderer* particles : SceneRegistry::Get().particleRenderers) {
        const Mesh& mesh = particles->GetMesh();
        if (mesh.VertexCount() == 0 || !Sees(camera, particles->GetGameObject().Layer()) ||
            !out.frustum.Intersects(mesh.GetBounds())) {
            continue;
        }
        const Material& material = *particles->GetMaterial();
        DrawItem item{.mesh = &mesh, .material = &material};
        SplitInstance(material, kNoValues, item.instance);
        item.queue = material.GetRenderQueue();
        item.distance = std::sqrt(mesh.GetBounds().SqrDistance(out.position));
        item.receiveShadows = false;
        out.scene.Add(item);
    }
}

void RenderSystem::CollectBuffers(const Camera& camera, CameraPass& out) {
    for (DrawList& list : out.events) {
        list.Clear();
    }
    for (const Camera::AttachedBuffer& attached : camera.CommandBuffers()) {
        const auto slot = std::find(std::begin(kEvents), std::end(kEvents), attached.event) - std::begin(kEvents);
        DrawList& list = out.events[std::min<std::ptrdiff_t>(slot, 2)];
        const RecordedDraws& recorded = attached.buffer->Draws();
        for (const RecordedDraw& draw : recorded.Draws()) {
            const auto matrices = recorded.MatricesOf(draw);
            DrawItem item{.mesh = draw.mesh.get(), .material = draw.material.get(), .matrix = matrices.front()};
            item.properties = SplitInstance(*draw.material, draw.properties, item.instance);
            if (draw.instanced) {
                item.copies = matrices;
                item.copyInstances = draw.copyInstances;
            }
            item.subMesh = std::clamp(draw.subMesh, 0, draw.mesh->SubMeshCount() - 1);
            item.queue = draw.material->GetRenderQueue();
            list.Add(item);
            if (attached.buffer->CastsShadows() && out.shadows) {
                out.shadowCasters.Add(item);
            }
        }
    }
}

void RenderSystem::CollectDebugLines(const Camera& camera, DrawList& list) {
    if (debugLines->Empty()) {
        return;
    }
    // Half a line's width, per metre of distance: it is about two pixels wide at any distance.
    const float pixels = std::max(camera.PixelRect().height, 1.0f);
    const float halfWidth = kDebugLinePixels * 0.5f * pass->viewHeightFactor / pixels;
    Mesh& ribbons = debugLines->Build(camera.GetTransform().Position(), halfWidth, pass->orthographic);
    list.Add({.mesh = &ribbons,
              .material = OwnMaterial(debugMaterial, "unlit_transparent").get(),
              .queue = RenderQueue::kOverlay});
}

void RenderSystem::SubmitCamera(Camera& camera, CameraPass& in, int cubeFace, bool draws) {
    DrawSubmitter& gpu = *submitter;
    SendPassValues(camera, in, draws);

    const auto& target = camera.TargetTexture();
    const PixelArea area = ViewportOf(camera);
    const auto [x, y, width, height] = area;
    if (!BindPassTarget(camera, area, cubeFace, draws)) {
        gpu.SetReplacementShader(nullptr);
        gpu.SetCameraValues(nullptr);
        return;
    }
    // A pass over the scene that clears the depth and writes none sees the cleared depth throughout, which every
    // fragment passes: it draws without the test, and the clear waits for the next camera that draws there.
    const bool testsClearedDepth =
        !target && draws && camera.ClearFlags() == CameraClearFlags::Depth && LeavesDepthAlone(camera, in);
    glViewport(x, y, width, height);
    glFrontFace(in.mirrored ? GL_CCW : GL_CW);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    ClearViewport(camera, area, testsClearedDepth);
    // The clear set the depth writes itself; the program and its values stay.
    gpu.DepthWritesOn();

    gpu.SetDepthTestAllowed(!testsClearedDepth);
    if (draws) {
        DrawPassLists(camera, in);
    }
    gpu.SetDepthTestAllowed(true);
    gpu.SetReplacementShader(nullptr);
    gpu.SetCameraValues(nullptr);
    glDisable(GL_SCISSOR_TEST);
    glFrontFace(GL_CW);
}

void RenderSystem::SendPassValues(Camera& camera, CameraPass& in, bool draws) {
    DrawSubmitter& gpu = *submitter;
    // A pass with nothing to draw only clears: its values and copies are not sent.
    const bool drawsShadows = DrawsShadows(in, draws);
    if (draws || drawsShadows) {
        gpu.BeginCamera();
        const DrawList* const lists[] = {&in.sky,       &in.scene,     &in.shadowCasters,
                                         &in.events[0], &in.events[1], &in.events[2]};
        gpu.UploadInstances(instances, lists);
    }
    if (drawsShadows) {
        DrawShadowMap(in);
    }
    gpu.SetShadowMap(in.shadows ? shadowMap->Texture() : 0, QualitySettings::Current().shadows == ShadowQuality::Soft);
    gpu.SetReplacementShader(camera.ReplacementShader().get());
    gpu.SetDrawTarget(camera.TargetTexture().get());
    gpu.SetCameraValues(camera.GlobalValues().get());
    if (draws) {
        gpu.SetFrame(in.frame);
    }
}

bool RenderSystem::BindPassTarget(const Camera& camera, const PixelArea& area, int cubeFace, bool draws) {
    const auto& target = camera.TargetTexture();
    if (target) {
        GpuRenderTarget::Of(*target).BindForDrawing(std::max(cubeFace, 0));
        return true;
    }
    if (!draws &&
        (camera.ClearFlags() == CameraClearFlags::Depth || camera.ClearFlags() == CameraClearFlags::Nothing)) {
        // Its depth clear matters only to a camera that draws into the scene after it: that one makes it first. The
        // last camera of a frame, as the interface's is, then sends the device nothing.
        if (camera.ClearFlags() == CameraClearFlags::Depth) {
            waitingDepthClears.push_back(area);
        }
        return false;
    }
    // A camera that clears colour and depth over the whole scene leaves nothing of the black to show: its clear
    // stands for the scene's own, which would otherwise go to the device alone, as a pass of its own.
    const auto [x, y, width, height] = area;
    const Resolution scene = targets->Scene();
    const bool clearsAll =
        (camera.ClearFlags() == CameraClearFlags::Sky || camera.ClearFlags() == CameraClearFlags::SolidColor) &&
        x <= 0 && y <= 0 && x + width >= scene.width && y + height >= scene.height;
    if (clearsAll) {
        sceneUncleared = false;
    }
    targets->BindScene();
    ClearScene();
    ClearWaitingDepth();
    return true;
}

void RenderSystem::DrawShadowMap(const CameraPass& in) {
    DrawSubmitter& gpu = *submitter;
    FrameUniforms shadowFrame = in.frame;
    shadowFrame.viewProjection = in.shadowView;
    gpu.SetFrame(shadowFrame);
    shadowMap->BeginDrawing(in.shadowResolution);
    gpu.DepthWritesOn();
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    gpu.SetShadowMap(0, false);
    gpu.Draw(in.shadowCasters, OwnMaterial(shadowCaster, "shadow_caster")->GetShader().get());
    glDisable(GL_POLYGON_OFFSET_FILL);
}

RenderSystem::PixelArea RenderSystem::ViewportOf(const Camera& camera) const {
    Rect pixels = camera.PixelRect();
    if (!camera.TargetTexture()) {
        const float scale = static_cast<float>(targets->Scene().width) / static_cast<float>(Screen::Width());
        pixels = {pixels.x * scale, pixels.y * scale, pixels.width * scale, pixels.height * scale};
    }
    return {static_cast<int>(std::lround(pixels.x)), static_cast<int>(std::lround(pixels.y)),
            static_cast<int>(std::lround(pixels.width)), static_cast<int>(std::lround(pixels.height))};
}

void RenderSystem::ClearViewport(const Camera& camera, const PixelArea& area, bool testsClearedDepth) {
    glDepthMask(GL_TRUE);
    switch (camera.ClearFlags()) {
    case CameraClearFlags::Sky: {
        const Color& fog = RenderSettings::Current().fogColor;
        glClearColor(fog.r, fog.g, fog.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case CameraClearFlags::SolidColor: {
        const Color& background = camera.BackgroundColor();
        glClearColor(background.r, background.g, background.b, background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case CameraClearFlags::Depth:
        if (testsClearedDepth) {
            waitingDepthClears.push_back(area);
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        break;
    case CameraClearFlags::Nothing: break;
    }
}

void RenderSystem::DrawPassLists(Camera& camera, const CameraPass& in) {
    DrawSubmitter& gpu = *submitter;
    gpu.SetReplacementShader(nullptr);
    gpu.Draw(in.sky);
    gpu.SetReplacementShader(camera.ReplacementShader().get());
    gpu.Draw(in.events[0]);
    gpu.Draw(in.scene);
    gpu.Draw(in.events[1]);
    gpu.Draw(in.events[2]);
    gpu.SetReplacementShader(nullptr);
    if (renderObjectCallback) {
        renderObjectCallback(camera);
        gpu.Reset();
    }
    DrawWorldCanvases(camera);
}

bool RenderSystem::LeavesDepthAlone(const Camera& camera, const CameraPass& in) {
    const auto seen = [&](const FrameQueues::QueuedCanvas& canvas) { return Sees(camera, canvas.layer); };
    if (renderObjectCallback || std::any_of(queues.WorldCanvases().begin(), queues.WorldCanvases().end(), seen)) {
        return false;
    }
    const Shader* replacement = camera.ReplacementShader().get();
    const auto writesDepth = [&](const DrawList& list, const Shader* instead) {
        return std::ranges::any_of(list.Batches(), [&](const DrawBatch& batch) {
            return (instead ? instead : batch.item->material->GetShader().get())->Source().state.depthWrite;
        });
    };
    return !writesDepth(in.sky, nullptr) && !writesDepth(in.scene, replacement) &&
           std::none_of(std::begin(in.events), std::end(in.events),
                        [&](const DrawList& list) { return writesDepth(list, replacement); });
}

bool RenderSystem::DrawsShadows(const CameraPass& in, bool draws) {
    return in.shadows && (!in.shadowCasters.IsEmpty() || draws);
}

bool RenderSystem::SendsToDevice(const Camera& camera, const CameraPass& in, bool draws) {
    return draws || DrawsShadows(in, draws) || camera.TargetTexture() ||
           (camera.ClearFlags() != CameraClearFlags::Depth && camera.ClearFlags() != CameraClearFlags::Nothing);
}

bool RenderSystem::Draws(const Camera& camera, const CameraPass& in) {
    const auto filled = [](const DrawList& list) { return !list.IsEmpty(); };
    const auto seen = [&](const FrameQueues::QueuedCanvas& canvas) { return Sees(camera, canvas.layer); };
    return filled(in.sky) || filled(in.scene) || std::any_of(std::begin(in.events), std::end(in.events), filled) ||
           renderObjectCallback || std::any_of(queues.WorldCanvases().begin(), queues.WorldCanvases().end(), seen);
}

void RenderSystem::DrawWorldCanvases(const Camera& camera) {
    // The sequence makes the order total, so a plain sort, which needs no memory, keeps submissions in order.
    std::vector<FrameQueues::QueuedCanvas>& worldCanvases = queues.WorldCanvases();
    std::sort(worldCanvases.begin(), worldCanvases.end(), [](const auto& a, const auto& b) {
        return std::tie(a.order, a.sequence) < std::tie(b.order, b.sequence);
    });
    for (const FrameQueues::QueuedCanvas& canvas : queues.WorldCanvases()) {
        if (Sees(camera, canvas.layer)) {
            canvasDrawer->Draw(canvas.list, canvas.matrix, pass->frame, *submitter);
        }
    }
}

void RenderSystem::ClearScene() {
    if (!sceneUncleared) {
        return;
    }
    sceneUncleared = false;
    waitingDepthClears.clear();
    const Resolution scene = targets->Scene();
    glViewport(0, 0, scene.width, scene.height);
    glDepthMask(GL_TRUE);
    submitter->DepthWritesOn();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void RenderSystem::ClearWaitingDepth() {
    if (waitingDepthClears.empty()) {
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    submitter->DepthWritesOn();
    for (const auto& [x, y, width, height] : waitingDepthClears) {
        glScissor(x, y, width, height);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    waitingDepthClears.clear();
}

void RenderSystem::CountOverlays() {
    for (const FrameQueues::QueuedCanvas& overlay : queues.Overlays()) {
        stats.drawCalls += static_cast<int>(overlay.list->batches.size());
        stats.triangles += static_cast<int>(overlay.list->indices.size() / 3);
    }
}

Material* RenderSystem::ShownPostEffects() const {
    const std::shared_ptr<Material>& effects = RenderSettings::Current().postEffects;
    if (!effects) {
        return nullptr;
    }
    // A pass over the whole screen: left out when it would change nothing, or when the quality leaves out the grade
    // and no fade is showing.
    static const PropertyId strengthId("colorLookupStrength");
    static const PropertyId fadeId("fadeColor");
    const bool grades = QualitySettings::Current().colorGrading && effects->GetFloat(strengthId) > 0;
    return grades || effects->GetColor(fadeId).a > 0 ? effects.get() : nullptr;
}

RenderTexture& RenderSystem::PostSource() {
    const Resolution screen = targets->Screen();
    if (!postSource || postSource->Width() != screen.width || postSource->Height() != screen.height) {
        // Only resolved into: it needs no depth.
        postSource = std::make_shared<RenderTexture>(screen.width, screen.height, TextureDimension::Flat, false);
    }
    return *postSource;
}

void RenderSystem::DrawPostEffects(Material& effects) {
    const Resolution screen = targets->Screen();
    // The pass writes every pixel of the screen, opaque, so the scene goes straight into what the pass reads: the
    // same pixels as a copy of the screen's, without the copy.
    targets->ResolveSceneInto(GpuRenderTarget::Of(PostSource()).Framebuffer());
    glViewport(0, 0, screen.width, screen.height);
    static const PropertyId sceneColorId("sceneColor");
    effects.SetTexture(sceneColorId, postSource);
    // Drawn at once, its values are set afresh; the program and the fixed state are as the cameras left them.
    submitter->DrawImmediately({.mesh = skyQuad.get(), .material = &effects, .queue = RenderQueue::kOverlay});
    ++stats.drawCalls;
}

void RenderSystem::DrawOverlays() {
    CountOverlays();
    std::vector<FrameQueues::QueuedCanvas>& overlays = queues.Overlays();
    std::sort(overlays.begin(), overlays.end(), [](const auto& a, const auto& b) {
        return std::tie(a.order, a.sequence) < std::tie(b.order, b.sequence);
    });
    const Resolution screen = targets->Screen();
    glViewport(0, 0, screen.width, screen.height);
    FrameUniforms frame = pass->frame;
    frame.viewProjection =
        Matrix4x4::Ortho(0, static_cast<float>(screen.width), 0, static_cast<float>(screen.height), -1, 1);
    for (const FrameQueues::QueuedCanvas& overlay : queues.Overlays()) {
        canvasDrawer->Draw(overlay.list, overlay.matrix, frame, *submitter);
    }
}

std::size_t RenderSystem::KeptCanvasLists() const {
    return canvasDrawer ? canvasDrawer->KeptLists() : 0;
}

void RenderSystem::AddDebugLine(const Vector3& from, const Vector3& to, const Color& color, float untilTime) {
    debugLines->Add(from, to, color, untilTime);
}

void RenderSystem::SetPass(const Material& material) {
    passMaterial = &material;
}

void RenderSystem::DrawNow(const Mesh& mesh, const Matrix4x4& matrix, int subMesh) {
    if (!current || !passMaterial || !submitter || mesh.VertexCount() == 0) {
        return;
    }
    static const MaterialPropertyBlock kNoValues;
    DrawItem item{.mesh = &mesh,
                  .material = passMaterial,
                  .matrix = matrix,
                  .subMesh = std::clamp(subMesh, 0, mesh.SubMeshCount() - 1)};
    SplitInstance(*passMaterial, kNoValues, item.instance);
    stats.drawCalls += 1;
    stats.triangles += static_cast<int>(mesh.SubMeshRange(item.subMesh).count / 3);
    submitter->DrawImmediately(item);
}

void RenderSystem::DrawViewportQuadNow(const Rect& area) {
    if (!current || !submitter) {
        return;
    }
    // For this one draw, the view is the viewport itself: (0, 0) at the bottom left, (1, 1) at the top right.
    FrameUniforms viewport = pass->frame;
    viewport.viewProjection = Matrix4x4::Ortho(0, 1, 0, 1, -1, 1);
    submitter->SetFrame(viewport);
    DrawNow(*skyQuad, Matrix4x4::TRS({area.x, area.y, 0}, Quaternion::Identity(), {area.width, area.height, 1}), 0);
    submitter->SetFrame(pass->frame);
}

std::shared_ptr<Texture2D> RenderSystem::CaptureScreen() {
    std::shared_ptr<Texture2D> picture;
    ReadScreen([&](const ScreenBand& band) {
        if (!picture) {
            picture = std::make_shared<Texture2D>(band.screen.width, band.screen.height, TextureFormat::RGB24);
        }
        picture->SetPixels32(0, band.firstRow, band.screen.width, band.rows, band.pixels);
    });
    if (picture) {
        picture->Apply();
    }
    return picture;
}

void RenderSystem::ReadScreen(const std::function<void(const ScreenBand&)>& band) {
    // A minimised window may leave the screen without a pixel: there is no picture, and no frame is drawn for one.
    if (const Resolution screen = Screen::CurrentResolution(); screen.width <= 0 || screen.height <= 0) {
        return;
    }
    // The bands are of the picture that the targets hold, which the bind has drawn at the screen's size.
    BindScreenForReading();
    const Resolution size = targets->Screen();
    const int bandRows = std::clamp(kReadBandPixels / size.width, 1, size.height);
    std::vector<Color32> pixels(static_cast<std::size_t>(size.width) * bandRows);
    for (int firstRow = 0; firstRow < size.height; firstRow += bandRows) {
        const int rows = std::min(bandRows, size.height - firstRow);
        glReadPixels(0, firstRow, size.width, rows, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        band({size, firstRow, rows, std::span(pixels).first(static_cast<std::size_t>(size.width) * rows)});
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!DrawsOnDevice()) {
        // The frame drawn for the picture gives its memory back now, with the picture taken, rather than in the next
        // frame: a replay's picture is taken between frames, and the release is as long as a few frames of play.
        // Another picture of the same frame draws it again.
        ReleaseBetweenPictures();
        frameDrawn = false;
    }
}

void RenderSystem::BindScreenForReading() {
    // A frame drawn before the screen took another size in the same frame (a resolution level applied after it) is
    // of the size it had: drawn again, it is the screen as it is now.
    const Resolution screen = Screen::CurrentResolution();
    if (!frameDrawn || targets->Screen().width != screen.width || targets->Screen().height != screen.height) {
        DrawFrame(true);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targets->ScreenFramebuffer());
}

FrameStats LastFrameStats() {
    RenderSystem* system = RenderSystem::TryGet();
    return system ? system->LastStats() : FrameStats{};
}

std::shared_ptr<Texture2D> CaptureScreen() {
    return RenderSystem::Get().CaptureScreen();
}

void SaveScreenshot(const std::filesystem::path& file) {
    // The file's rows, top first, filled from the screen a band at a time, so that the picture is held once, in the
    // file's own layout. The encoder makes the whole file in memory and hands it on in one piece.
    std::vector<std::uint8_t> rows;
    Resolution size;
    RenderSystem::Get().ReadScreen([&](const RenderSystem::ScreenBand& band) {
        if (rows.empty()) {
            size = band.screen;
            rows.resize(static_cast<std::size_t>(size.width) * size.height * kRgbBytes);
        }
        for (int row = 0; row < band.rows; ++row) {
            PutFileRow(band.pixels.subspan(static_cast<std::size_t>(row) * size.width, size.width), band.firstRow + row,
                       size.height, kRgbBytes, rows);
        }
    });
    if (rows.empty()) {
        throw std::runtime_error(fmt::format(
            "the screen has no pixels (is the window minimised?), so no screenshot goes to {}", file.string()));
    }
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path());
    }
    struct Output {
        std::FILE* stream;
        bool written = true;
    } output{std::fopen(file.c_str(), "wb")};
    if (output.stream) {
        const auto write = [](void* context, void* data, int bytes) {
            auto& to = *static_cast<Output*>(context);
            const auto count = static_cast<std::size_t>(bytes);
            to.written = to.written && std::fwrite(data, 1, count, to.stream) == count;
        };
        const bool encoded = stbi_write_png_to_func(write, &output, size.width, size.height, kRgbBytes, rows.data(), 0);
        output.written = (std::fclose(output.stream) == 0) && encoded && output.written;
    } else {
        output.written = false;
    }
    if (!output.written) {
        throw std::runtime_error(fmt::format("the screenshot cannot be written to {}", file.string()));
    }
}

void SubmitOverlay(std::shared_ptr<const CanvasDrawList> list, int order, const Matrix4x4& toPixels) {
    RenderSystem::Get().QueueOverlay(std::move(list), order, toPixels);
}

void SubmitWorldCanvas(std::shared_ptr<const CanvasDrawList> list, const Matrix4x4& toWorld, int layer, int order) {
    RenderSystem::Get().QueueWorldCanvas(std::move(list), toWorld, layer, order);
}

} // namespace sitework::engine
