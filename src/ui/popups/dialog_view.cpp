// Shows every message, confirmation and information text of the game, one at a time: a title in two lines split at its
// first space, the body, and one, two or no buttons.
#include "ui/popups/dialog_view.h"

#include "data/config/app_config.h"
#include "engine_api/canvas/layout_element.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "foundation/text/ascii.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/controls/animated_button.h"

namespace sitework {

void DialogView::Initialize() {
    if (layoutElement) {
        // The small screen is tested first, so a screen that is both small and wide gets
        // smallScreenWidth.
        layoutElement->SetPreferredWidth(AppConfig::IsSmallScreen()  ? smallScreenWidth
                                         : AppConfig::IsWideScreen() ? wideScreenWidth
                                                                     : width);
    }
    confirmButton->GetClickEvent().Add({this, &DialogView::OnConfirmClicked});
    if (dismissButton) {
        // Dismissing counts as confirming, so an information text can carry an action in
        // onConfirm. The button stays disabled until OnShow meets a record without buttons.
        dismissButton->GetClickEvent().Add({this, &DialogView::OnConfirmClicked});
        dismissButton->SetEnabled(false);
    }
    if (cancelButton) {
        cancelButton->GetClickEvent().Add({this, &DialogView::OnCancelClicked});
    }
    animator->InitializeHidden();
    root->SetActive(false);
}

// The one view serves each kind of dialog in turn, so the optional parts are set both ways here,
// on or off, and nothing of the previous record's layout remains.
void DialogView::OnShow(const DialogData& record) {
    current = record;
    const bool noButtons = record.kind == DialogKind::NoButtons;
    if (contentRect && resizeContent) {
        contentRect->SetSizeDelta(noButtons ? kBodySizeWithoutButtons : kBodySizeWithButtons);
        contentRect->SetAnchoredPosition(noButtons ? kBodyPositionWithoutButtons : kBodyPositionWithButtons);
    }
    if (titleArea) {
        // A question asked without a title leaves no empty band above its text.
        titleArea->SetActive(!noButtons && !record.title.empty());
    }
    if (buttonArea) {
        buttonArea->SetActive(!noButtons);
    }
    if (dismissButton) {
        dismissButton->SetEnabled(noButtons);
    }
    if (dismissHint) {
        dismissHint->SetActive(noButtons);
    }
    // An information text skips this block, so the labels, the title texts and titleSplit keep the
    // values of the last dialog that had buttons.
    if (!noButtons) {
        confirmButton->SetLabel(record.confirmText);
        const std::size_t space = record.title.find(' ');
        // "Quit game" gives 4; a title without a space gives -1.
        titleSplit = space == std::string::npos ? -1 : static_cast<std::int32_t>(space);
        const auto [first, rest] = SplitAtFirstSpace(record.title, SplitSpace::Dropped);
        titleFirst->SetText(first);
        titleRest->SetText(rest);
        if (cancelButton) {
            const bool twoButtons = record.kind == DialogKind::TwoButtons;
            cancelButton->SetVisible(twoButtons);
            if (twoButtons) {
                cancelButton->SetLabel(record.cancelText);
            }
        }
    }
    bodyText->SetText(record.text);
    Animate(true);
}

// Takes the answer for both buttons. Animate(false) makes Hidden the animator's target, which is
// what the test below sees on a further press, so onClosed keeps the first answer.
void DialogView::Choose(Action callback) {
    // The answer is given once: a second press during the fade changes nothing.
    if (animator->TargetState() == UIState::Hidden) {
        return;
    }
    // The callback waits here until HideDialog closes the popup. It is a copy taken by value, so
    // moving it leaves the one in current untouched.
    onClosed = std::move(callback);
    Animate(false);
}

// Serves the confirm button and the dismiss button alike.
void DialogView::OnConfirmClicked() {
    if (IsOpen()) {
        Choose(current.onConfirm);
    }
}

// The kind is checked as well as the open state, so a dialog with one button or none cannot be
// answered with cancel.
void DialogView::OnCancelClicked() {
    if (IsOpen() && current.kind == DialogKind::TwoButtons) {
        Choose(current.onCancel);
    }
}

// Answers a dialog that has only one possible answer. With two buttons it does nothing, because
// the choice belongs to the player. Whether the dialog is open is checked in OnConfirmClicked.
void DialogView::ConfirmUnlessTwoButtons() {
    if (current.kind != DialogKind::TwoButtons) {
        OnConfirmClicked();
    }
}

// Fading out ends in HideDialog with false, so an answer given through Choose is not skipped.
void DialogView::Animate(bool showing) {
    if (showing) {
        animator->SetStateTimed(UIState::Normal, animationSeconds);
    } else {
        animator->SetStateWithCallback(UIState::Hidden, {this, [this] { HideDialog(false); }}, animationSeconds);
    }
}

// Also works without a fade: running coroutines are stopped and the animator is put into Hidden
// before the popup closes. skipCallback is passed straight on to Close.
void DialogView::HideDialog(bool skipCallback) {
    StopAllCoroutines();
    animator->SetState(UIState::Hidden, true);
    Close(skipCallback);
}

// The references registered with Add may be absent, and the methods above test each of them before
// use. Those registered with Require are used without a test, so moving one to Add calls for a
// null check as well.
void DialogView::DescribeFields(FieldTable<DialogView>& fields) {
    fields.Inherit<BasePopupView>();
    fields.Require("titleFirst", &DialogView::titleFirst);
    fields.Require("titleRest", &DialogView::titleRest);
    fields.Require("bodyText", &DialogView::bodyText);
    fields.Require("confirmButton", &DialogView::confirmButton);
    fields.Add("cancelButton", &DialogView::cancelButton);
    fields.Require("animator", &DialogView::animator);
    fields.Add("animationSeconds", &DialogView::animationSeconds);
    fields.Add("dismissButton", &DialogView::dismissButton);
    fields.Add("dismissHint", &DialogView::dismissHint);
    fields.Add("titleArea", &DialogView::titleArea);
    fields.Add("buttonArea", &DialogView::buttonArea);
    fields.Add("contentRect", &DialogView::contentRect);
    fields.Add("layoutElement", &DialogView::layoutElement);
    fields.Add("resizeContent", &DialogView::resizeContent);
    fields.Add("smallScreenWidth", &DialogView::smallScreenWidth);
    fields.Add("wideScreenWidth", &DialogView::wideScreenWidth);
    fields.Add("width", &DialogView::width);
}

SITEWORK_COMPONENT(DialogView);

} // namespace sitework
