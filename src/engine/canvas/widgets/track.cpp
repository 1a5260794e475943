// What sliders and scrollbars share: where a point lies along their track.
#include "engine/canvas/widgets/track.h"

#include "engine_api/canvas/rect_transform_utility.h"

namespace sitework::engine {

// Converts between places on the screen and shares of a track, and sets anchors from shares. Both
// functions pick one axis by direction and mirror it when the track is reversed.
float ShareAlong(const RectTransform& track, TrackDirection direction, Vector2 screenPoint) {
    Vector2 local;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(track, screenPoint, {}, local);
    const Rect area = track.GetRect();
    const int axis = static_cast<int>(AxisOf(direction));
    const float length = area.Size()[axis];
    // A local point of 0 in an area that starts at -50 and is 200 long gives 0.25, or 0.75 when
    // reversed. An area without length avoids the division.
    const float share = length > 0 ? (local[axis] - area.Min()[axis]) / length : 0;
    return IsReversed(direction) ? 1 - share : share;
}

void PlaceAlong(RectTransform& rect, TrackDirection direction, float from, float to) {
    const int axis = static_cast<int>(AxisOf(direction));
    Vector2 min = rect.AnchorMin();
    Vector2 max = rect.AnchorMax();
    // Mirroring swaps the ends so that min stays below max: 0 to 0.3 becomes 0.7 to 1.
    min[axis] = IsReversed(direction) ? 1 - to : from;
    max[axis] = IsReversed(direction) ? 1 - from : to;
    // Anchors that already fit are not set again.
    if (!min.Equals(rect.AnchorMin()) || !max.Equals(rect.AnchorMax())) {
        rect.SetAnchors(min, max);
    }
}

} // namespace sitework::engine
