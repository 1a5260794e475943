// Lifts one HUD button above the dimmed interface for a tutorial hint: a frame is drawn around it, the button pulses,
// the game pauses while the hint shows, and the button's next press (or long press) ends the hint and then does what it
// always does.
#include "hud/interface/hint_highlighter.h"

#include "engine_api/canvas/canvas_group.h"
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

void HintHighlighter::Restore(bool restoreListeners) {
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
