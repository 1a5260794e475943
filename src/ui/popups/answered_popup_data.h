/// What a dialog and a question for text share: a title and a text, and two answers, each with the words on its button
/// and the callback it runs once the popup has left the screen.
#pragma once

#include "engine_api/objects/delegate.h"
#include "ui/popups/popup_data.h"

#include <string>

namespace sitework {

struct AnsweredPopupData : PopupData {
    UISoundId SoundId() const override { return UISoundId::Dialog; }

    std::string title;
    std::string text;
    Action onConfirm;
    Action onCancel;
    std::string confirmText;
    std::string cancelText;
};

} // namespace sitework
