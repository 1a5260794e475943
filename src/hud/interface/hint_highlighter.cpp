// Lifts one HUD button above the dimmed interface for a tutorial hint: a frame is drawn around it, the button pulses,
// the game pauses while the hint shows, and the button's next press (or long press) ends the hint and then does what it
// always does.
#include "hud/interface/hint_highlighter.h"

#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/layout_element.h"
#include "engine_api/canvas/layout_group.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/canvas/interface_root.h"
#include "ui/controls/animated_button.h"
#include "ui/controls/button_event_flags.h"

namespace sitework {
namespace {

/// The panel whose group draws the button: the frame is drawn with it, in front of the button's siblings.
Ref<Transform> EnclosingPanel(const Transform& button) {
    for (Ref<Transform> parent = button.Parent(); parent; parent = parent->Parent()) {
        if (parent->GetGameObject().GetComponent<CanvasGroup>()) {
            return parent;
        }
    }
    return button.Parent();
}

/// An empty rectangle of the button's size in its place among its neighbours. Without it a layout that orders the
/// button's row would close up the gap and slide a neighbour under the lifted button.
Ref<GameObject> KeepPlace(const Transform& button, const Ref<Transform>& home, int siblingIndex) {
    if (!home || !home->GetGameObject().GetComponent<LayoutGroup>()) {
        return {};
    }
    const Rect rect = RectTransform::Of(button.GetGameObject()).GetRect();
    GameObject& place = GameObject::Create<RectTransform>("Lifted Button's Place", home);
    RectTransform::Of(place).SetSizeDelta({rect.width, rect.height});
    LayoutElement& size = place.AddComponent<LayoutElement>();
    size.SetMinWidth(rect.width);
    size.SetPreferredWidth(rect.width);
    size.SetMinHeight(rect.height);
    size.SetPreferredHeight(rect.height);
    place.GetTransform().SetSiblingIndex(siblingIndex);
    return &place;
}

} // namespace

void HintHighlighter::DescribeFields(FieldTable<HintHighlighter>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("frame", &HintHighlighter::frame);
    fields.Require("frameHome", &HintHighlighter::frameHome);
    fields.Require("buttonLayer", &HintHighlighter::buttonLayer);
}
SITEWORK_COMPONENT(HintHighlighter);

void HintHighlighter::Show(AnimatedButton& shown, std::int32_t style) {
    Transform& buttonTransform = shown.GetTransform();
    frameParent = EnclosingPanel(buttonTransform);
    GetGameObject().SetActive(true);
    frame->SetParent(frameParent, false);
    frame->SetAsLastSibling();
    const Ref<IInterfaceHost> host = InterfaceRoot::Host();
    pausedHere = host && host->SetGamePaused(true);
    button = &shown;
    buttonHome = buttonTransform.Parent();
    buttonSiblingIndex = buttonTransform.SiblingIndex();
    DropPlace();
    buttonPlace = KeepPlace(buttonTransform, buttonHome, buttonSiblingIndex);
    buttonTransform.SetParent(buttonLayer, true);
    if (shown.animator) {
        shown.animator->StartPulsing();
    }
    // The button puts its own listeners back and passes the press on once the hint has ended.
    shown.SetExclusiveListener(style, [this] { Restore(false); });
}

void HintHighlighter::Hide(const AnimatedButton& hidden) {
    if (!button) {
        // The button's own press ended the hint already.
        return;
    }
    if (button.Get() != &hidden) {
        Log::Warning("a hint was to end on a button that is not the highlighted one");
        return;
    }
    Release();
}

void HintHighlighter::Release() {
    Restore(true);
}

void HintHighlighter::DropPlace() {
    if (buttonPlace) {
        DestroyImmediate(buttonPlace);
        buttonPlace = {};
    }
}

void HintHighlighter::Restore(bool restoreListeners) {
    DropPlace();
    if (button) {
        button->GetTransform().SetParent(buttonHome, true);
        // Back in its place among its neighbours: a layout orders its buttons by it.
        button->GetTransform().SetSiblingIndex(buttonSiblingIndex);
        if (restoreListeners) {
            button->RestoreListeners(0);
        }
        if (button->animator) {
            button->animator->StopPulsing();
        }
    }
    frame->SetParent(frameHome, false);
    GetGameObject().SetActive(false);
    button = {};
    if (pausedHere) {
        if (const Ref<IInterfaceHost> host = InterfaceRoot::Host()) {
            host->SetGamePaused(false);
        }
        pausedHere = false;
    }
}

} // namespace sitework
