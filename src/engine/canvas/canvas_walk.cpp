// Walks a canvas in drawing order, with what each rectangle inherits from above: placement, fading and clipping.
#include "engine/canvas/canvas_walk.h"

#include "engine_api/canvas/rect_transform.h"

#include <cmath>
#include <typeinfo>

namespace sitework::engine {

RectTransform* ChildRect(Transform* child) {
    if (typeid(*child) == typeid(RectTransform)) {
        return static_cast<RectTransform*>(child);
    }
    return dynamic_cast<RectTransform*>(child);
}

Affine2 LocalPlacement(const RectTransform& rect) {
    const Matrix4x4 local = Matrix4x4::TRS(rect.LocalPosition(), rect.LocalRotation(), rect.LocalScale());
    const Vector3 x = local.MultiplyVector({1, 0, 0});
    const Vector3 y = local.MultiplyVector({0, 1, 0});
    const Vector3 origin = local.MultiplyPoint3x4({0, 0, 0});
    return {{x.x, x.y}, {y.x, y.y}, {origin.x, origin.y}};
}

Rect Bounds(const Affine2& mapping, const Rect& area) {
    Vector2 min{INFINITY, INFINITY};
    Vector2 max{-INFINITY, -INFINITY};
    for (const Vector2 corner : {area.Min(), area.Max(), Vector2{area.x, area.YMax()}, Vector2{area.XMax(), area.y}}) {
        const Vector2 point = mapping.Point(corner);
        min = Vector2::Min(min, point);
        max = Vector2::Max(max, point);
    }
    return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) {
        return b;
    }
    const float xMin = std::max(a->XMin(), b.XMin());
    const float yMin = std::max(a->YMin(), b.YMin());
    const float xMax = std::max(xMin, std::min(a->XMax(), b.XMax()));
    const float yMax = std::max(yMin, std::min(a->YMax(), b.YMax()));
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

bool InsideClip(const CanvasWalkState& state, Vector2 point) {
    if (!state.clip) {
        return true;
    }
    const Rect& clip = *state.clip;
    if (point.x < clip.XMin() || point.x > clip.XMax() || point.y < clip.YMin() || point.y > clip.YMax()) {
        return false;
    }
    const float radius = std::min({state.clipRadius, clip.width / 2, clip.height / 2});
    if (radius <= 0) {
        return true;
    }
    const Vector2 inner{std::clamp(point.x, clip.XMin() + radius, clip.XMax() - radius),
                        std::clamp(point.y, clip.YMin() + radius, clip.YMax() - radius)};
    return (point - inner).SqrMagnitude() <= radius * radius;
}

} // namespace sitework::engine
