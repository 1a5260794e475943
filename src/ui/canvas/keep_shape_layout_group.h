/// Lays each child over the object in the shape of its picture, so that a backdrop drawn for one shape of screen keeps
/// its shape on every other: `Cover` makes it as large as it must be to leave no part of the object bare, `Width`
/// as wide as the object. What overhangs is cut off where `align` says: for `Bottom`, at the top and evenly at the
/// sides, with the picture standing on the object's foot.
#pragma once

#include "engine_api/canvas/layout_group.h"
#include "engine_api/resources/enum_names.h"

namespace sitework {

enum class PictureFit { Cover, Width };
SITEWORK_ENUM_NAMES(PictureFit, Cover, Width);

class KeepShapeLayoutGroup : public LayoutGroup {
public:
    static void DescribeFields(FieldTable<KeepShapeLayoutGroup>& fields);

    /// The width and height of the pictures: only their ratio counts.
    Vector2 pictureSize{16, 9};
    PictureFit fit = PictureFit::Cover;

    /// The size of a child in a room of that size.
    static Vector2 FittedSize(Vector2 room, Vector2 picture, PictureFit fit);

protected:
    LayoutSizes CalculateLayoutInput(RectAxis, std::span<const Child>) const override { return {}; }
    void SetLayout(RectAxis axis, std::span<const Child> children) override;
};

} // namespace sitework
