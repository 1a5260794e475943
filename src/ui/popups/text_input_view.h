/// What the popup manager reads of a text input dialog: the text typed into it. The dialogs themselves belong to
/// the screens that use them.
#pragma once

#include <string>

namespace sitework {

class ITextInputView {
public:
    virtual std::string InputText() const = 0;

protected:
    ~ITextInputView() = default;
};

} // namespace sitework
