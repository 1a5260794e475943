/// Asks for a code of two blocks of four letters or digits, typed into two fields: the title in two lines split at its
/// first space, a message, the fields and OK (with Cancel unless the record has a single button). Letters show in
/// upper case, the fourth letter of the first block moves on to the second, and OK waits for both blocks. OK and
/// Cancel close the dialog first and then run their action.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "ui/popups/popup_view.h"
#include "ui/popups/text_input_data.h"
#include "ui/popups/text_input_view.h"

#include <string>
#include <string_view>

namespace sitework {

class AnimatedButton;
class InputField;
class Text;

class CodeEntryDialog final : public PopupView<TextInputData>, public ITextInputView {
public:
    /// Letters in each block.
    static constexpr std::size_t kBlockLength = 4;
    /// Between the two blocks of the code handed on.
    static constexpr std::string_view kSeparator = "-";

    Ref<Text> titleFirst;
    Ref<Text> titleRest;
    Ref<Text> message;
    Ref<InputField> firstField;
    Ref<InputField> secondField;
    Ref<AnimatedButton> okButton;
    Ref<AnimatedButton> cancelButton;

    static void DescribeFields(FieldTable<CodeEntryDialog>& fields);

    void Initialize() override;
    /// Both blocks joined by the separator.
    std::string GetCode() const;
    std::string InputText() const override { return GetCode(); }
    void OnOk();
    void OnCancel();
    /// The back key cancels, as the Cancel button does.
    void Hide() override { OnCancel(); }
    void DoClose(bool keep) override;

protected:
    void OnShow(const TextInputData& record) override;

private:
    void OnFirstFieldChanged(const std::string& text);
    void OnSecondFieldChanged(const std::string& text);
    /// OK once both blocks are whole, and the field's letters in upper case.
    void CheckField(InputField& field, const std::string& text);
    Routine FocusSecondField();

    TextInputData data;
    bool firstComplete = false;
};

} // namespace sitework
