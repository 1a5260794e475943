/// Asks for a six-digit code: a title in two lines split at its first space, a message, a number field and OK (with
/// Cancel unless the record has a single button). OK stays disabled until exactly six characters are typed, or, for a
/// record that asks for free text, until anything is.
#pragma once

#include "engine_api/math/vector2.h"
#include "ui/popups/popup_view.h"
#include "ui/popups/text_input_data.h"
#include "ui/popups/text_input_view.h"

#include <string>

namespace sitework {

class AnimatedButton;
class InputField;
class Text;
class UIStateAnimator;

class CodeEntryView : public PopupView<TextInputData>, public ITextInputView {
public:
    /// The length of a code that can be confirmed.
    static constexpr std::size_t kCodeLength = 6;
    /// The field's width for free text.
    static constexpr float kFreeTextWidth = 540.0f;

    void Initialize() override;
    std::string GetText() const;
    std::string InputText() const override { return GetText(); }
    void OnTextChanged(const std::string& text);
    void OnOk();
    void OnCancel();
    /// The back key cancels, as the Cancel button does.
    void Hide() override { OnCancel(); }
    /// Fades in, or out and then closes dropping the record.
    void Animate(bool show);
    void DoClose(bool keep) override;

    /// The index of the title's first space, -1 before a record was shown.
    std::int32_t TitleSplit() const { return splitIndex; }
    const TextInputData& Current() const { return data; }

    Ref<Text> titleFirst;
    Ref<Text> titleRest;
    Ref<Text> message;
    Ref<InputField> input;
    Ref<AnimatedButton> okButton;
    Ref<AnimatedButton> cancelButton;
    Ref<UIStateAnimator> animator;
    /// Seconds.
    float animDuration = 0.25f;

    static void DescribeFields(FieldTable<CodeEntryView>& fields);

protected:
    void OnShow(const TextInputData& record) override;

private:
    TextInputData data;
    std::int32_t splitIndex = -1;
    /// The field's own limit, size and hint, for codes.
    int codeLimit = 0;
    Vector2 codeFieldSize;
    std::string codeHint;
};

} // namespace sitework
