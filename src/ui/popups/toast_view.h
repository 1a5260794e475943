/// Shows a toast: it fades in, stays its seconds of game time, fades out and closes, running the toast's action;
/// a tap closes it at once.
#pragma once

#include "ui/popups/popup_view.h"
#include "ui/popups/toast_data.h"

namespace sitework {

class AnimatedButton;
class Text;
class UIStateAnimator;

class ToastView : public PopupView<ToastData> {
public:
    void Initialize() override;
    void DoClose(bool keep) override;

    Ref<AnimatedButton> tapArea;
    /// Taken from the tap area's caption when left empty.
    Ref<Text> label;
    Ref<UIStateAnimator> toastAnimator;

    static void DescribeFields(FieldTable<ToastView>& fields);

protected:
    void OnShow(const ToastData& record) override;

private:
    Routine DisplayTimer();
    void OnShown();
    void OnFadedOut() { DoClose(false); }

    float displaySeconds = ToastData::kDefaultSeconds;
};

} // namespace sitework
