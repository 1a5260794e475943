// Sizes its own rectangle to what its text, image or layout group asks for.
#include "engine_api/canvas/content_size_fitter.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

SITEWORK_ENUM_NAMES(FitMode, Unconstrained, Min, Preferred);

void ContentSizeFitter::DescribeFields(FieldTable<ContentSizeFitter>& fields) {
    fields.Add("width", &ContentSizeFitter::horizontalFit);
    fields.Add("height", &ContentSizeFitter::verticalFit);
}
SITEWORK_COMPONENT(ContentSizeFitter);

void ContentSizeFitter::SetFit(RectAxis axis, FitMode mode) {
    (axis == RectAxis::Horizontal ? horizontalFit : verticalFit) = mode;
    GetRectTransform().MarkLayoutDirty();
}

void ContentSizeFitter::OnEnable() {
    GetRectTransform().Parts().fitter = this;
    GetRectTransform().MarkLayoutDirty();
}

void ContentSizeFitter::OnDisable() {
    GetRectTransform().Parts().fitter = nullptr;
    GetRectTransform().MarkLayoutDirty();
}

} // namespace sitework
