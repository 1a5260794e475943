/// A box that the player types into.
#pragma once

#include "engine_api/canvas/widgets/selectable.h"
#include "engine_api/objects/event.h"

#include <memory>
#include <string>
#include <string_view>

namespace sitework {

class RectTransform;
class Text;

namespace engine {
class TextEditor;
}

enum class InputContentType { Standard, IntegerNumber, Password };

/// Texts are UTF-8; positions and the limit count characters.
class InputField : public Selectable,
                   public IPointerClickHandler,
                   public IDragHandler,
                   public IUpdateSelectedHandler,
                   public ISubmitHandler {
public:
    /// Gets the text so far, the place and a new character; returns the character to insert, or 0 to refuse it.
    using Validator = Delegate<char32_t(const std::string& text, int index, char32_t character)>;

    /// Raised on every change, also one made by code.
    Event<const std::string&> onValueChanged;
    /// Raised when the field gives up the keyboard. Escape first brings back the text that it had when it took it.
    Event<const std::string&> onEndEdit;
    /// Raised after `onEndEdit` when Return or Enter ended the edit of a single-line field, as the player's "done".
    Event<const std::string&> onSubmitted;

    InputField();
    ~InputField() override;

    const std::string& GetText() const { return text; }
    /// The text is filtered as if it were typed.
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);

    /// 0 for none.
    int CharacterLimit() const { return characterLimit; }
    void SetCharacterLimit(int value);
    void SetContentType(InputContentType value);
    void SetValidator(Validator value) { validator = std::move(value); }

    /// Shown while the field is empty.
    Ref<Text> Placeholder() const { return placeholder; }

    bool IsFocused() const { return focused; }
    /// Takes the keyboard, with all the text selected.
    void ActivateInputField();
    void DeactivateInputField();
    int CaretPosition() const;

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerClick(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnUpdateSelected() override;
    void OnSubmit() override;

    static void DescribeFields(FieldTable<InputField>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Type(engine::TextEditor& target, std::string_view typed) const;
    char32_t Validate(const engine::TextEditor& target, char32_t character) const;
    void ReadEditingKeys();
    void Commit();
    void PlaceCaret(Vector2 screenPoint, bool select);
    void ShowText();
    void ShowCaret();
    Vector2 PointOf(std::size_t position) const;

    /// Its parent is the masked area within which it slides to keep the caret in sight.
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    /// Children of the text, with their pivots at the left.
    Ref<RectTransform> caret;
    Ref<RectTransform> selection;
    std::string text;
    InputContentType contentType = InputContentType::Standard;
    int characterLimit = 0;
    /// Return starts a new line instead of ending the edit.
    bool multiLine = false;

    Validator validator;
    std::unique_ptr<engine::TextEditor> editor;
    std::string textBeforeEdit;
    bool focused = false;
    float blinkStart = 0.0f;
};

} // namespace sitework
