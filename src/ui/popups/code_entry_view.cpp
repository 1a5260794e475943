// Asks for a six-digit code: a title in two lines split at its first space, a message, a number field and OK (with
// Cancel unless the record has a single button).
#include "ui/popups/code_entry_view.h"

#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/canvas/widgets/input_field.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "foundation/text/ascii.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/controls/animated_button.h"

namespace sitework {

void CodeEntryView::Initialize() {
    okButton->GetClickEvent().Add({this, &CodeEntryView::OnOk});
    cancelButton->GetClickEvent().Add({this, &CodeEntryView::OnCancel});
    input->onValueChanged.Add({this, &CodeEntryView::OnTextChanged});
    // Return on a whole code answers as OK does, for a player at a keyboard.
    input->onSubmitted.Add({this, [this](const std::string&) {
                                if (okButton->IsEnabled()) {
                                    OnOk();
                                }
                            }});
    okButton->SetEnabled(false, false);
    input->SetContentType(InputContentType::IntegerNumber);
    // Read before the first OnShow, which may put the free-text limit on the field; codes get this
    // stored value back afterwards.
    codeLimit = input->CharacterLimit();
    animator->InitializeHidden();
    root->SetActive(false);
}

void CodeEntryView::OnShow(const TextInputData& record) {
    // Stored before the field is touched, because OnTextChanged runs further down and reads
    // data.freeText to choose its rule for OK.
    data = record;
    input->SetContentType(data.freeText ? InputContentType::Standard : InputContentType::IntegerNumber);
    input->SetCharacterLimit(data.freeText ? TextInputData::kFreeTextLimit : codeLimit);
    // A line of free text gets a field that is wide enough and no code-like hint.
    const Ref<RectTransform> field = input->GetComponent<RectTransform>();
    // A zero codeFieldSize means that nothing has been captured yet. The size and the hint are
    // taken once, before the lines below alter them; captured after a free-text record, the code
    // field would stay 540 wide with an empty hint.
    if (field && codeFieldSize == Vector2()) {
        codeFieldSize = field->SizeDelta();
        if (const Ref<Text> hint = input->Placeholder()) {
            codeHint = hint->GetText();
        }
    }
    if (field) {
        // Free text changes only the width; the height stays that of the code field.
        field->SetSizeDelta(data.freeText ? Vector2(kFreeTextWidth, codeFieldSize.y) : codeFieldSize);
    }
    if (const Ref<Text> hint = input->Placeholder()) {
        hint->SetText(data.freeText ? std::string() : codeHint);
    }
    input->SetText("");
    // Clearing a field that is empty already raises no change.
    OnTextChanged(input->GetText());
    cancelButton->GetGameObject().SetActive(!data.singleButton);
    if (!data.singleButton) {
        cancelButton->SetLabel(data.cancelText);
    }
    okButton->SetLabel(data.confirmText);
    const std::size_t space = data.title.find(' ');
    // For "Enter code" the index is 5; a title without a space gives -1.
    splitIndex = space == std::string::npos ? -1 : static_cast<std::int32_t>(space);
    const auto [first, rest] = SplitAtFirstSpace(data.title, SplitSpace::Dropped);
    titleFirst->SetText(first);
    titleRest->SetText(rest);
    message->SetText(data.text);
    Animate(true);
}

// Gives an empty string when there is no field.
std::string CodeEntryView::GetText() const {
    return input ? input->GetText() : std::string();
}

// For a code, five characters and seven both leave OK disabled, only six enable it. Free text
// needs at least one character, and a single space counts.
void CodeEntryView::OnTextChanged(const std::string& text) {
    okButton->SetEnabled(data.freeText ? !text.empty() : text.size() == kCodeLength, false);
}

// The action is not run here but left in onClosed, and the popup closes only when the fade-out
// calls back.
void CodeEntryView::OnOk() {
    if (!IsOpen()) {
        return;
    }
    onClosed = data.onConfirm;
    Animate(false);
}

// Ignored for a record with a single button, which also covers the back key, since Hide calls
// this.
void CodeEntryView::OnCancel() {
    if (!IsOpen() || data.singleButton) {
        return;
    }
    onClosed = data.onCancel;
    Animate(false);
}

// Showing needs no follow-up, while hiding passes Close as the animator's callback, so the view
// stays open during the fade.
void CodeEntryView::Animate(bool show) {
    if (show) {
        animator->SetStateTimed(UIState::Normal, animDuration);
    } else {
        animator->SetStateWithCallback(UIState::Hidden, {this, [this] { Close(false); }}, animDuration);
    }
}

// Sets the animator to Hidden itself, so a close that did not come through Animate also leaves it
// in the state from which the next show starts.
void CodeEntryView::DoClose(bool keep) {
    StopAllCoroutines();
    animator->SetState(UIState::Hidden, true);
    PopupView::DoClose(keep);
}

// The references are required, while animDuration is optional and has a default in the class.
void CodeEntryView::DescribeFields(FieldTable<CodeEntryView>& fields) {
    fields.Inherit<BasePopupView>();
    fields.Require("titleFirst", &CodeEntryView::titleFirst);
    fields.Require("titleRest", &CodeEntryView::titleRest);
    fields.Require("message", &CodeEntryView::message);
    fields.Require("input", &CodeEntryView::input);
    fields.Require("okButton", &CodeEntryView::okButton);
    fields.Require("cancelButton", &CodeEntryView::cancelButton);
    fields.Require("animator", &CodeEntryView::animator);
    fields.Add("animDuration", &CodeEntryView::animDuration);
}

SITEWORK_COMPONENT(CodeEntryView);

} // namespace sitework
