// Lays each child over the object in the shape of its picture, covering it or as wide as it.
#include "ui/canvas/keep_shape_layout_group.h"

#include "engine_api/canvas/rect_transform.h"
#include "engine_api/resources/field_table.h"

#include <algorithm>

namespace sitework {

// Each axis pass works out the full fitted size, then places every child along that axis with the
// same start and length, so the children lie over one another. A picture without a positive width
// and height just fills the room.
Vector2 KeepShapeLayoutGroup::FittedSize(Vector2 room, Vector2 picture, PictureFit fit) {
    if (picture.x <= 0 || picture.y <= 0) {
        return room;
    }
    const float across = room.x / picture.x;
    // For 16 x 9 in a room of 1200 x 900 the ratios are 75 and 100: `Cover` gives 1600 x 900,
    // `Width` 1200 x 675.
    const float scale = fit == PictureFit::Cover ? std::max(across, room.y / picture.y) : across;
    return {picture.x * scale, picture.y * scale};
}

void KeepShapeLayoutGroup::SetLayout(RectAxis axis, std::span<const Child> children) {
    const Vector2 room{Room(RectAxis::Horizontal), Room(RectAxis::Vertical)};
    const float length = Along(FittedSize(room, pictureSize, fit), axis);
    const float start = AlignedStart(axis, length);
    for (const Child& child : children) {
        PlaceChild(*child.rect, axis, start, length);
    }
}

void KeepShapeLayoutGroup::DescribeFields(FieldTable<KeepShapeLayoutGroup>& fields) {
    fields.Inherit<LayoutGroup>();
    fields.Add("pictureSize", &KeepShapeLayoutGroup::pictureSize);
    fields.Add("fit", &KeepShapeLayoutGroup::fit);
}

SITEWORK_COMPONENT(KeepShapeLayoutGroup);

} // namespace sitework
