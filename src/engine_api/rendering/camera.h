/// A view of the scene. Enabled cameras draw in every frame, lowest depth first.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/matrix4x4.h"
#include "engine_api/math/ray.h"
#include "engine_api/math/rect.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/component.h"
#include "engine_api/rendering/command_buffer.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace sitework {

class MaterialPropertyBlock;
class RenderTexture;
class Shader;

/// What a camera does to its rectangle before it draws.
enum class CameraClearFlags { Sky, SolidColor, Depth, Nothing };

/// Viewport points run from (0, 0) at the bottom left to (1, 1); screen points are pixels from the same corner. The
/// z of both is the distance in front of the camera.
class Camera : public Component {
public:
    struct AttachedBuffer {
        CameraEvent event;
        std::shared_ptr<const CommandBuffer> buffer;
    };

    static constexpr int kAllCubeFaces = 0b111111;

    static void DescribeFields(FieldTable<Camera>& fields);

    /// The enabled camera tagged "MainCamera", or else the first one that draws to the screen.
    static Ref<Camera> Main();
    /// The camera whose render callbacks are running.
    static Ref<Camera> Current();

    /// Vertical, in degrees.
    float FieldOfView() const { return fieldOfView; }
    void SetFieldOfView(float degrees) { fieldOfView = degrees; }
    float NearClipPlane() const { return nearClipPlane; }
    void SetNearClipPlane(float metres) { nearClipPlane = metres; }
    float FarClipPlane() const { return farClipPlane; }
    void SetFarClipPlane(float metres) { farClipPlane = metres; }
    bool IsOrthographic() const { return orthographic; }
    void SetOrthographic(bool value) { orthographic = value; }
    /// Half the height of an orthographic view.
    float OrthographicSize() const { return orthographicSize; }
    void SetOrthographicSize(float metres) { orthographicSize = metres; }
    /// Width over height: that of the pixel rectangle, unless one is set.
    float Aspect() const;
    void SetAspect(std::optional<float> value) { aspect = value; }

    /// One bit for each layer that it sees.
    int CullingMask() const { return cullingMask; }
    void SetCullingMask(int mask) { cullingMask = mask; }
    float Depth() const { return depth; }
    void SetDepth(float value) { depth = value; }
    CameraClearFlags ClearFlags() const { return clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags = flags; }
    const Color& BackgroundColor() const { return backgroundColor; }
    void SetBackgroundColor(const Color& color) { backgroundColor = color; }
    bool RendersShadows() const { return rendersShadows; }
    void SetRendersShadows(bool value) { rendersShadows = value; }

    /// The share of its target that it covers.
    const Rect& ViewportRect() const { return viewportRect; }
    void SetViewportRect(const Rect& rect) { viewportRect = rect; }
    Rect PixelRect() const;

    /// None is the screen.
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return targetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture = std::move(texture); }
    /// Stands in for the shader of every material that this camera draws. None ends that.
    const std::shared_ptr<Shader>& ReplacementShader() const { return replacementShader; }
    void SetReplacementShader(std::shared_ptr<Shader> shader) { replacementShader = std::move(shader); }
    /// Values that stand in for the shaders' global ones in what this camera draws. None leaves the globals alone.
    const std::shared_ptr<const MaterialPropertyBlock>& GlobalValues() const { return globalValues; }
    void SetGlobalValues(std::shared_ptr<const MaterialPropertyBlock> values) { globalValues = std::move(values); }

    /// In OpenGL's convention: the camera looks along -z, and clip space runs from -1 to 1.
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& point) const;
    Vector3 WorldToScreenPoint(const Vector3& point) const;
    Vector3 ViewportToWorldPoint(const Vector3& point) const;
    Vector3 ScreenToWorldPoint(const Vector3& point) const;
    /// Rays start on the near plane.
    Ray ViewportPointToRay(Vector2 point) const;
    Ray ScreenPointToRay(Vector2 point) const;

    /// Adding a buffer twice at one event, or removing one that is not there, does nothing.
    void AddCommandBuffer(CameraEvent event, std::shared_ptr<const CommandBuffer> buffer);
    void RemoveCommandBuffer(CameraEvent event, const std::shared_ptr<const CommandBuffer>& buffer);
    void RemoveAllCommandBuffers() { commandBuffers.clear(); }
    std::span<const AttachedBuffer> CommandBuffers() const { return commandBuffers; }

    /// Draws now, enabled or not. This asks for a picture, so a headless run starts its graphics device for it.
    void Render();
    /// Draws the faces whose bits are set, as seen from the camera's position then, before the cameras of the next
    /// frame drawn on a device (a headless run draws only the frames that it pictures).
    void RenderToCubemap(const std::shared_ptr<RenderTexture>& cube, int faceMask = kAllCubeFaces);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 HalfExtentAt(float distance) const;
    Vector2 ScreenToViewport(Vector2 point) const;

    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;
    std::optional<float> aspect;
    int cullingMask = -1;
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Sky;
    Color backgroundColor{0, 0, 0, 1};
    bool rendersShadows = true;
    Rect viewportRect{0, 0, 1, 1};
    std::shared_ptr<RenderTexture> targetTexture;
    std::shared_ptr<Shader> replacementShader;
    std::shared_ptr<const MaterialPropertyBlock> globalValues;
    std::vector<AttachedBuffer> commandBuffers;
};

} // namespace sitework
