/// A message, a confirmation or an information text, with the callbacks of its answers. Callbacks run after the
/// dialog has left the screen.
#pragma once

#include "ui/popups/answered_popup_data.h"
#include "ui/popups/dialog_kind.h"

#include <string>

namespace sitework {

struct DialogData : AnsweredPopupData {
    static DialogData CreateMessage(std::string title, std::string text, Action onConfirm, std::string confirmText);
    static DialogData CreateConfirm(std::string title, std::string text, Action onConfirm, Action onCancel,
                                    std::string confirmText, std::string cancelText);
    /// A confirmation whose id merges repeated requests.
    static DialogData CreateChoice(std::string title, std::string text, Action onConfirm, Action onCancel,
                                   std::string confirmText, std::string cancelText, std::int32_t id);
    static DialogData CreateInfo(std::string text);
    static DialogData CreateInfoWithAction(std::string text, Action onConfirm);

    DialogKind kind = DialogKind::OneButton;
};

} // namespace sitework
