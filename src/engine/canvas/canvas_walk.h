/// Walks a canvas in drawing order, with what each rectangle inherits from above: placement, fading and clipping.
#pragma once

#include "engine/canvas/affine2.h"
#include "engine_api/math/rect.h"

#include <optional>

namespace sitework {
class RectTransform;
class Transform;
} // namespace sitework

namespace sitework::engine {

struct CanvasWalkState {
    Affine2 toRoot;  ///< From the rectangle's space to that of the outermost canvas.
    float alpha = 1; ///< The product of the canvas groups.
    bool blocksRaycasts = true;
    std::optional<Rect> clip; ///< In the outermost canvas's space.
    float clipRadius = 0;
    int list = 0; ///< Which draw list of the canvas, when inner canvases sort themselves.
};

/// A child of a rectangle as a rectangle itself, or null. The walks ask it of every child in every frame: a child is
/// nearly always a rectangle, which a comparison of its type answers at once, before the search of `dynamic_cast`.
RectTransform* ChildRect(Transform* child);

/// The placement of a rectangle within its parent, from its local pose.
Affine2 LocalPlacement(const RectTransform& rect);

/// The smallest upright rectangle around `area` once it is mapped.
Rect Bounds(const Affine2& mapping, const Rect& area);

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b);

/// Whether a point of the outermost canvas's space lies inside a rounded clip.
bool InsideClip(const CanvasWalkState& state, Vector2 point);

} // namespace sitework::engine
