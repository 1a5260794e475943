// One row of the map's info panel: an icon, a label and the action it runs.
#include "hud/map/map_action_button.h"

#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "ui/canvas/interface_root.h"
#include "ui/controls/animated_button.h"

namespace sitework {

void MapActionButton::DescribeFields(FieldTable<MapActionButton>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("button", &MapActionButton::button);
    fields.Add("label", &MapActionButton::label);
    fields.Require("rect", &MapActionButton::rect);
}
SITEWORK_COMPONENT(MapActionButton);

void MapActionButton::Awake() {
    ManagedBehaviour::Awake();
    if (!clickBound) {
        button->GetClickEvent().Add({this, &MapActionButton::OnClick});
        clickBound = true;
    }
}

void MapActionButton::Show(const MapActionData& data) {
    if (!clickBound) {
        button->GetClickEvent().Add({this, &MapActionButton::OnClick});
        clickBound = true;
    }
    button->SetIcon(InterfaceRoot::GetSprite(data.iconId));
    shownLabel = data.label;
    if (label) {
        label->SetText(data.label);
    }
    button->SetEnabled(data.enabled, false);
    boundAction = data.action;
    // Named for what it offers, so that a replay can press it.
    GetGameObject().SetName(data.label);
    GetGameObject().SetActive(true);
}

void MapActionButton::Hide() {
    boundAction = {};
    GetGameObject().SetActive(false);
}

void MapActionButton::OnClick() {
    // The action may close the panel and hide this row: it runs from a copy.
    if (const std::function<void()> action = boundAction) {
        action();
    }
}

} // namespace sitework
