/// What sliders and scrollbars share: where a point lies along their track.
#pragma once

#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/widgets/track_direction.h"

namespace sitework::engine {

constexpr RectAxis AxisOf(TrackDirection direction) {
    return direction == TrackDirection::LeftToRight || direction == TrackDirection::RightToLeft ? RectAxis::Horizontal
                                                                                                : RectAxis::Vertical;
}

constexpr bool IsReversed(TrackDirection direction) {
    return direction == TrackDirection::RightToLeft || direction == TrackDirection::TopToBottom;
}

/// The share of the track, 0 at its start and 1 at its end, that a screen point lies at; not clamped.
float ShareAlong(const RectTransform& track, TrackDirection direction, Vector2 screenPoint);

/// Puts a rectangle between two shares of its parent along the track; across it fills the parent.
void PlaceAlong(RectTransform& rect, TrackDirection direction, float from, float to);

} // namespace sitework::engine
