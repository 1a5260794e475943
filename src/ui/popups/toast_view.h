/// Shows a toast: it fades in, stays its seconds of game time, fades out and closes, running the toast's action;
/// a tap closes it at once, unless a list or a menu covers the play, whose rows under the toast take the press. It
/// stands under the HUD's buttons at the top, or on the spot that the open menu or list keeps free for it, clear of the
/// title of the window that the player reads; over the play, just under the mission's message panel when that reaches
/// under it.
#pragma once

#include "engine_api/math/vector2.h"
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
    /// Moves the view's frame, and the toast in it, from where the toast stands over the play onto the spot that
    /// the open menu keeps for it (`PopupManager::HoldToastSpot`), of the spot's size; with none, under the mission's
    /// message panel when the two would overlap, or back.
    void Place();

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
    /// Where the toast stands over the play, under the frame's top edge, and its size.
    Vector2 homePosition;
    Vector2 homeSize;
};

} // namespace sitework
