// Asks for a code of two blocks of four letters or digits, typed into two fields: the title in two lines split at its
// first space, a message, the fields and OK (with Cancel unless the record has a single button).
#include "ui/popups/code_entry_dialog.h"

#include "engine_api/canvas/text.h"
#include "engine_api/canvas/widgets/input_field.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "foundation/text/ascii.h"
#include "ui/controls/animated_button.h"

#include <algorithm>
#include <cctype>

namespace sitework {

namespace {

// The letter is taken as unsigned char because std::toupper is undefined for negative values other
// than EOF, which a plain char can hold. Digits pass through unchanged: "ab1c" becomes "AB1C".
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char letter) { return static_cast<char>(std::toupper(letter)); });
    return text;
}

} // namespace

// OK starts disabled and the dialog starts inactive; from then on CheckField decides about OK
// after each change in either field.
void CodeEntryDialog::Initialize() {
    okButton->GetClickEvent().Add({this, &CodeEntryDialog::OnOk});
    cancelButton->GetClickEvent().Add({this, &CodeEntryDialog::OnCancel});
    okButton->SetEnabled(false, false);
    firstField->onValueChanged.Add({this, &CodeEntryDialog::OnFirstFieldChanged});
    secondField->onValueChanged.Add({this, &CodeEntryDialog::OnSecondFieldChanged});
    root->SetActive(false);
}

void CodeEntryDialog::OnShow(const TextInputData& record) {
    data = record;
    // The fields are emptied without raising their change events, so CheckField does not run here.
    // That is why OK is disabled and firstComplete is reset by hand in this method.
    firstField->SetTextWithoutNotify("");
    secondField->SetTextWithoutNotify("");
    okButton->SetEnabled(false, false);
    cancelButton->GetGameObject().SetActive(!data.singleButton);
    if (!data.singleButton) {
        cancelButton->SetLabel(data.cancelText);
    }
    okButton->SetLabel(data.confirmText);
    const auto [first, rest] = SplitAtFirstSpace(data.title, SplitSpace::Dropped);
    titleFirst->SetText(first);
    titleRest->SetText(rest);
    message->SetText(data.text);
    firstComplete = false;
}

// Blocks "AB12" and "CD34" give "AB12-CD34". The lengths are not checked here, so two empty fields
// give just the separator.
std::string CodeEntryDialog::GetCode() const {
    return firstField->GetText() + std::string(kSeparator) + secondField->GetText();
}

// Both lengths are read from the fields, since a change in one block can complete or break the
// pair. Text that is already in upper case is not written back, so a change event raised by the
// rewrite finds nothing more to do.
void CodeEntryDialog::CheckField(InputField& field, const std::string& text) {
    okButton->SetEnabled(firstField->GetText().size() == kBlockLength && secondField->GetText().size() == kBlockLength,
                         false);
    if (const std::string upper = Upper(text); upper != text) {
        field.SetText(upper);
    }
}

// Moves on only when the first block becomes complete while the player is in that field. Going
// from "AB1" to "AB12" starts the move; a further change that leaves four characters does not.
void CodeEntryDialog::OnFirstFieldChanged(const std::string& text) {
    const bool complete = text.size() == kBlockLength;
    if (complete && firstField->IsFocused() && !firstComplete) {
        StartCoroutine(FocusSecondField());
    }
    // Stored before CheckField, whose upper-case rewrite may bring control back into this handler
    // with four characters still in place. With the old value the move to the second field could
    // start twice.
    firstComplete = complete;
    CheckField(*firstField, text);
}

void CodeEntryDialog::OnSecondFieldChanged(const std::string& text) {
    CheckField(*secondField, text);
}

// Leaves the first field, then empties and selects the second one a frame later and activates it
// two frames after that. Completing the first block again therefore discards whatever the second
// one held.
Routine CodeEntryDialog::FocusSecondField() {
    firstField->DeactivateInputField();
    co_await NextFrame();
    secondField->SetText("");
    secondField->Select();
    co_await NextFrame();
    co_await NextFrame();
    secondField->ActivateInputField();
}

void CodeEntryDialog::OnOk() {
    if (!IsOpen()) {
        return;
    }
    // Closed first, so that the action may open the next dialog; the code stays readable in the fields.
    const Action action = data.onConfirm;
    Close(false);
    // The action is called through a local copy because it may show this dialog again, and OnShow
    // would then overwrite data while the action is still running. An empty action is skipped.
    if (action) {
        action();
    }
}

// With a single button the back key does nothing either, since Hide leads here; the dialog then
// waits for OK.
void CodeEntryDialog::OnCancel() {
    if (!IsOpen() || data.singleButton) {
        return;
    }
    const Action action = data.onCancel;
    Close(false);
    if (action) {
        action();
    }
}

// Stops a FocusSecondField that is still waiting for its frames, so it cannot activate a field of
// a closed dialog.
void CodeEntryDialog::DoClose(bool keep) {
    StopAllCoroutines();
    PopupView::DoClose(keep);
}

// All of these references are used without a null check, hence none is optional.
void CodeEntryDialog::DescribeFields(FieldTable<CodeEntryDialog>& fields) {
    fields.Inherit<BasePopupView>();
    fields.Require("titleFirst", &CodeEntryDialog::titleFirst);
    fields.Require("titleRest", &CodeEntryDialog::titleRest);
    fields.Require("message", &CodeEntryDialog::message);
    fields.Require("firstField", &CodeEntryDialog::firstField);
    fields.Require("secondField", &CodeEntryDialog::secondField);
    fields.Require("okButton", &CodeEntryDialog::okButton);
    fields.Require("cancelButton", &CodeEntryDialog::cancelButton);
}

SITEWORK_COMPONENT(CodeEntryDialog);

} // namespace sitework
