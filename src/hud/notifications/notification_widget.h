/// Shows the game's short reward notifications one at a time: each kind has its own panel that comes in, holds and
/// goes in a fixed sequence of animator steps, after which the view closes and the next queued one may show. An
/// achievement interrupted before its content is fully shown is kept and shown again from the start.
#pragma once

#include "career/notifications/reward_notices.h"
#include "hud/notifications/reward_data.h"
#include "ui/animation/ui_state.h"
#include "ui/popups/popup_view.h"

#include <string>
#include <vector>

namespace sitework {

class GameObject;
class Image;
class Text;
class UIStateAnimator;

class NotificationWidget : public PopupView<RewardData>, public IRewardNotices {
public:
    /// Put before the name of a message's end kind to name its text.
    static constexpr std::string_view kMessageTextPrefix = "RewardMessage";

    void Initialize() override;
    void DoClose(bool keep) override;
    bool KeepWhenInterrupted() const override;

    void ShowRewardPopup(Location& location) override;
    void ShowRewardPopup(const Achievement& achievement, std::int32_t tier) override;
    void ShowRewardPopup(std::int32_t messageId, std::int32_t value) override;

    RewardKind GetCurrentKind() const { return currentKind; }

    Ref<GameObject> locationPanel;
    float locationMoveDuration = 0.5f;
    float locationHoldTime = 2.0f;
    Ref<Image> locationIcon;
    Ref<Text> locationLevelText;
    Ref<Text> locationKindText;
    Ref<UIStateAnimator> locationAnimator;

    Ref<GameObject> achievementPanel;
    float frameShowDuration = 0.25f;
    float frameHideDuration = 0.5f;
    float contentShowDuration = 0.5f;
    float contentActiveDuration = 0.25f;
    /// Short, so that the frame is not long an empty box before its words come in.
    float frameHoldTime = 0.15f;
    float contentHoldTime = 2.0f;
    Ref<Image> achievementIcon;
    Ref<Text> achievementText;
    Ref<UIStateAnimator> frameAnimator;
    Ref<UIStateAnimator> contentAnimator;

    Ref<GameObject> messagePanel;
    float messageMoveDuration = 0.25f;
    float messageHoldTime = 1.0f;
    float messageValueHoldTime = 2.0f;
    Ref<Text> messageText;
    Ref<UIStateAnimator> messageAnimator;

    static void DescribeFields(FieldTable<NotificationWidget>& fields);

protected:
    void OnShow(const RewardData& record) override;
    void OnDestroy() override;

private:
    /// One animator change of a sequence, and the unscaled seconds to wait after it.
    struct Step {
        Ref<UIStateAnimator> animator;
        UIState state = UIState::Normal;
        float seconds = 0.0f;
        float holdAfter = 0.0f;
    };

    void ShowLocation(const RewardData& record);
    void ShowAchievement(const RewardData& record);
    void ShowMessage(const RewardData& record);
    void Play(std::vector<Step> steps);
    void RunStep(std::size_t index);
    Routine HoldThenRun(float seconds, std::size_t next);
    std::vector<Ref<UIStateAnimator>> Animators() const;
    void HidePanels();

    RewardKind currentKind = RewardKind::None;
    std::vector<Step> sequence;
};

} // namespace sitework
