// One tier of one achievement in the achievements window: its name and tier, its goal, its reward, its badge and how
// far it has come, as a bar and a percentage.
#include "screens/career/achievement_row.h"

#include "career/achievements/achievement.h"
#include "career/achievements/achievement_manager.h"
#include "data/localization/localization.h"
#include "data/localization/player_speed.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "texts/career.h"
#include "ui/canvas/interface_root.h"
#include "ui/icons/icon_id.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace sitework {

namespace {

/// Achievements whose targets are sums of money.
constexpr std::array kMoneyTargets{AchievementId::MissionMoney, AchievementId::MoneyMark, AchievementId::BiggestFine,
                                   AchievementId::Fines};
constexpr std::string_view kPercentSuffix = "%";
constexpr std::string_view kNameSeparator = ", ";
/// The icon of a hidden achievement that has not shown itself yet.
constexpr IconId kUndiscoveredIcon = IconId::PlaceOther;

// Writes a target in the form its achievement calls for: money rounded to a whole amount, top
// speed in the player's unit, anything else as a plain number. The general format drops needless
// decimals, so 50.0 reads "50" and 2.5 reads "2.5".
std::string TargetText(const Achievement& achievement, float target) {
    if (std::ranges::find(kMoneyTargets, achievement.GetId()) != kMoneyTargets.end()) {
        return ValueTextFormatter::FormatMoney(Mathf::RoundToInt(target));
    }
    if (achievement.GetId() == AchievementId::TopSpeed) {
        // The target is in km/h, as the machine's speed is measured; the player reads it in the speedometer's unit.
        const PlayerSpeed speed = PlayerSpeed::FromKmh(target);
        return fmt::format("{} {}", Mathf::RoundToInt(speed.value), Localization::GetText(speed.unit));
    }
    return fmt::format("{:g}", target);
}

/// What the tier pays, by the kinds of reward that the achievement gives: money, experience, both or none.
std::string RewardText(const Achievement& achievement, std::int32_t tier) {
    const std::int32_t money = achievement.GetPaidMoney(tier);
    const std::int32_t experience = achievement.GetPaidExperience(tier);
    const std::string moneyText = ValueTextFormatter::FormatMoney(money);
    const std::string experienceText = ValueTextFormatter::FormatNumber(experience, MoneyColor::None, true, false) +
                                       Localization::GetText(text::kAchievementXpSuffix);
    // An amount of zero or less counts as not paid. 500 money with 0 experience falls through to
    // the money text alone, and 0 with 0 ends at the no-reward text.
    if (money > 0 && experience > 0) {
        return Localization::Format(text::kAchievementRewardBoth, moneyText, experienceText);
    }
    if (money > 0) {
        return moneyText;
    }
    return experience > 0 ? experienceText : Localization::GetText(text::kAchievementNoReward);
}

} // namespace

// Only the tier now being worked on gets a partial figure, from the achievement's progress. Other
// tiers, and those of a completed achievement, show 100 or 0 by whether they are done.
std::int32_t AchievementRow::Percent(const Achievement& achievement, std::int32_t tier) {
    if (tier == achievement.GetTier() && !achievement.IsCompleted()) {
        const float target = achievement.GetTierData(tier).target;
        // A target of zero gives 0 instead of a division by zero, and the clamp keeps progress
        // beyond the target from overfilling the bar.
        const float share = target > 0.0f ? std::clamp(achievement.GetProgress() / target, 0.0f, 1.0f) : 0.0f;
        // Rounded down so that a tier just short of its target doesn't read as full: 199 of 200 is
        // 99.5 and shows 99.
        return static_cast<std::int32_t>(std::floor(share * 100.0f));
    }
    return achievement.IsTierDone(tier) ? 100 : 0;
}

// A hidden achievement shows itself once it has any progress or is completed. Rows for tiers above
// the first are always known, even with no progress.
bool AchievementRow::IsKnown(const Achievement& achievement, std::int32_t tier) {
    return !achievement.IsHidden() || achievement.IsCompleted() || tier > 1 || achievement.GetProgress() > 0.0f;
}

// Both branches set the same name, goal, icon and badge, so a row filled again for another
// achievement keeps nothing from the one before. Keep them matched when adding an element.
void AchievementRow::SetData(const Achievement& achievement, std::int32_t tier) {
    if (IsKnown(achievement, tier)) {
        const AchievementTier& data = achievement.GetTierData(tier);
        // A name id of 0 means the achievement has no name text, and the hidden name stands in for
        // it.
        const std::string name = achievement.GetNameText() != 0
                                     ? Localization::GetText(static_cast<TextId>(achievement.GetNameText()))
                                     : Localization::GetText(text::kAchievementHiddenName);
        // The tier is named only where there are several to tell apart.
        nameText->SetText(achievement.GetTierCount() > 1
                              ? name + std::string(kNameSeparator) + Localization::Format(text::kAchievementTier, tier)
                              : name);
        // A tier without a goal text of its own uses the general one; either way the formatted
        // target is passed in.
        goalText->SetText(Localization::Format(data.goalText != TextId::None ? data.goalText : text::kAchievementGoal,
                                               TargetText(achievement, data.target)));
        if (iconImage) {
            iconImage->SetSprite(InterfaceRoot::GetSprite(AchievementManager::GetMedalIcon(achievement.GetId(), tier)));
        }
        if (badgeImage) {
            // The badge of a tier not yet done stays visible at 30 percent opacity.
            badgeImage->SetColor(achievement.IsTierDone(tier) ? Color::White() : Color{1.0f, 1.0f, 1.0f, 0.3f});
        }
    } else {
        nameText->SetText(Localization::GetText(text::kAchievementHiddenName));
        goalText->SetText(Localization::GetText(text::kAchievementHiddenGoal));
        if (iconImage) {
            iconImage->SetSprite(InterfaceRoot::GetSprite(kUndiscoveredIcon));
        }
        if (badgeImage) {
            // Zero alpha hides the badge without switching its object off, so setting a colour in
            // the other branch is enough to bring it back.
            badgeImage->SetColor(Color{0.0f, 0.0f, 0.0f, 0.0f});
        }
    }
    // Reward and progress are filled in for undiscovered achievements as well.
    rewardText->SetText(RewardText(achievement, tier));
    const std::int32_t percent = Percent(achievement, tier);
    // The bar is filled from the whole percentage, not the exact share, so it agrees with the
    // number beside it: 42 fills 0.42.
    progressImage->SetFillAmount(static_cast<float>(percent) / 100.0f);
    percentText->SetText(std::to_string(percent) + std::string(kPercentSuffix));
}

void AchievementRow::SetVisible(bool visible) {
    GetGameObject().SetActive(visible);
}

void AchievementRow::DescribeFields(FieldTable<AchievementRow>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("rectTransform", &AchievementRow::rectTransform);
    // The required fields are those that `SetData` uses without a check; the icon and badge may be
    // absent, and it tests for them first.
    fields.Require("nameText", &AchievementRow::nameText);
    fields.Require("goalText", &AchievementRow::goalText);
    fields.Require("rewardText", &AchievementRow::rewardText);
    fields.Add("iconImage", &AchievementRow::iconImage);
    fields.Add("badgeImage", &AchievementRow::badgeImage);
    fields.Require("progressImage", &AchievementRow::progressImage);
    fields.Require("percentText", &AchievementRow::percentText);
}

SITEWORK_COMPONENT(AchievementRow);

} // namespace sitework
