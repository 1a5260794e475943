// The extra money and experience that the reward perk adds to a finished mission, paid when the player closes the
// mission's result.
#include "career/perks/mission_bonus.h"

#include "career/achievements/achievement_manager.h"
#include "career/finance/money_rounding.h"
#include "career/perks/perk_modifiers.h"
#include "career/profile/game_state.h"
#include "services/analytics/analytics_events.h"
#include "services/game_services/game_services_manager.h"

namespace sitework {

// Works out the share that perks add to a mission's pay, and pays it out on a claim. The modifiers
// are factors on the full reward, and the base has already been paid, so 1 is subtracted: 1,000 at
// a factor of 1.25 gives 250, and a factor of 1 gives nothing.
std::int32_t MissionBonus::Money(std::int32_t paid) {
    return RoundMoney(
        static_cast<double>(static_cast<float>(paid) * (PerkModifiers::Get().GetRewardMoneyModifier() - 1.0f)));
}

std::int32_t MissionBonus::Experience(std::int32_t paid) {
    // Halves go to the even neighbour: at a factor of 1.25, 10 points add 2.5, paid as 2, and 30
    // add 7.5, paid as 8.
    return RoundMoney(
        static_cast<double>(static_cast<float>(paid) * (PerkModifiers::Get().GetRewardXpModifier() - 1.0f)));
}

void MissionBonus::Claim(GameState& profile, std::string_view missionName, std::int32_t paidMoney,
                         std::int32_t paidExperience) {
    // These two events carry what the mission itself paid, without the bonus.
    AnalyticsEvents::MissionMoneyReward(missionName, static_cast<float>(paidMoney));
    AnalyticsEvents::MissionExperienceReward(missionName, static_cast<float>(paidExperience));
    const std::int32_t experience = Experience(paidExperience);
    const std::int32_t money = Money(paidMoney);
    profile.AddExperience(experience);
    profile.AddMoney(money, LedgerKind::Income, LedgerCategory::MissionReward);
    // Achievement progress and reward score grow by the bonus alone here.
    AchievementManager::Get().AddProgress(AchievementId::MissionMoney, static_cast<float>(money));
    profile.AddRewardScore(money);
    // Read after the bonus was added, so the leaderboard gets the new total.
    GameServicesManager::ReportScore(GameServicesManager::LeaderboardId(), profile.GetData().GetRewardScore());
}

} // namespace sitework
