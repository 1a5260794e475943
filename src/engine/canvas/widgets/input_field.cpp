// A box that the player types into.
#include "engine_api/canvas/widgets/input_field.h"

#include "engine/canvas/text/text_layout.h"
#include "engine/canvas/widgets/text_editor.h"
#include "engine_api/canvas/events/event_system.h"
#include "engine_api/canvas/rect_transform_utility.h"
#include "engine_api/canvas/text.h"
#include "engine_api/input/input.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"

#include <cmath>

namespace sitework {

// Turns key presses, typed characters and pointer input into an edited string, and shows it with a
// caret and a selection box. The editor holds the characters, caret and selection during an edit;
// text is the UTF-8 copy that events report, and Commit brings it up to date. ActivateInputField
// starts an edit, OnUpdateSelected carries it on and DeactivateInputField ends it. Typed and
// assigned text both pass through Type and Validate, so the same rules hold for both. ShowText
// redraws the text and then calls ShowCaret.
SITEWORK_ENUM_NAMES(InputContentType, Standard, IntegerNumber, Password);

namespace {

constexpr char32_t kPasswordDot = U'\u2022';
/// Seconds the caret is shown, and then hidden.
constexpr float kBlinkHalfPeriod = 0.5f;

std::u32string Decode(std::string_view text) {
    return engine::DecodeUtf8(text);
}

} // namespace

void InputField::DescribeFields(FieldTable<InputField>& fields) {
    fields.Inherit<Selectable>();
    fields.Add("textComponent", &InputField::textComponent);
    fields.Add("placeholder", &InputField::placeholder);
    fields.Add("caret", &InputField::caret);
    fields.Add("selection", &InputField::selection);
    fields.Add("text", &InputField::text);
    fields.Add("contentType", &InputField::contentType);
    fields.Add("characterLimit", &InputField::characterLimit);
    fields.Add("multiLine", &InputField::multiLine);
}
SITEWORK_COMPONENT(InputField);

InputField::InputField() : editor(std::make_unique<engine::TextEditor>()) {}

// Defined here, where text_editor.h makes TextEditor a complete type, as the unique_ptr needs to
// delete it.
InputField::~InputField() = default;

// Returns the character to insert, or 0 to refuse it. It judges the text as it would be without
// the selection, which the new character is to replace.
char32_t InputField::Validate(const engine::TextEditor& target, char32_t character) const {
    // Control characters such as a tab are dropped; a line feed passes in a multi-line field.
    if (character < U' ' && !(multiLine && character == U'\n')) {
        return 0;
    }
    const std::size_t index = target.SelectionBegin();
    if (contentType == InputContentType::IntegerNumber) {
        const std::u32string rest = target.Unselected();
        const bool digit = character >= U'0' && character <= U'9';
        // A minus passes only at the very start and only once. With all of "-5" selected, rest is
        // empty, so a new minus is accepted.
        const bool sign = character == U'-' && index == 0 && rest.find(U'-') == std::u32string::npos;
        if (!digit && !sign) {
            return 0;
        }
        if (digit && index == 0 && !rest.empty() && rest.front() == U'-') {
            return 0; // nothing goes before the sign
        }
    }
    // The validator runs last, on characters that passed the rules above. Its index counts
    // characters, although the text it gets is UTF-8. What it returns is inserted in place of the
    // typed character, and 0 drops it.
    if (validator) {
        return validator(engine::EncodeUtf8(target.Unselected()), static_cast<int>(index), character);
    }
    return character;
}

// Works on the editor it is given, so that SetTextWithoutNotify can filter into a scratch one. A
// refused character is skipped and the rest still go in: "1a2" in an integer field gives "12".
void InputField::Type(engine::TextEditor& target, std::string_view typed) const {
    for (const char32_t character : Decode(typed)) {
        const char32_t accepted = Validate(target, character);
        if (accepted == 0) {
            continue;
        }
        // Selected characters don't count toward the limit. With a limit of 5 and 5 characters, 2
        // of them selected, kept is 3 and the character goes in.
        const std::size_t kept = target.Length() - (target.SelectionEnd() - target.SelectionBegin());
        if (characterLimit > 0 && kept >= static_cast<std::size_t>(characterLimit)) {
            continue;
        }
        target.Insert(accepted);
    }
}

void InputField::SetText(std::string_view value) {
    // Compares the filtered result, not the value passed in: an integer field that holds "12"
    // raises nothing when set to "1a2".
    const std::string before = text;
    SetTextWithoutNotify(value);
    if (text != before) {
        onValueChanged.Raise(text);
    }
}

void InputField::SetTextWithoutNotify(std::string_view value) {
    // The value may be a view of text itself, as when OnEnable calls this, so it is read to the
    // end before text is overwritten.
    engine::TextEditor filtered;
    Type(filtered, value);
    text = engine::EncodeUtf8(filtered.Characters());
    const std::size_t caretAt = editor->Caret();
    editor->SetCharacters(filtered.Characters());
    // The caret stays where it was unless the new text is shorter: from 8 it goes to 5 in a text
    // of 5 characters.
    editor->MoveTo(std::min(caretAt, editor->Length()), false);
    ShowText();
}

void InputField::SetCharacterLimit(int value) {
    // A negative limit becomes 0, which Type takes as no limit. Setting the text again applies the
    // new limit: 3 cuts "abcde" to "abc" and raises onValueChanged.
    characterLimit = std::max(0, value);
    SetText(text);
}

void InputField::SetContentType(InputContentType value) {
    contentType = value;
    SetText(text);
}

int InputField::CaretPosition() const {
    return static_cast<int>(editor->Caret());
}

void InputField::ActivateInputField() {
    if (focused || !AcceptsInput()) {
        return;
    }
    // Set before SetSelected below: OnSelect calls this method again, and that call must return at
    // once.
    focused = true;
    textBeforeEdit = text;
    editor->SetCharacters(Decode(text));
    editor->SelectAll();
    blinkStart = Time::UnscaledTime();
    Input::SetTextEntryActive(true);
    if (EventSystem::Selected() != Ref<GameObject>(GetGameObject())) {
        EventSystem::SetSelected(GetGameObject());
    }
    ShowText();
}

// Leaves the field selected in the event system. A second call does nothing, so onEndEdit is
// raised once for each edit, even when both OnDeselect and OnDisable come here.
void InputField::DeactivateInputField() {
    if (!focused) {
        return;
    }
    // Cleared before ShowText, which then draws from text and hides the caret and the selection.
    focused = false;
    Input::SetTextEntryActive(false);
    editor->MoveTo(editor->Caret(), false);
    ShowText();
    onEndEdit.Raise(text);
}

void InputField::Commit() {
    const std::string edited = engine::EncodeUtf8(editor->Characters());
    if (edited != text) {
        text = edited;
        onValueChanged.Raise(text);
    }
}

void InputField::ReadEditingKeys() {
    const bool select = Input::IsShiftHeld();
    if (Input::GetKeyRepeat(KeyCode::Backspace)) {
        editor->EraseBackward();
    }
    if (Input::GetKeyRepeat(KeyCode::Delete)) {
        editor->EraseForward();
    }
    if (Input::GetKeyRepeat(KeyCode::LeftArrow)) {
        editor->MoveLeft(select);
    }
    if (Input::GetKeyRepeat(KeyCode::RightArrow)) {
        editor->MoveRight(select);
    }
    if (Input::GetKeyDown(KeyCode::Home)) {
        editor->MoveTo(0, select);
    }
    if (Input::GetKeyDown(KeyCode::End)) {
        editor->MoveTo(editor->Length(), select);
    }
    if (Input::IsControlHeld() && Input::GetKeyDown(KeyCode::A)) {
        editor->SelectAll();
    }
}

void InputField::OnUpdateSelected() {
    if (!focused) {
        return;
    }
    // A controller's B and A end the edit as Escape and Return do: it has no other way out of the field.
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::PadB)) {
        // Puts back the text from the start of the edit. Commit must come before the deactivation,
        // so that onEndEdit reports the restored text.
        editor->SetCharacters(Decode(textBeforeEdit));
        Commit();
        DeactivateInputField();
        return;
    }
    const bool enter = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter);
    if ((enter || Input::GetKeyDown(KeyCode::PadA)) && !multiLine) {
        // Listeners hear onEndEdit first and onSubmitted second. Changes of earlier frames are
        // already in text, as each was committed in its own frame.
        DeactivateInputField();
        onSubmitted.Raise(text);
        return;
    }
    const std::u32string before = editor->Characters();
    const std::size_t caretBefore = editor->Caret();
    const bool hadSelection = editor->HasSelection();
    ReadEditingKeys();
    // With Control held, typed text is ignored, so that a shortcut such as Control+A does not also
    // insert a letter.
    if (!Input::IsControlHeld()) {
        Type(*editor, Input::TypedText());
    }
    if (enter && multiLine) {
        // Goes through Type, so the character limit and the validator apply to a line break too.
        Type(*editor, "\n");
    }
    const bool moved = editor->Caret() != caretBefore || editor->HasSelection() != hadSelection;
    if (editor->Characters() != before) {
        Commit();
        ShowText();
    } else {
        // Restarting the blink keeps the caret in sight while it moves. ShowCaret runs even when
        // nothing changed, since the blinking depends on it.
        if (moved) {
            blinkStart = Time::UnscaledTime();
        }
        ShowCaret();
    }
}

void InputField::ShowText() {
    if (textComponent) {
        std::u32string shown = focused ? editor->Characters() : Decode(text);
        if (contentType == InputContentType::Password) {
            // One dot for each character, so that positions in the editor and in the shown text
            // agree.
            shown.assign(shown.size(), kPasswordDot);
        }
        TextStyle style = textComponent->Style();
        // Typed markup must appear as it was typed, not be applied as formatting.
        style.richText = false;
        textComponent->SetStyle(style);
        textComponent->SetText(engine::EncodeUtf8(shown));
    }
    if (placeholder) {
        placeholder->SetEnabled(text.empty() && !(focused && editor->Length() > 0));
    }
    blinkStart = Time::UnscaledTime();
    ShowCaret();
}

// Needs a textComponent, which ShowCaret checks first. Sums the UTF-8 lengths of the shown
// characters before the position: position 2 of a password is byte 6, as each dot takes 3 bytes.
Vector2 InputField::PointOf(std::size_t position) const {
    // The byte at which the character starts in what the text shows.
    const std::u32string& characters = editor->Characters();
    std::size_t byte = 0;
    for (std::size_t i = 0; i < std::min(position, characters.size()); ++i) {
        const char32_t shown = contentType == InputContentType::Password ? kPasswordDot : characters[i];
        byte += engine::EncodeUtf8(std::u32string_view(&shown, 1)).size();
    }
    return textComponent->CaretPosition(byte);
}

void InputField::ShowCaret() {
    if (!textComponent) {
        return;
    }
    // One cycle lasts 1 second: 1.2 seconds after blinkStart the remainder is 0.2, below 0.5, and
    // the caret shows.
    const bool blinkOn = std::fmod(Time::UnscaledTime() - blinkStart, 2 * kBlinkHalfPeriod) < kBlinkHalfPeriod;
    const float lineHeight = textComponent->LineHeight();
    const Vector2 pivotShare = RectTransform::Of(*textComponent).Pivot();
    if (caret) {
        const bool visible = focused && !editor->HasSelection() && blinkOn;
        if (caret->GetGameObject().IsActiveSelf() != visible) {
            caret->GetGameObject().SetActive(visible);
        }
        if (visible) {
            caret->SetAnchors(pivotShare, pivotShare);
            caret->SetPivot({0, 0.5f});
            caret->SetAnchoredPosition(PointOf(editor->Caret()));
            // Keeps a width already set on the caret and falls back to 2 when there is none.
            caret->SetSizeDelta({caret->SizeDelta().x > 0 ? caret->SizeDelta().x : 2.0f, lineHeight});
        }
    }
    if (selection) {
        const bool visible = focused && editor->HasSelection();
        if (selection->GetGameObject().IsActiveSelf() != visible) {
            selection->GetGameObject().SetActive(visible);
        }
        if (visible) {
            const Vector2 from = PointOf(editor->SelectionBegin());
            const Vector2 to = PointOf(editor->SelectionEnd());
            selection->SetAnchors(pivotShare, pivotShare);
            selection->SetPivot({0, 0.5f});
            selection->SetAnchoredPosition(from);
            selection->SetSizeDelta({std::max(0.0f, to.x - from.x), lineHeight});
        }
    }
}

void InputField::PlaceCaret(Vector2 screenPoint, bool select) {
    if (!textComponent) {
        return;
    }
    Vector2 local;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform::Of(*textComponent), screenPoint, {}, local);
    const std::size_t byte = textComponent->IndexAt(local);
    // Count the characters that start before that byte of what is shown.
    const std::string shown = textComponent->GetText();
    std::vector<std::uint32_t> starts;
    engine::DecodeUtf8(shown, &starts);
    // For shown text "aéb" the starts are 0, 1 and 3; byte 3 has two starts before it, so the
    // position is 2. A byte past the last start gives the end of the text.
    const auto position =
        static_cast<std::size_t>(std::lower_bound(starts.begin(), starts.end(), byte) - starts.begin());
    editor->MoveTo(position, select);
    blinkStart = Time::UnscaledTime();
    ShowCaret();
}

void InputField::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (!Accepts(event)) {
        return;
    }
    // Read before SetSelected, which can start the edit through OnSelect. The press that starts an
    // edit thus leaves the whole text selected, and a later one places the caret.
    const bool wasFocused = focused;
    EventSystem::SetSelected(GetGameObject());
    if (wasFocused) {
        PlaceCaret(event.position, Input::IsShiftHeld());
    }
}

void InputField::OnPointerClick(PointerEventData& event) {
    // Resumes editing in a field that stayed selected after Return or Escape ended its edit.
    if (Accepts(event) && !focused) {
        ActivateInputField();
    }
}

void InputField::OnDrag(PointerEventData& event) {
    if (focused && event.IsPrimary()) {
        PlaceCaret(event.position, true);
    }
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
    Selectable::OnDeselect();
}

void InputField::OnSubmit() {
    if (!focused) {
        ActivateInputField();
    }
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    // Runs the stored text through the field's rules and shows it, without raising onValueChanged.
    SetTextWithoutNotify(text);
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

} // namespace sitework
