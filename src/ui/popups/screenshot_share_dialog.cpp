// Shows a captured picture with a comment field, and on Share hands both to whoever shares pictures for the game; with
// nobody to hand them to, sharing sends nothing.
#include "ui/popups/screenshot_share_dialog.h"

#include "data/localization/localization.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/layout_element.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/canvas/text.h"
#include "engine_api/canvas/widgets/input_field.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/field_table.h"
#include "foundation/text/ascii.h"
#include "texts/showroom.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/canvas/interface_root.h"
#include "ui/controls/animated_button.h"

#include <fmt/format.h>

namespace sitework {

EngineStatic<ScreenshotShareDialog::Uploader> ScreenshotShareDialog::uploader;

// A 1920 by 1080 picture gives 800 * 1080 / 1920 = 450. The sizes become floats before the
// division, so no fraction is cut off, and a width of 0 or less gives height 0 instead of dividing
// by it.
float ScreenshotShareDialog::PreviewHeight(int width, int height) {
    return width > 0 ? kPreviewWidth * static_cast<float>(height) / static_cast<float>(width) : 0.0f;
}

void ScreenshotShareDialog::Initialize() {
    shareButton->GetClickEvent().Add({this, &ScreenshotShareDialog::OnShare});
    cancelButton->GetClickEvent().Add({this, [this] { SetShown(false); }});
    animator->Initialize();
    animator->SetState(UIState::Hidden, true);
    comment->onValueChanged.Add({this, &ScreenshotShareDialog::OnCommentChanged});
    if (const Ref<Text> placeholder = comment->Placeholder()) {
        placeholder->SetText(Localization::GetText(text::kScreenshotShareComment));
    }
    SubscribeUpdate(InterfaceRoot::UpdateChannel());
    root->SetActive(false);
}

void ScreenshotShareDialog::OnShow(const ImageData& record) {
    // OnShare needs the texture long after this call, while the record passed in is a local copy
    // of ShowHead that is gone once it returns.
    data = record;
    // The title is one localized text shown in two labels: the first word goes to one, the
    // remainder to the other, without the space between them.
    const auto [first, rest] =
        SplitAtFirstSpace(Localization::GetText(text::kScreenshotShareTitle), SplitSpace::Dropped);
    titleFirst->SetText(first);
    titleRest->SetText(rest);
    preview->SetSprite(data.sprite);
    preview->SetPreserveAspect(true);
    // The layout element is optional, and without a texture there are no sizes to work from, so
    // the height set earlier stays.
    if (previewLayout && data.texture) {
        previewLayout->SetPreferredHeight(PreviewHeight(data.texture->Width(), data.texture->Height()));
    }
    comment->SetText("");
    // Called directly, so the counter is right for this record even if setting the text raises no
    // change event.
    OnCommentChanged(comment->GetText());
    if (commentAnimator) {
        commentAnimator->Initialize();
    }
    SetShown(true);
}

void ScreenshotShareDialog::SetShown(bool shown) {
    if (shown) {
        animator->SetStateTimed(UIState::Normal, fadeDuration);
    } else {
        // The view closes once it has faded out.
        animator->SetStateWithCallback(UIState::Hidden, {this, [this] { Close(false); }}, fadeDuration);
    }
}

void ScreenshotShareDialog::OnShare() {
    // A press that arrives while no record is on screen must neither send the picture of an
    // earlier record nor start a fade that ends in Close.
    if (!IsOpen()) {
        return;
    }
    // The delegate is shared by all dialogs and may be unset, so it is tested at each press. The
    // comment is read from the field only now, as it stands when Share is pressed.
    if (*uploader) {
        (*uploader)(data.texture, comment->GetText());
    }
    SetShown(false);
}

void ScreenshotShareDialog::OnCommentChanged(const std::string& text) {
    if (counterText) {
        counterText->SetText(fmt::format("({} / {})", text.size(), comment->CharacterLimit()));
    }
}

void ScreenshotShareDialog::OnManagedUpdate() {
    if (!comment || !commentAnimator) {
        return;
    }
    // The focus is polled and compared with the last state seen, so the animator is set only when
    // it changes: a field focused for ten updates in a row sets Active once, and Normal once after
    // it loses focus.
    const bool focused = comment->IsFocused();
    if (focused && !commentFocused) {
        commentFocused = true;
        commentAnimator->SetState(UIState::Active, false);
    } else if (!focused && commentFocused) {
        commentFocused = false;
        commentAnimator->SetState(UIState::Normal, false);
    }
}

void ScreenshotShareDialog::DoClose(bool keep) {
    // Stopped before the base class closes, so that a routine started during that close is not
    // stopped with the old ones.
    StopAllCoroutines();
    animator->SetState(UIState::Hidden, true);
    PopupView::DoClose(keep);
}

void ScreenshotShareDialog::DescribeFields(FieldTable<ScreenshotShareDialog>& fields) {
    fields.Inherit<BasePopupView>();
    fields.Require("titleFirst", &ScreenshotShareDialog::titleFirst);
    fields.Require("titleRest", &ScreenshotShareDialog::titleRest);
    fields.Require("preview", &ScreenshotShareDialog::preview);
    // The references listed with Add are tested for null before use. Those listed with Require are
    // used directly in Initialize and OnShow, so making one optional needs a test there first.
    fields.Add("previewLayout", &ScreenshotShareDialog::previewLayout);
    fields.Require("comment", &ScreenshotShareDialog::comment);
    fields.Add("counterText", &ScreenshotShareDialog::counterText);
    fields.Add("commentAnimator", &ScreenshotShareDialog::commentAnimator);
    fields.Require("animator", &ScreenshotShareDialog::animator);
    fields.Require("shareButton", &ScreenshotShareDialog::shareButton);
    fields.Require("cancelButton", &ScreenshotShareDialog::cancelButton);
    fields.Add("fadeDuration", &ScreenshotShareDialog::fadeDuration);
}

SITEWORK_COMPONENT(ScreenshotShareDialog);

} // namespace sitework
