/// Draws the picture of each frame on OpenGL ES 3: the sun's shadow, the cameras in order of depth with sky, fog
/// and multisampling, then the overlays. A headless run does all the choosing and counting, but touches the device
/// only when a picture is asked for.
#pragma once

#include "engine/core/engine_system.h"
#include "engine/rendering/canvas_draw_list.h"
#include "engine/rendering/draw_list.h"
#include "engine/rendering/frame_capture.h"
#include "engine/rendering/frame_queues.h"
#include "engine/rendering/frame_uniforms.h"
#include "engine/rendering/recorded_draws.h"
#include "engine_api/math/color.h"
#include "engine_api/objects/ref.h"
#include "engine_api/rendering/shadow_casting_mode.h"
#include "engine_api/system/screen.h"

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace sitework {
class Camera;
class Light;
class Material;
class Mesh;
class RenderTexture;
class Renderer;
class Texture2D;
struct DrawOptions;
} // namespace sitework

namespace sitework::engine {

class CanvasDrawer;
class DebugLineRibbons;
class DrawSubmitter;
class FrameFence;
class FrameTargets;
class ShadowMap;
struct Frustum;

class RenderSystem final : public SingleSystem<RenderSystem> {
public:
    /// Opens the window unless the run is headless. Throws `WindowError`.
    RenderSystem();
    ~RenderSystem() override;

    void BeginFrame() override;
    void Render() override;
    void EndFrame() override;

    /// The camera that is drawing now, if any.
    Ref<Camera> CurrentCamera() const { return current; }
    void RenderNow(Camera& camera);
    void RenderToCubemap(Camera& camera, const std::shared_ptr<RenderTexture>& cube, int faceMask);

    /// For `Graphics`: draws of this frame only.
    void QueueDraw(std::shared_ptr<const Mesh> mesh, std::span<const Matrix4x4> matrices,
                   std::shared_ptr<const Material> material, const DrawOptions& options, bool instanced) {
        queues.QueueDraw(std::move(mesh), matrices, std::move(material), options, instanced);
    }
    void QueueOverlay(std::shared_ptr<const CanvasDrawList> list, int order, const Matrix4x4& toPixels) {
        queues.QueueOverlay(std::move(list), order, toPixels);
    }
    void QueueWorldCanvas(std::shared_ptr<const CanvasDrawList> list, const Matrix4x4& toWorld, int layer, int order) {
        queues.QueueWorldCanvas(std::move(list), toWorld, layer, order);
    }
    /// A line in world space, drawn unlit until `untilTime` of scaled time, and for one frame at least.
    void AddDebugLine(const Vector3& from, const Vector3& to, const Color& color, float untilTime);

    /// Called while each camera draws, after its scene and before its overlays: the place where components that draw
    /// by hand (`Material::SetPass`, then `Graphics::DrawMeshNow`) are sent their render message.
    void SetRenderObjectCallback(std::function<void(Camera&)> callback) { renderObjectCallback = std::move(callback); }

    /// For `Material::SetPass` and `Graphics::DrawMeshNow`.
    void SetPass(const Material& material);
    void DrawNow(const Mesh& mesh, const Matrix4x4& matrix, int subMesh);
    void DrawViewportQuadNow(const Rect& area);

    FrameStats LastStats() const { return lastStats; }
    /// How many canvas lists are kept on the device, as they were drawn unchanged.
    std::size_t KeptCanvasLists() const;
    /// Texels along a side of the sun's shadow map on the device, 0 while it holds no memory.
    int ShadowMapSize() const;
    /// Gives back a shadow map that the quality settings no longer ask for.
    void FitShadowMap();
    /// The screen's picture of the last frame, drawn now in a headless run; none while the screen has no pixels.
    /// Throws `WindowError`.
    std::shared_ptr<Texture2D> CaptureScreen();
    /// Rows of the screen's picture, as `ReadScreen` hands them on.
    struct ScreenBand {
        Resolution screen;
        int firstRow = 0; ///< From the bottom
        int rows = 0;
        std::span<const Color32> pixels; ///< Bottom row first; they last until the call returns.
    };
    /// The same picture a band of rows at a time, from the bottom up: only a band is held at once, never a copy of
    /// the whole screen. No band at all while the screen has no pixels.
    void ReadScreen(const std::function<void(const ScreenBand&)>& band);
    /// Binds the framebuffer that holds the screen's picture for reading, drawing the frame first if none was drawn
    /// at the screen's present size.
    void BindScreenForReading();

private:
    struct CameraPass;

    bool DrawsOnDevice() const;
    /// The shadow map's side that the quality settings ask for now.
    static int ShadowResolution();
    /// Without a window a frame is drawn only for a picture of it: the screen's targets and the shadow map go back
    /// after it, until the next picture.
    void ReleaseBetweenPictures();
    /// Without a window, once the scene is resolved into the screen's picture: its samples and the shadow map go
    /// back before the overlays make and send their pictures, so that the two never hold memory at once.
    void ReleaseSceneForOverlays();
    /// After targets were freed: the shadow map goes back, and the driver lets go of what it kept for them.
    void ReleaseShadowsAndDriver();
    /// Makes sure of the context and of what the renderer keeps on it. Throws `WindowError`.
    void PrepareDevice();
    /// One of the renderer's own materials, made at its first use.
    static const std::shared_ptr<Material>& OwnMaterial(std::shared_ptr<Material>& slot, std::string_view shader);
    void DrawFrame(bool onDevice, Camera* alsoDisabled = nullptr);
    /// Sizes the frame's targets to the screen and the quality, draws the reflection cubes' waiting faces, and leaves
    /// the scene to be cleared by the first camera that draws into it.
    void BeginDeviceFrame();
    /// Every camera, with `alsoDisabled` among them, by depth and otherwise in order of enabling.
    void DrawCamerasByDepth(bool onDevice, Camera* alsoDisabled);
    /// The post effects or the resolve onto the screen, the overlays, and the frame's fence.
    void EndDeviceFrame();
    void RefreshParticles();
    void DrawCamera(Camera& camera, bool onDevice, int cubeFace = -1);
    /// Fills the camera's pass: where it looks from, the frame's values, the sun's shadow and the lists it draws.
    void PrepareCamera(Camera& camera, CameraPass& pass, int cubeFace);
    /// The pass's place, direction and frustum, a reflection cube's face's when `cubeFace` is one; gives the view and
    /// projection.
    static Matrix4x4 PlaceView(const Camera& camera, CameraPass& pass, int cubeFace);
    /// The values that every draw of the pass reads: view, sun (the brightest light, or none), sky, ambient light
    /// and fog, and no shadow yet.
    static void SetFrameValues(CameraPass& pass, const Matrix4x4& viewProjection, const Light* sun);
    /// Whether the pass draws the sun's shadow and, when it does, the shadow map's view fitted round what it sees.
    void FitShadows(const Camera& camera, CameraPass& pass, const Light* sun);
    /// Counts the pass's draws and triangles, and those of the world canvases that it sees, into the frame's stats.
    void CountDrawn(const Camera& camera, const CameraPass& pass);
    /// The scene's renderers into the pass's scene list and, when it has shadows, its shadow casters, in one walk.
    void CollectRenderers(const Camera& camera, CameraPass& pass);
    /// The enabled renderers on the layers that a camera sees, in order of enabling.
    const std::vector<Renderer*>& RenderersSeenBy(const Camera& camera);
    void CollectQueued(const Camera& camera, DrawList& list, bool shadowCasters, const Frustum& frustum);
    void CollectParticles(const Camera& camera, CameraPass& pass);
    void CollectBuffers(const Camera& camera, CameraPass& pass);
    void CollectDebugLines(const Camera& camera, DrawList& list);
    /// A rectangle of a target, in its pixels.
    struct PixelArea {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    /// `draws`: whether the pass has anything of its own to draw (`Draws`).
    void SubmitCamera(Camera& camera, CameraPass& pass, int cubeFace, bool draws);
    /// The pass's copies and shadow map, where it draws or casts, and the values that its draws read.
    void SendPassValues(Camera& camera, CameraPass& pass, bool draws);
    /// Binds what the camera draws into at `area`, the scene cleared first where the camera draws there; false for a
    /// pass over the scene that draws nothing and clears at most the depth, which waits for the next camera.
    bool BindPassTarget(const Camera& camera, const PixelArea& area, int cubeFace, bool draws);
    /// The sun's shadow map of the pass, from its casters.
    void DrawShadowMap(const CameraPass& in);
    /// The camera's rectangle on what it draws into: on the scene, whose size may not be the screen's, when it has no
    /// target of its own.
    PixelArea ViewportOf(const Camera& camera) const;
    /// Clears the bound target's viewport as the camera asks; a depth clear waits when the pass draws without the
    /// test.
    void ClearViewport(const Camera& camera, const PixelArea& area, bool testsClearedDepth);
    /// The pass's lists in their order, the sky without the camera's replacement shader, then what components and
    /// world canvases draw.
    void DrawPassLists(Camera& camera, const CameraPass& in);
    /// Whether the pass draws anything at all: its lists, the components that draw by hand or a world canvas.
    bool Draws(const Camera& camera, const CameraPass& in);
    /// Whether the pass draws the shadow map: without casters the map would be left clear, and a pass that draws
    /// nothing reads it not at all, so the next pass with shadows draws the map afresh.
    static bool DrawsShadows(const CameraPass& in, bool draws);
    /// Whether the pass makes any call to the device: it draws, draws the shadow map, or clears. A camera over the
    /// scene that draws nothing only leaves its depth clear to the next camera that draws there.
    bool SendsToDevice(const Camera& camera, const CameraPass& in, bool draws);
    /// Whether none of the pass's draws writes depth, nor is drawn by a component or a world canvas.
    bool LeavesDepthAlone(const Camera& camera, const CameraPass& in);
    void DrawWorldCanvases(const Camera& camera);
    void CountOverlays();
    void DrawOverlays();
    /// The render settings' post effects when they would change the picture this frame: the grade that the quality
    /// keeps, or a fade.
    Material* ShownPostEffects() const;
    /// Clears the bound scene's picture to black while that is still to be done.
    void ClearScene();
    /// Makes the depth clears of the cameras before that drew nothing into the bound scene.
    void ClearWaitingDepth();
    /// The screen-sized picture that the post effects read, made or remade to the screen's size.
    RenderTexture& PostSource();
    /// Resolves the scene into the picture that the effects read, and draws them over the whole screen.
    void DrawPostEffects(Material& effects);

    /// Follows each drawn frame's commands, for the streams of the submitter and the canvas drawer, which it outlives.
    std::unique_ptr<FrameFence> frameFence;
    std::unique_ptr<DrawSubmitter> submitter;
    std::unique_ptr<FrameTargets> targets;
    std::unique_ptr<ShadowMap> shadowMap;
    std::unique_ptr<CanvasDrawer> canvasDrawer;
    std::unique_ptr<CameraPass> pass;
    std::vector<InstanceData> instances;
    std::vector<Camera*> cameraOrder;
    /// The renderers on the layers of each set of layers that a camera sees, kept until a renderer or a layer changes:
    /// a camera that sees a few layers passes by the others without a walk over all of them.
    struct SeenRenderers {
        int layers = 0;
        std::uint64_t revision = 0;
        std::vector<Renderer*> renderers;
    };
    std::vector<SeenRenderers> seenRenderers;
    /// Cube faces asked for while there was no device, by cube; drawn before the next frame on one.
    struct WaitingCube {
        Ref<Camera> camera;
        std::weak_ptr<RenderTexture> cube;
        int faceMask = 0;
    };
    std::vector<WaitingCube> waitingCubes;
    void DrawWaitingCubes();

    FrameQueues queues;
    std::unique_ptr<DebugLineRibbons> debugLines;
    std::unique_ptr<Mesh> skyQuad;
    std::shared_ptr<Material> skyMaterial;
    std::shared_ptr<Material> debugMaterial;
    std::shared_ptr<Material> shadowCaster;
    /// The scene's picture, resolved here in place of the screen's when the post effects read it and draw over it,
    /// or on its way to a window that its samples cannot be resolved into.
    std::shared_ptr<RenderTexture> postSource;
    const Material* passMaterial = nullptr;
    std::function<void(Camera&)> renderObjectCallback;

    Ref<Camera> current;
    FrameStats stats;
    FrameStats lastStats;
    bool frameDrawn = false;
    /// A camera drew into its texture since the device's last frame ended.
    bool drewBetweenFrames = false;
    /// The frame's scene is still to be cleared to black.
    bool sceneUncleared = false;
    /// The screen's pixels, in the scene, whose depth cameras that drew nothing left to be cleared.
    std::vector<PixelArea> waitingDepthClears;
    bool deviceErrorReported = false;
};

} // namespace sitework::engine
