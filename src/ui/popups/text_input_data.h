/// A dialog that asks for one or two lines of text, with the callbacks of its answers.
#pragma once

#include "ui/popups/answered_popup_data.h"

namespace sitework {

struct TextInputData : AnsweredPopupData {
    /// Only the confirm button shows; there is no way to cancel.
    bool singleButton = false;
    /// Any text of up to `kFreeTextLimit` characters, confirmed once it is not empty, in place of a code.
    bool freeText = false;
    static constexpr int kFreeTextLimit = 200;
};

} // namespace sitework
