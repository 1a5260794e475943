// A view of the scene.
#include "engine_api/rendering/camera.h"

#include "engine/rendering/render_system.h"
#include "engine/rendering/scene_registry.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/render_texture.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/screen.h"

#include <algorithm>
#include <cmath>

namespace sitework {

// Converts points and rays between world space, the viewport (0 to 1 across the camera's
// rectangle) and screen pixels, and builds the view and projection matrices. The point conversions
// do not use the matrices: they go through HalfExtentAt, which has to describe the same view
// volume as ProjectionMatrix. PixelRect supplies the pixel area for the screen conversions and,
// unless an aspect is set, the ratio. Enabling and disabling a camera keeps the registry's list
// current, and Main searches that list.
SITEWORK_ENUM_NAMES(CameraClearFlags, Sky, SolidColor, Depth, Nothing);

namespace {
constexpr std::string_view kMainCameraTag = "MainCamera";
}

// aspect, targetTexture and commandBuffers are not listed, so code that goes through the table
// does not reach them.
void Camera::DescribeFields(FieldTable<Camera>& fields) {
    fields.Add("fieldOfView", &Camera::fieldOfView);
    fields.Add("nearClipPlane", &Camera::nearClipPlane);
    fields.Add("farClipPlane", &Camera::farClipPlane);
    fields.Add("orthographic", &Camera::orthographic);
    fields.Add("orthographicSize", &Camera::orthographicSize);
    fields.Add("cullingMask", &Camera::cullingMask);
    fields.Add("depth", &Camera::depth);
    fields.Add("clearFlags", &Camera::clearFlags);
    fields.Add("backgroundColor", &Camera::backgroundColor);
    fields.Add("rendersShadows", &Camera::rendersShadows);
    fields.Add("viewportRect", &Camera::viewportRect);
}
SITEWORK_COMPONENT(Camera);

Ref<Camera> Camera::Main() {
    const auto& cameras = engine::SceneRegistry::Get().cameras;
    for (Camera* camera : cameras) {
        // The tag wins even for a camera that draws to a texture; only the fallback below looks at
        // targetTexture.
        if (camera->GetGameObject().Tag() == kMainCameraTag) {
            return camera;
        }
    }
    for (Camera* camera : cameras) {
        if (!camera->targetTexture) {
            return camera;
        }
    }
    return {};
}

Ref<Camera> Camera::Current() {
    engine::RenderSystem* system = engine::RenderSystem::TryGet();
    return system ? system->CurrentCamera() : Ref<Camera>();
}

float Camera::Aspect() const {
    if (aspect) {
        return *aspect;
    }
    const Rect pixels = PixelRect();
    // An area without height gives 1, which avoids dividing by zero. A 960 by 1080 area gives
    // about 0.89.
    return pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
}

Rect Camera::PixelRect() const {
    const float width = static_cast<float>(targetTexture ? targetTexture->Width() : Screen::Width());
    const float height = static_cast<float>(targetTexture ? targetTexture->Height() : Screen::Height());
    // The edges are clamped, not the size, so a rectangle partly outside is cut off rather than
    // shifted: x from -0.5 to 0.5 becomes 0 to 0.5, which is 400 pixels of an 800 pixel target.
    const Rect clamped =
        Rect::MinMaxRect(std::clamp(viewportRect.XMin(), 0.0f, 1.0f), std::clamp(viewportRect.YMin(), 0.0f, 1.0f),
                         std::clamp(viewportRect.XMax(), 0.0f, 1.0f), std::clamp(viewportRect.YMax(), 0.0f, 1.0f));
    return {clamped.x * width, clamped.y * height, clamped.width * width, clamped.height * height};
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& transform = GetTransform();
    // The unit scale keeps the object's own scale out of the view. The flip comes last and turns
    // forward into negative z: a point 5 ahead lands at z = -5.
    return Matrix4x4::Scale({1, 1, -1}) *
           Matrix4x4::TRS(transform.Position(), transform.Rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    const float ratio = Aspect();
    if (orthographic) {
        return Matrix4x4::Ortho(-orthographicSize * ratio, orthographicSize * ratio, -orthographicSize,
                                orthographicSize, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, ratio, nearClipPlane, farClipPlane);
}

Vector2 Camera::HalfExtentAt(float distance) const {
    // fieldOfView is the full vertical angle in degrees. At 60 degrees and distance 10 the half
    // height is tan(30°) * 10, about 5.77; an orthographic view ignores the distance.
    const float height = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::kDeg2Rad) * distance;
    return {height * Aspect(), height};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& point) const {
    const Transform& transform = GetTransform();
    const Vector3 unscaled = Quaternion::Inverse(transform.Rotation()) * (point - transform.Position());
    const Vector2 half = HalfExtentAt(unscaled.z);
    // A perspective view has no extent at distance 0, so such a point is put at the centre, 0.5,
    // instead of dividing by zero. Behind a perspective camera the extent is negative and mirrors
    // x and y; the negative z returned tells the caller.
    const float x = half.x != 0 ? unscaled.x / half.x : 0.0f;
    const float y = half.y != 0 ? unscaled.y / half.y : 0.0f;
    return {x * 0.5f + 0.5f, y * 0.5f + 0.5f, unscaled.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& point) const {
    const Vector3 viewport = WorldToViewportPoint(point);
    const Rect pixels = PixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& point) const {
    const Vector2 half = HalfExtentAt(point.z);
    const Transform& transform = GetTransform();
    // The inverse of WorldToViewportPoint: 0.75 becomes 0.5 of the half extent. z is the depth
    // along the camera's forward axis, not the distance to the point.
    const Vector3 local{(point.x * 2.0f - 1.0f) * half.x, (point.y * 2.0f - 1.0f) * half.y, point.z};
    return transform.Position() + transform.Rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& point) const {
    const Vector2 viewport = ScreenToViewport({point.x, point.y});
    return ViewportToWorldPoint({viewport.x, viewport.y, point.z});
}

Ray Camera::ViewportPointToRay(Vector2 point) const {
    const Vector3 origin = ViewportToWorldPoint({point.x, point.y, nearClipPlane});
    if (orthographic) {
        return {origin, GetTransform().Forward()};
    }
    // Perspective rays start on the near plane and lead away from the camera's position;
    // orthographic ones are all parallel to forward.
    return {origin, origin - GetTransform().Position()};
}

Ray Camera::ScreenPointToRay(Vector2 point) const {
    return ViewportPointToRay(ScreenToViewport(point));
}

Vector2 Camera::ScreenToViewport(Vector2 point) const {
    const Rect pixels = PixelRect();
    return {pixels.width > 0 ? (point.x - pixels.x) / pixels.width : 0.0f,
            pixels.height > 0 ? (point.y - pixels.y) / pixels.height : 0.0f};
}

void Camera::AddCommandBuffer(CameraEvent event, std::shared_ptr<const CommandBuffer> buffer) {
    // The same buffer may be attached to several events, but only once to each.
    for (const AttachedBuffer& attached : commandBuffers) {
        if (attached.event == event && attached.buffer == buffer) {
            return;
        }
    }
    if (buffer) {
        commandBuffers.push_back({event, std::move(buffer)});
    }
}

void Camera::RemoveCommandBuffer(CameraEvent event, const std::shared_ptr<const CommandBuffer>& buffer) {
    std::erase_if(commandBuffers,
                  [&](const AttachedBuffer& attached) { return attached.event == event && attached.buffer == buffer; });
}

void Camera::Render() {
    engine::RenderSystem::Get().RenderNow(*this);
}

void Camera::RenderToCubemap(const std::shared_ptr<RenderTexture>& cube, int faceMask) {
    engine::RenderSystem::Get().RenderToCubemap(*this, cube, faceMask);
}

void Camera::OnEnable() {
    engine::SceneRegistry::Get().cameras.push_back(this);
}

void Camera::OnDisable() {
    // The registry holds plain pointers, so a camera left in the list after its destruction would
    // be read by Main.
    std::erase(engine::SceneRegistry::Get().cameras, this);
}

} // namespace sitework
