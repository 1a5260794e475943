// Hides whatever is drawn at or below its object but lies outside its shape, also from the pointer.
#include "engine_api/canvas/mask.h"

#include "engine_api/canvas/sprite.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

void Mask::DescribeFields(FieldTable<Mask>& fields) {
    fields.Add("cornerRadius", &Mask::cornerRadius);
    fields.Add("sprite", &Mask::sprite);
}
SITEWORK_COMPONENT(Mask);

void Mask::SetCornerRadius(float value) {
    if (Change(cornerRadius, value)) {
        GetRectTransform().MarkPictureDirty();
    }
}

void Mask::OnEnable() {
    GetRectTransform().Parts().mask = this;
    GetRectTransform().MarkPictureDirty();
}

void Mask::OnDisable() {
    GetRectTransform().Parts().mask = nullptr;
    GetRectTransform().MarkPictureDirty();
}

} // namespace sitework
