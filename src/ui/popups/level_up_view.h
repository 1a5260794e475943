/// Shows the level the player has reached, or a bonus level, until the player presses OK.
#pragma once

#include "data/localization/text_id.h"
#include "texts/interface.h"
#include "ui/popups/level_up_data.h"
#include "ui/popups/popup_view.h"

namespace sitework {

class AnimatedButton;
class Text;
class UIStateAnimator;

class LevelUpView : public PopupView<LevelUpData> {
public:
    void Initialize() override;
    void DoClose(bool keep) override;
    /// The OK button: fades out, then closes.
    void Hide() override;
    /// The Return key, as the OK button.
    void Confirm() override { Hide(); }

    Ref<Text> titleText;
    Ref<Text> levelText;
    Ref<AnimatedButton> okButton;
    Ref<UIStateAnimator> levelAnimator;
    /// Seconds.
    float fadeDuration = 0.25f;
    TextId titleId = text::kLevelReached;

    static void DescribeFields(FieldTable<LevelUpView>& fields);

protected:
    void OnShow(const LevelUpData& record) override;
};

} // namespace sitework
