// A message, a confirmation or an information text, with the callbacks of its answers.
#include "ui/popups/dialog_data.h"

#include <utility>

namespace sitework {

// The cancel text and action stay empty; the view never reads them for this kind. The arguments
// are taken by value and moved on, so a caller passing temporaries pays for no extra copy.
DialogData DialogData::CreateMessage(std::string title, std::string text, Action onConfirm, std::string confirmText) {
    DialogData data;
    data.title = std::move(title);
    data.text = std::move(text);
    data.onConfirm = std::move(onConfirm);
    data.confirmText = std::move(confirmText);
    data.kind = DialogKind::OneButton;
    return data;
}

// The two-button kind is what makes the view show the cancel button and accept onCancel.
DialogData DialogData::CreateConfirm(std::string title, std::string text, Action onConfirm, Action onCancel,
                                     std::string confirmText, std::string cancelText) {
    DialogData data;
    data.title = std::move(title);
    data.text = std::move(text);
    data.onConfirm = std::move(onConfirm);
    data.onCancel = std::move(onCancel);
    data.confirmText = std::move(confirmText);
    data.cancelText = std::move(cancelText);
    data.kind = DialogKind::TwoButtons;
    return data;
}

// Goes through CreateConfirm, so it stays a two-button dialog and differs only by the id.
DialogData DialogData::CreateChoice(std::string title, std::string text, Action onConfirm, Action onCancel,
                                    std::string confirmText, std::string cancelText, std::int32_t id) {
    DialogData data = CreateConfirm(std::move(title), std::move(text), std::move(onConfirm), std::move(onCancel),
                                    std::move(confirmText), std::move(cancelText));
    data.id = id;
    return data;
}

// The title is left out because the view does not show one for this kind. With no onConfirm set,
// dismissing the text just closes it.
DialogData DialogData::CreateInfo(std::string text) {
    DialogData data;
    data.text = std::move(text);
    data.kind = DialogKind::NoButtons;
    return data;
}

// The action goes into onConfirm because the view sends its dismiss button to the same handler as
// the confirm button.
DialogData DialogData::CreateInfoWithAction(std::string text, Action onConfirm) {
    DialogData data = CreateInfo(std::move(text));
    data.onConfirm = std::move(onConfirm);
    return data;
}

} // namespace sitework
