/// Conversions between the screen and rectangles.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"

namespace sitework {

class Camera;
class RectTransform;

/// A rectangle on a canvas that fills the screen needs no camera; one in the world falls back on its canvas's.
class RectTransformUtility {
public:
    /// Without a camera, world units are pixels, as they are on an overlay canvas.
    static Vector2 WorldToScreenPoint(Ref<Camera> camera, const Vector3& point);
    static Vector2 LocalToScreenPoint(const RectTransform& rect, Vector2 localPoint);

    /// False, with a local point of zero, if the plane of the rectangle is missed.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Ref<Camera> camera,
                                                   Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, Ref<Camera> camera = {});
};

} // namespace sitework
