// A small badge of a tinted background with an icon or a label, shown and hidden by its canvas group.
#include "ui/controls/status_badge.h"

#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

bool StatusBadge::IsVisible() const {
    return canvasGroup->Alpha() == 1.0f;
}

void StatusBadge::SetVisible(bool visible) {
    canvasGroup->SetAlpha(visible ? 1.0f : 0.0f);
}

void StatusBadge::ShowIcon(std::shared_ptr<Sprite> sprite, Color tintColor) {
    icon->SetSprite(std::move(sprite));
    tint->SetColor(tintColor);
    SetVisible(true);
}

void StatusBadge::ShowText(std::string_view text, Color tintColor) {
    label->SetText(text);
    tint->SetColor(tintColor);
    SetVisible(true);
}

void StatusBadge::DescribeFields(FieldTable<StatusBadge>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("tint", &StatusBadge::tint);
    fields.Add("icon", &StatusBadge::icon);
    fields.Add("label", &StatusBadge::label);
    fields.Require("canvasGroup", &StatusBadge::canvasGroup);
}

SITEWORK_COMPONENT(StatusBadge);

} // namespace sitework
