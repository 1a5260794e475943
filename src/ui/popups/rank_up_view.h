/// Shows the level the player has just reached, with the name of the rank that comes with it, until Close is
/// pressed. Bonus levels past the last one have a view of their own.
#pragma once

#include "data/localization/text_id.h"
#include "ui/popups/level_up_data.h"
#include "ui/popups/popup_view.h"

namespace sitework {

class AnimatedButton;
class Text;
class UIStateAnimator;

class RankUpView : public PopupView<LevelUpData> {
public:
    /// Rank names are every other text from here on, one for each of the levels 1 to 20.
    static constexpr std::int32_t kFirstRankText = 2627;
    static constexpr std::int32_t kTopLevel = 20;

    void Initialize() override;
    /// The name of the rank of that level; levels outside 1 to 20 take the top rank's.
    static TextId GetRankTextId(std::int32_t level);
    void Hide() override { Animate(false); }
    /// The Return key, as the Close button.
    void Confirm() override { Animate(false); }
    /// Fades in, or out and then closes.
    void Animate(bool show);
    void DoClose(bool keep) override;

    Ref<Text> rankText;
    Ref<Text> levelText;
    Ref<AnimatedButton> closeButton;
    Ref<UIStateAnimator> animator;
    /// Seconds.
    float animDuration = 0.25f;

    static void DescribeFields(FieldTable<RankUpView>& fields);

protected:
    void OnShow(const LevelUpData& record) override;
};

} // namespace sitework
