// Fades, disables or lets the pointer through everything at and below its object.
#include "engine_api/canvas/canvas_group.h"

#include "engine_api/canvas/widgets/selectable.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

// Keeps the settings that a group applies to its object and to what lies below it, and makes
// changes take effect. While enabled, the group is entered in the parts of its RectTransform,
// where the drawing walk, the pointer search and AllowsInteraction look it up. Setters that alter
// the picture mark it dirty.
void CanvasGroup::DescribeFields(FieldTable<CanvasGroup>& fields) {
    fields.Add("alpha", &CanvasGroup::alpha);
    fields.Add("interactable", &CanvasGroup::interactable);
    fields.Add("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    fields.Add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}
SITEWORK_COMPONENT(CanvasGroup);

// Climbs from `rect` itself to the top. A group's own refusal is tested before its
// ignoreParentGroups, so it counts even where the groups above are ignored.
bool CanvasGroup::AllowsInteraction(const RectTransform& rect) {
    for (Ref<RectTransform> node = const_cast<RectTransform*>(&rect); node; node = node->ParentRect()) {
        if (const Ref<CanvasGroup> group = node->Parts().group) {
            if (!group->interactable) {
                return false;
            }
            if (group->ignoreParentGroups) {
                return true;
            }
        }
    }
    return true;
}

void CanvasGroup::SetAlpha(float value) {
    if (Change(alpha, value)) {
        GetRectTransform().MarkPictureDirty();
    }
}

void CanvasGroup::SetInteractable(bool value) {
    if (!Change(interactable, value)) {
        return;
    }
    for (const Ref<Selectable>& control : GetComponentsInChildren<Selectable>()) {
        control->RefreshLook();
    }
}

void CanvasGroup::SetBlocksRaycasts(bool value) {
    // Needs no redraw: the pointer search reads the value as it walks.
    blocksRaycasts = value;
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
    if (Change(ignoreParentGroups, value)) {
        GetRectTransform().MarkPictureDirty();
    }
}

void CanvasGroup::OnEnable() {
    GetRectTransform().Parts().group = this;
    GetRectTransform().MarkPictureDirty();
}

void CanvasGroup::OnDisable() {
    GetRectTransform().Parts().group = nullptr;
    GetRectTransform().MarkPictureDirty();
}

} // namespace sitework
