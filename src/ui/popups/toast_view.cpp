// Shows a toast: it fades in, stays its seconds of game time, fades out and closes, running the toast's action; a tap
// closes it at once, unless a list or a menu covers the play, whose rows under the toast take the press.
#include "ui/popups/toast_view.h"

#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/controls/animated_button.h"

namespace sitework {

void ToastView::Initialize() {
    if (!label && tapArea) {
        label = tapArea->label;
    }
    if (tapArea) {
        tapArea->GetClickEvent().Add({this, [this] { Close(false); }});
        pressGroup = tapArea->GetGameObject().GetComponent<CanvasGroup>();
    }
    toastAnimator->InitializeHidden();
    root->SetActive(false);
}

void ToastView::OnShow(const ToastData& record) {
    label->SetText(record.text);
    displaySeconds = record.seconds;
    onClosed = record.onClosed;
    toastAnimator->SetStateThen(UIState::Normal, {this, &ToastView::OnShown});
}

void ToastView::OnShown() {
    StartCoroutine(DisplayTimer());
}

Routine ToastView::DisplayTimer() {
    // Real seconds: a notice raised as the game pauses behind a menu must not stay over the menu's buttons.
    co_await RealSeconds(displaySeconds);
    toastAnimator->SetStateThen(UIState::Hidden, {this, &ToastView::OnFadedOut});
}

void ToastView::DoClose(bool keep) {
    StopAllCoroutines();
    toastAnimator->SetState(UIState::Hidden, true);
    PopupView::DoClose(keep);
}

void ToastView::SetPressesPassThrough(bool passThrough) {
    if (pressGroup) {
        pressGroup->SetBlocksRaycasts(!passThrough);
    }
}

bool ToastView::TakesPresses() const {
    return !pressGroup || pressGroup->BlocksRaycasts();
}

void ToastView::DescribeFields(FieldTable<ToastView>& fields) {
    fields.Inherit<BasePopupView>();
    fields.Add("tapArea", &ToastView::tapArea);
    fields.Add("label", &ToastView::label);
    fields.Require("toastAnimator", &ToastView::toastAnimator);
}

SITEWORK_COMPONENT(ToastView);

} // namespace sitework
