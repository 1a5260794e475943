/// A dialog that asks for one or two lines of text, with the callbacks of its answers.
#pragma once

#include "engine_api/objects/delegate.h"
#include "ui/popups/popup_data.h"

#include <string>

namespace sitework {

struct TextInputData : PopupData {
    UISoundId SoundId() const override { return UISoundId::Dialog; }

    std::string title;
    std::string text;
    Action onConfirm;
    Action onCancel;
    std::string confirmText;
    std::string cancelText;
    /// Only the confirm button shows; there is no way to cancel.
    bool singleButton = false;
    /// Any text of up to `kFreeTextLimit` characters, confirmed once it is not empty, in place of a code.
    bool freeText = false;
    static constexpr int kFreeTextLimit = 200;
};

} // namespace sitework
