// The surface that the graphics below it are drawn on, parents before children and siblings in order.
#include "engine_api/canvas/canvas.h"

#include "engine/canvas/canvas_system.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/screen.h"

namespace sitework {

SITEWORK_ENUM_NAMES(RenderMode, Overlay, Camera, World);

void Canvas::DescribeFields(FieldTable<Canvas>& fields) {
    fields.Add("renderMode", &Canvas::renderMode);
    fields.Add("worldCamera", &Canvas::worldCamera);
    fields.Add("planeDistance", &Canvas::planeDistance);
    fields.Add("sortingOrder", &Canvas::sortingOrder);
    fields.Add("overrideSorting", &Canvas::overrideSorting);
    fields.Add("scaleFactor", &Canvas::scaleFactor);
    fields.Add("referenceSize", &Canvas::referenceSize);
    fields.Add("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit);
}
SITEWORK_COMPONENT(Canvas);

Ref<Canvas> Canvas::RootOf(const RectTransform& rect) {
    Ref<Canvas> root;
    for (Ref<RectTransform> node = const_cast<RectTransform*>(&rect); node; node = node->ParentRect()) {
        if (node->Parts().canvas) {
            root = node->Parts().canvas;
        }
    }
    return root;
}

void Canvas::SetRenderMode(RenderMode mode) {
    if (Change(renderMode, mode)) {
        OnSettingChanged();
    }
}

void Canvas::SetWorldCamera(Ref<Camera> camera) {
    worldCamera = camera;
    OnSettingChanged();
}

void Canvas::SetScaleFactor(float value) {
    if (Change(scaleFactor, value)) {
        OnSettingChanged();
    }
}

void Canvas::SetReferencePixelsPerUnit(float value) {
    if (Change(referencePixelsPerUnit, value)) {
        OnSettingChanged();
    }
}

void Canvas::SetSortingOrder(int order) {
    if (Change(sortingOrder, order)) {
        OnSettingChanged();
    }
}

void Canvas::SetOverrideSorting(bool value) {
    if (Change(overrideSorting, value)) {
        OnSettingChanged();
    }
}

void Canvas::FitToScreen() {
    if (!IsRootCanvas() || renderMode == RenderMode::World) {
        return;
    }
    const Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    if (referenceSize.x > 0 && referenceSize.y > 0 && screen.x > 0 && screen.y > 0) {
        SetScaleFactor(std::min(screen.x / referenceSize.x, screen.y / referenceSize.y));
    }
    RectTransform& rect = GetRectTransform();
    const float scale = scaleFactor > 0 ? scaleFactor : 1;
    const Vector2 size = screen / scale;
    if (!rect.SizeDelta().Equals(size) || !rect.AnchorMin().Equals({0.5f, 0.5f}) ||
        !rect.AnchorMax().Equals({0.5f, 0.5f}) || !rect.Pivot().Equals({0, 0})) {
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition({});
    }
    {
        // One unit of the canvas's own space is a pixel of the screen, so that world corners are pixels. A canvas
        // of the camera's is placed the same way: it is drawn over the scene just as an overlay is.
        const Vector3 wanted{scale, scale, 1};
        if (rect.LocalScale() != wanted) {
            rect.SetLocalScale(wanted);
        }
        if (rect.LocalPosition() != Vector3::Zero()) {
            rect.SetLocalPosition({});
        }
    }
}

void Canvas::Awake() {
    GetRectTransform().Parts().canvas = this;
}

void Canvas::OnEnable() {
    GetRectTransform().Parts().canvas = this;
    if (auto* system = engine::CanvasSystem::TryGet()) {
        system->Register(*this);
    }
    OnSettingChanged();
}

void Canvas::OnDisable() {
    if (auto* system = engine::CanvasSystem::TryGet()) {
        system->Unregister(*this);
    }
    OnSettingChanged();
}

void Canvas::OnSettingChanged() {
    ++pictureRevision;
    // Whether and where an inner canvas is drawn is part of the picture of every canvas above it.
    for (Ref<RectTransform> node = GetRectTransform().ParentRect(); node; node = node->ParentRect()) {
        if (node->Parts().canvas) {
            node->Parts().canvas->OnSettingChanged();
            return;
        }
    }
}

} // namespace sitework
