// Shows the game's short reward notifications one at a time: each kind has its own panel that comes in, holds and goes
// in a fixed sequence of animator steps, after which the view closes and the next queued one may show.
#include "hud/notifications/notification_widget.h"

#include "career/achievements/achievement_manager.h"
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "hud/interface/ui_manager.h"
#include "hud/map/minimap.h"
#include "locations/core/location.h"
#include "locations/stages/site_stage.h"
#include "missions/runtime/end_kind.h"
#include "texts/career.h"
#include "ui/animation/ui_state_animator.h"

#include <fmt/format.h>

namespace sitework {

// Initialize and DoClose reach the animators through this list, so an animator added to the widget
// belongs here too, or it keeps its last state when a notification closes.
std::vector<Ref<UIStateAnimator>> NotificationWidget::Animators() const {
    return {locationAnimator, frameAnimator, contentAnimator, messageAnimator};
}

// Hides all three panels whatever is showing, so that each Show method only has to turn its own
// panel on.
void NotificationWidget::HidePanels() {
    for (const Ref<GameObject>& panel : {locationPanel, achievementPanel, messagePanel}) {
        panel->SetActive(false);
    }
}

// The widget is offered as the receiver of reward notices last, when its panels and animators are
// already hidden.
void NotificationWidget::Initialize() {
    currentKind = RewardKind::None;
    HidePanels();
    for (const Ref<UIStateAnimator>& animator : Animators()) {
        animator->InitializeHidden();
    }
    RewardNotices::SetView(Ref<IRewardNotices>(this));
}

void NotificationWidget::OnDestroy() {
    // The registration is removed only if it is still this widget's, so one that registered later
    // is not cut off. The cast matters: with two bases, the IRewardNotices part can have another
    // address than the widget itself.
    if (RewardNotices::GetView().Get() == static_cast<IRewardNotices*>(this)) {
        RewardNotices::SetView({});
    }
    PopupView::OnDestroy();
}

// The three overloads only pack their arguments into a RewardData and queue it. The panels are
// filled later, in OnShow, so texts and the place's details are read at the time of showing.
void NotificationWidget::ShowRewardPopup(Location& location) {
    Enqueue(RewardData::ForLocation(location));
}

void NotificationWidget::ShowRewardPopup(const Achievement& achievement, std::int32_t tier) {
    Enqueue(RewardData::ForAchievement(achievement, tier));
}

void NotificationWidget::ShowRewardPopup(std::int32_t messageId, std::int32_t value) {
    Enqueue(RewardData::ForMessage(messageId, value));
}

// An achievement counts as seen once its content animator is in the Active state, which its third
// step asks for. This has to be asked before DoClose, which resets both the kind and the
// animators.
bool NotificationWidget::KeepWhenInterrupted() const {
    return currentKind == RewardKind::Achievement && contentAnimator->CurrentState() != UIState::Active;
}

// The kind is stored before the panel is filled, so KeepWhenInterrupted answers for this record
// from its first step on. None of RewardData's factories makes a record of kind None.
void NotificationWidget::OnShow(const RewardData& record) {
    currentKind = record.kind;
    switch (record.kind) {
    case RewardKind::Location: ShowLocation(record); break;
    case RewardKind::Achievement: ShowAchievement(record); break;
    case RewardKind::Message: ShowMessage(record); break;
    case RewardKind::None: break;
    }
}

void NotificationWidget::ShowLocation(const RewardData& record) {
    locationPanel->SetActive(true);
    const Location* location = record.location.Get();
    // If the place is gone by the time its turn comes, the texts are left alone but the sequence
    // below still plays, so the widget closes itself as usual and does not hold up the queue.
    if (location) {
        // A plot that the company expands to is named, as every plot is "Company site": the player learns which
        // one is theirs now. Another place tells the stage of the site from which it is open; a place open from
        // the start names none.
        if (location->kind == LocationKind::StageYard && LocalizationManager::IsTextName(location->name)) {
            locationLevelText->SetText(location->GetDisplayName());
        } else {
            // A required stage of 0 sets an empty string, which also wipes the stage left by the
            // place shown before.
            locationLevelText->SetText(
                location->requiredStage > 0
                    ? LocalizationManager::GetTextForEnum(static_cast<SiteStage>(location->requiredStage))
                    : std::string());
        }
        locationKindText->SetText(LocalizationManager::GetTextForEnum(location->kind));
        const Ref<UIManager> interface = UIManager::Instance();
        locationIcon->SetSprite(
            interface ? interface->GetSprite(Minimap::IconForKind(static_cast<std::int32_t>(location->kind)))
                      : nullptr);
    }
    // With the default timings this takes 3 seconds: 0.5 to come in, 2 of hold and 0.5 to go out.
    // Normal is the shown state here and Active the one that leaves.
    Play({{locationAnimator, UIState::Normal, locationMoveDuration, locationHoldTime},
          {locationAnimator, UIState::Active, locationMoveDuration, 0.0f}});
}

void NotificationWidget::ShowAchievement(const RewardData& record) {
    achievementPanel->SetActive(true);
    const Achievement& achievement = record.achievement;
    const std::string& name = Localization::GetText(TextId{achievement.GetNameText()});
    // The tier is named only when there is more than one; a single-tier achievement uses the text
    // without a number.
    std::string text = achievement.GetTierCount() > 1
                           ? Localization::Format(TextId{AchievementManager::kUnlockedTierText}, name, record.tier)
                           : Localization::Format(TextId{AchievementManager::kUnlockedText}, name);
    // What the tier pays is said with it: the company's money and experience grow by it beside a job's result.
    const std::int32_t money = achievement.GetPaidMoney(record.tier);
    const std::int32_t experience = achievement.GetPaidExperience(record.tier);
    const std::string amount = ValueTextFormatter::FormatMoney(money);
    const std::string points = ValueTextFormatter::FormatNumber(experience, MoneyColor::None, true, false);
    // A line is added only for what is really paid: 500 of money and no experience takes the
    // second branch, and a tier that pays neither keeps the text as it is.
    if (money > 0 && experience > 0) {
        text += "\n" + Localization::Format(text::kAchievementPaidBoth, amount, points);
    } else if (money > 0) {
        text += "\n" + Localization::Format(text::kAchievementPaidMoney, amount);
    } else if (experience > 0) {
        text += "\n" + Localization::Format(text::kAchievementPaidExperience, points);
    }
    achievementText->SetText(text);
    // The frame comes in first and the content follows inside it. For the content, Active is the
    // fully shown state, while for the frame it is the way out. The content has no leaving step of
    // its own; DoClose hides it after the frame is gone. The defaults add up to 3.65 seconds.
    Play({{frameAnimator, UIState::Normal, frameShowDuration, frameHoldTime},
          {contentAnimator, UIState::Normal, contentShowDuration, 0.0f},
          {contentAnimator, UIState::Active, contentActiveDuration, contentHoldTime},
          {frameAnimator, UIState::Active, frameHideDuration, 0.0f}});
}

void NotificationWidget::ShowMessage(const RewardData& record) {
    messagePanel->SetActive(true);
    // The text is looked up by a name built from the end kind, so a new or renamed kind needs a
    // text with the matching name.
    const std::string text = LocalizationManager::GetTextByName(
        fmt::format("{}{}", kMessageTextPrefix, EnumName(static_cast<EndKind>(record.messageId))));
    // Zero means that the message has no amount. A negative value is an amount too and is shown,
    // coloured by its sign.
    if (record.value == 0) {
        messageText->SetText(text);
    } else {
        messageText->SetText(
            fmt::format("{}\n{}", text, ValueTextFormatter::FormatMoney(record.value, MoneyColor::BySign)));
    }
    // A message with an amount has more to read and holds longer: by default 2.5 seconds in all,
    // against 1.5 without one.
    Play({{messageAnimator, UIState::Normal, messageMoveDuration,
           record.value != 0 ? messageValueHoldTime : messageHoldTime},
          {messageAnimator, UIState::Active, messageMoveDuration, 0.0f}});
}

// The steps are stored in the widget because they are run over many frames, long after the
// caller's list is gone.
void NotificationWidget::Play(std::vector<Step> steps) {
    sequence = std::move(steps);
    RunStep(0);
}

// Each step starts the next from its animator's callback, after a hold if it has one. Running past
// the last step is the normal end of a notification and closes it with nothing kept.
void NotificationWidget::RunStep(std::size_t index) {
    if (index >= sequence.size()) {
        DoClose(false);
        return;
    }
    const Step& step = sequence[index];
    // The callback carries the index and looks the step up again, so the sequence has to stay as
    // it is while a step runs.
    step.animator->SetStateWithCallback(step.state,
                                        {this,
                                         [this, index] {
                                             const float hold = sequence[index].holdAfter;
                                             if (hold > 0.0f) {
                                                 StartCoroutine(HoldThenRun(hold, index + 1));
                                             } else {
                                                 RunStep(index + 1);
                                             }
                                         }},
                                        step.seconds);
}

// Waits in real time, so a hold lasts as long when the game's time is slowed or stopped.
Routine NotificationWidget::HoldThenRun(float seconds, std::size_t next) {
    co_await RealSeconds(seconds);
    RunStep(next);
}

void NotificationWidget::DoClose(bool keep) {
    // A hold still waiting must be stopped first, or it would wake later and run a step of a
    // sequence that is no longer there.
    StopAllCoroutines();
    sequence.clear();
    for (const Ref<UIStateAnimator>& animator : Animators()) {
        animator->SetState(UIState::Hidden, true);
    }
    HidePanels();
    currentKind = RewardKind::None;
    // The base comes last because closing may let the next queued notification show; resetting the
    // panels after that would wipe it. The base also receives the choice whether to keep the
    // record.
    PopupView::DoClose(keep);
}

// The references that the methods above use without a null check are entered with Require. The
// timings, which have defaults in the header, are entered with Add.
void NotificationWidget::DescribeFields(FieldTable<NotificationWidget>& fields) {
    fields.Inherit<BasePopupView>();
    fields.Require("locationPanel", &NotificationWidget::locationPanel);
    fields.Add("locationMoveDuration", &NotificationWidget::locationMoveDuration);
    fields.Add("locationHoldTime", &NotificationWidget::locationHoldTime);
    fields.Require("locationIcon", &NotificationWidget::locationIcon);
    fields.Require("locationLevelText", &NotificationWidget::locationLevelText);
    fields.Require("locationKindText", &NotificationWidget::locationKindText);
    fields.Require("locationAnimator", &NotificationWidget::locationAnimator);
    fields.Require("achievementPanel", &NotificationWidget::achievementPanel);
    fields.Add("frameShowDuration", &NotificationWidget::frameShowDuration);
    fields.Add("frameHideDuration", &NotificationWidget::frameHideDuration);
    fields.Add("contentShowDuration", &NotificationWidget::contentShowDuration);
    fields.Add("contentActiveDuration", &NotificationWidget::contentActiveDuration);
    fields.Add("frameHoldTime", &NotificationWidget::frameHoldTime);
    fields.Add("contentHoldTime", &NotificationWidget::contentHoldTime);
    fields.Add("achievementIcon", &NotificationWidget::achievementIcon);
    fields.Require("achievementText", &NotificationWidget::achievementText);
    fields.Require("frameAnimator", &NotificationWidget::frameAnimator);
    fields.Require("contentAnimator", &NotificationWidget::contentAnimator);
    fields.Require("messagePanel", &NotificationWidget::messagePanel);
    fields.Add("messageMoveDuration", &NotificationWidget::messageMoveDuration);
    fields.Add("messageHoldTime", &NotificationWidget::messageHoldTime);
    fields.Add("messageValueHoldTime", &NotificationWidget::messageValueHoldTime);
    fields.Require("messageText", &NotificationWidget::messageText);
    fields.Require("messageAnimator", &NotificationWidget::messageAnimator);
}

SITEWORK_COMPONENT(NotificationWidget);

} // namespace sitework
