/// Shows every message, confirmation and information text of the game, one at a time: a title in two lines split
/// at its first space, the body, and one, two or no buttons. A press fades the dialog out and only then runs the
/// chosen callback; a dialog without buttons closes when touched anywhere.
#pragma once

#include "engine_api/math/vector2.h"
#include "ui/popups/dialog_data.h"
#include "ui/popups/popup_view.h"

namespace sitework {

class AnimatedButton;
class LayoutElement;
class RectTransform;
class Text;
class UIStateAnimator;

class DialogView : public PopupView<DialogData> {
public:
    /// Canvas units of the dialog's width by screen.
    static constexpr float kSmallScreenWidth = 960.0f;
    static constexpr float kWideScreenWidth = 1080.0f;
    static constexpr float kWidth = 1400.0f;
    static constexpr Vector2 kBodySizeWithButtons{900.0f, 0.0f};
    static constexpr Vector2 kBodyPositionWithButtons{75.0f, 0.0f};
    static constexpr Vector2 kBodySizeWithoutButtons{1000.0f, 0.0f};
    static constexpr Vector2 kBodyPositionWithoutButtons{150.0f, 0.0f};

    void Initialize() override;
    void OnConfirmClicked();
    /// Only a two-button dialog has a cancel answer.
    void OnCancelClicked();
    /// The back key: a two-button dialog waits for an explicit answer; any other confirms.
    void ConfirmUnlessTwoButtons();
    void Hide() override { ConfirmUnlessTwoButtons(); }
    /// The Return key answers as the highlighted button, OK or Yes, does.
    void Confirm() override { OnConfirmClicked(); }
    /// Fades in, or out and then closes.
    void Animate(bool showing);
    /// Closes at once; unless `skipCallback`, the record is dropped and the chosen callback runs.
    void HideDialog(bool skipCallback);

    /// Where the title splits: the index of its first space, -1 before any was shown.
    std::int32_t TitleSplit() const { return titleSplit; }
    const DialogData& Current() const { return current; }

    Ref<Text> titleFirst;
    Ref<Text> titleRest;
    Ref<Text> bodyText;
    Ref<AnimatedButton> confirmButton;
    Ref<AnimatedButton> cancelButton;
    Ref<UIStateAnimator> animator;
    /// Seconds.
    float animationSeconds = 0.25f;
    Ref<AnimatedButton> dismissButton;
    /// Tells the player how to close a dialog without buttons; shown only for one.
    Ref<GameObject> dismissHint;
    Ref<GameObject> titleArea;
    Ref<GameObject> buttonArea;
    Ref<RectTransform> contentRect;
    Ref<LayoutElement> layoutElement;
    /// Canvas units: the dialog's width on a small, a wide and any other screen.
    float smallScreenWidth = kSmallScreenWidth;
    float wideScreenWidth = kWideScreenWidth;
    float width = kWidth;
    /// The body area moves and widens when the buttons are away; a prefab that lays the body out itself leaves it.
    bool resizeContent = true;

    static void DescribeFields(FieldTable<DialogView>& fields);

protected:
    void OnShow(const DialogData& record) override;

private:
    void Choose(Action callback);

    DialogData current;
    std::int32_t titleSplit = -1;
};

} // namespace sitework
