// The HUD's button to the developer menu.
#include "devtools/menu/debug_menu_button.h"

#include "data/config/app_config.h"
#include "data/localization/value_text_formatter.h"
#include "devtools/menu/debug_menu_panel.h"
#include "devtools/panels/developer_tools.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/rect_transform_utility.h"
#include "engine_api/canvas/widgets/toggle.h"
#include "engine_api/gui/gui.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "ui/controls/animated_button.h"

#include <algorithm>

namespace sitework {

// Awake decides whether the menu exists: with it disabled in the configuration the button turns
// itself off, otherwise it makes the panel from the prefab, hides it and wires the press to
// OpenMenu. Update then serves the panel from outside each frame, polling its errors, copying the
// error state to the button's own marker and telling the developer's tools how much of the
// screen's top the tabs take. The panel belongs to this button and is destroyed with it.
void DebugMenuButton::DescribeFields(FieldTable<DebugMenuButton>& fields) {
    fields.Require("button", &DebugMenuButton::button);
    fields.Require("panelPrefab", &DebugMenuButton::panelPrefab);
    fields.Add("panelParent", &DebugMenuButton::panelParent);
    fields.Add("errorMarker", &DebugMenuButton::errorMarker);
}

void DebugMenuButton::Awake() {
    if (!AppConfig::IsDebugMenuEnabled()) {
        SetEnabled(false);
        GetGameObject().SetActive(false);
        return;
    }
    const Ref<GameObject> made = Instantiate(panelPrefab, panelParent);
    made->SetName(panelPrefab->Name());
    panel = made->GetComponent<DebugMenuPanel>();
    // With no panel nothing is wired, and Update, OpenMenu and MenuBandHeight all do nothing more
    // once they find it unset.
    if (!panel) {
        Log::Error(*this, "the developer menu's prefab has no panel");
        return;
    }
    made->SetActive(false);
    button->GetClickEvent().Add({this, [this] { OpenMenu(); }});
    // With the developer's tools running, the menu's log button shows and hides their log window, which they open.
    tools = FindObjectOfType<DeveloperTools>();
    if (tools) {
        // The flag starts true because the log window is already open, so the first press hides
        // it. It is shared so that copies of the function keep one state. The tools are captured
        // by value, not through this button, since the switch is held in static storage and can
        // outlive it.
        DebugMenuPanel::SetLogConsoleSwitch([tools = tools, shown = std::make_shared<bool>(true)] {
            if (tools) {
                *shown = !*shown;
                tools->ShowWindow("Log", *shown);
            }
        });
    }
}

void DebugMenuButton::OnDestroy() {
    if (panel) {
        // The panel was made under panelParent or at the scene's root, so it is removed
        // explicitly.
        Destroy(Ref<Object>(&panel->GetGameObject()));
    }
}

void DebugMenuButton::OpenMenu() {
    if (panel && !panel->IsOpen()) {
        panel->Open(kPanelHideHud | kPanelPauseGame);
    }
}

float DebugMenuButton::MenuBandHeight() const {
    // The first tab stands for the whole row.
    if (!panel || !panel->IsOpen() || panel->tabs.empty() || !panel->tabs.front().toggle) {
        return 0;
    }
    const Ref<RectTransform> tab = panel->tabs.front().toggle->GetComponent<RectTransform>();
    if (!tab) {
        return 0;
    }
    const Rect rect = tab->GetRect();
    // Screen pixels run up from the foot of the screen, the interface's points down from its top.
    const Vector2 foot = RectTransformUtility::LocalToScreenPoint(*tab, {rect.x, rect.y});
    // With 1.5 pixels to a point, a screen 720 points high and a foot at pixel 990, the band is
    // 720 - 660 = 60 points. A foot above the screen's top gives 0.
    return std::max(0.0f, Gui::ScreenSize().y - foot.y / Gui::PixelsPerPoint());
}

void DebugMenuButton::Update() {
    if (!panel) {
        return;
    }
    if (tools) {
        tools->KeepClearOfTop(MenuBandHeight());
    }
    // Polled before the comparison, so a new error lights this marker in the same frame. The
    // marker is recoloured only on a change.
    panel->PollErrors();
    if (errorMarker && panel->IsErrorHighlighted() != lit) {
        lit = panel->IsErrorHighlighted();
        errorMarker->SetColor(
            ValueTextFormatter::PaletteTint(lit ? DebugMenuPanel::kErrorColour : DebugMenuPanel::kQuietColour));
    }
}

SITEWORK_COMPONENT(DebugMenuButton);

} // namespace sitework
