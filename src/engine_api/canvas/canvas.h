/// The surface that the graphics below it are drawn on, parents before children and siblings in order.
#pragma once

#include "engine_api/canvas/canvas_component.h"

#include <vector>

namespace sitework {

class Camera;

/// `Overlay` and `Camera` both fill the screen and are drawn over the scene. They differ in where their rectangles
/// are in the world: at their screen pixels, or on a plane before the camera.
enum class RenderMode { Overlay, Camera, World };

struct GraphicHit {
    Ref<Graphic> graphic;
    int sortingOrder = 0;
    int depth = 0;      ///< Its place in the drawing order of its canvas.
    float distance = 0; ///< From the camera, on a canvas in the world.
};

/// A canvas inside another takes mode, camera and scale from the outermost one.
class Canvas : public CanvasComponent {
public:
    static constexpr float kDefaultPixelsPerUnit = 100;

    static void DescribeFields(FieldTable<Canvas>& fields);

    /// Replaces `hits` by the raycast targets under the point on all canvases, topmost first.
    static void RaycastAll(Vector2 screenPoint, std::vector<GraphicHit>& hits);

    /// Fits the canvases to the screen and runs all layout that is due, without waiting for the end of the frame.
    static void ForceUpdateCanvases();

    /// The outermost canvas at or above the rectangle.
    static Ref<Canvas> RootOf(const RectTransform& rect);

    bool IsRootCanvas() const { return &RootCanvas() == this; }
    Canvas& RootCanvas() const { return *RootOf(GetRectTransform()); }

    RenderMode GetRenderMode() const { return RootCanvas().renderMode; }
    void SetRenderMode(RenderMode mode);
    Ref<Camera> WorldCamera() const { return RootCanvas().worldCamera; }
    void SetWorldCamera(Ref<Camera> camera);

    /// Pixels to a canvas unit. In the world it only decides how finely text and icons are rasterised.
    float ScaleFactor() const { return RootCanvas().scaleFactor; }
    void SetScaleFactor(float value);
    float ReferencePixelsPerUnit() const { return RootCanvas().referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value);

    /// Higher orders are drawn later. An inner canvas has its own only if it overrides the sorting, which also frees
    /// it from the masks above it.
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order);
    bool OverridesSorting() const { return overrideSorting; }
    void SetOverrideSorting(bool value);

    /// Sizes and places an outermost canvas that fills the screen. The engine does so in every frame.
    void FitToScreen();

    /// Rises whenever anything drawn by the canvas has changed: below it, but for what its inner canvases draw, and
    /// their settings and places.
    unsigned PictureRevision() const { return pictureRevision; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RectTransform;

    /// A setting or the place of the canvas changed: this canvas and every one above it draw anew.
    void OnSettingChanged();
    /// Something that this canvas draws changed.
    void OnPictureChanged() { ++pictureRevision; }

    RenderMode renderMode = RenderMode::Overlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    float scaleFactor = 1;
    Vector2 referenceSize; ///< If set, the scale factor is the largest at which this much fits on the screen.
    float referencePixelsPerUnit = kDefaultPixelsPerUnit;
    int sortingOrder = 0;
    bool overrideSorting = false;
    unsigned pictureRevision = 1;
};

} // namespace sitework
