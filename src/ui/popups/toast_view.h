/// Shows a toast: it fades in, stays its seconds of game time, fades out and closes, running the toast's action;
/// a tap closes it at once, unless a list or a menu covers the play, whose rows under the toast take the press.
#pragma once

#include "ui/popups/popup_view.h"
#include "ui/popups/toast_data.h"

namespace sitework {

class AnimatedButton;
class CanvasGroup;
class Text;
class UIStateAnimator;

class ToastView : public PopupView<ToastData> {
public:
    void Initialize() override;
    void DoClose(bool keep) override;
    /// Over a list or a menu the toast lets every press through to what it covers and leaves on its time.
    void SetPressesPassThrough(bool passThrough);
    bool TakesPresses() const;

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
    /// The tap area's group, which lets presses through while the play is covered.
    Ref<CanvasGroup> pressGroup;
};

} // namespace sitework
