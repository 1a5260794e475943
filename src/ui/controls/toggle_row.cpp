// A list row of one animated toggle with an icon and a label, filled from a small record; the fleet and machine lists
// build their selectable entries from it.
#include "ui/controls/toggle_row.h"

#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/controls/animated_toggle.h"
#include "ui/controls/i_icon_name_loader.h"

namespace sitework {

void ToggleRow::Setup(const ToggleRowData& record) {
    data = record;
    toggle->EnableEvents(1);
    toggle->GetValueChangedEvent().Add({this, [this](bool on) { data.onChanged(on); }});
    const Ref<IIconNameLoader> loader =
        data.useIconName ? Ref<AnimatedToggle>(toggle).As<IIconNameLoader>() : Ref<IIconNameLoader>();
    if (loader) {
        loader->SetIconName(data.iconName);
    } else if (icon) {
        // A toggle that cannot load by name shows the row's sprite.
        icon->SetSprite(data.sprite);
    }
    Vector2 size = kWideIcon;
    if (data.sizeKind == ToggleRowSize::Small) {
        label->SetText(data.labelText);
        size = kSmallIcon;
    } else if (data.sizeKind == ToggleRowSize::Large) {
        label->SetText(data.labelText);
        size = kLargeIcon;
    }
    RectTransform::Of(icon->GetGameObject()).SetSizeDelta(size);
    id = data.id;
}

void ToggleRow::SetVisible(bool visible) {
    GetGameObject().SetActive(visible);
    toggle->SetVisible(visible);
}

void ToggleRow::SetEnabled(bool enabled) {
    if (!enabled && toggle->IsOn()) {
        toggle->SetIsOn(false);
    }
    toggle->SetEnabled(enabled, false);
    if (enabled && toggle->IsOn() && toggle->animator) {
        toggle->animator->SetState(UIState::Active, true);
    }
}

void ToggleRow::DescribeFields(FieldTable<ToggleRow>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("icon", &ToggleRow::icon);
    fields.Require("toggle", &ToggleRow::toggle);
    fields.Add("label", &ToggleRow::label);
    fields.Add("id", &ToggleRow::id);
}

SITEWORK_COMPONENT(ToggleRow);

} // namespace sitework
