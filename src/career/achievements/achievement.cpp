// One tiered goal of the career: progress fed by the game, tiers with targets and rewards, and the game-service names
// under which each tier is reported.
#include "career/achievements/achievement.h"

#include "career/achievements/achievement_manager.h"
#include "career/achievements/achievement_record.h"
#include "career/finance/finance_ledger.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "engine_api/system/log.h"
#include "foundation/events/event_channel_registry.h"
#include "services/analytics/analytics_events.h"
#include "services/game_services/game_services_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {

// Tests one bit of the flags, so an achievement can pay money, experience, both or neither.
bool Has(std::int32_t flags, AchievementReward reward) {
    return (flags & static_cast<std::int32_t>(reward)) != 0;
}

// Handed out by reference for a tier number out of range, so it has to outlive the call. Its
// defaults give a target of 1 and no rewards.
const AchievementTier kNoTier{};
const std::string kNoName;

} // namespace

Achievement::Achievement(AchievementId id, std::int32_t rewardFlags, std::vector<AchievementTier> tierList,
                         bool reportsProgress, bool repeatable)
    : id(id),
      rewardFlags(rewardFlags),
      reportsProgress(reportsProgress),
      repeatable(repeatable),
      tiers(std::move(tierList)) {
    // An empty list gets one default tier, so that tier 1 exists and the indexing by `tier - 1`
    // holds. `tierDone` keeps one flag per tier, in the same order.
    if (tiers.empty()) {
        tiers.emplace_back();
    }
    tierDone.assign(tiers.size(), false);
}

// Tiers count from 1: of three tiers, 3 reads index 2, while 0 and 4 give the empty tier.
const AchievementTier& Achievement::GetTierData(std::int32_t atTier) const {
    if (atTier < 1 || atTier > GetTierCount()) {
        return kNoTier;
    }
    return tiers[static_cast<std::size_t>(atTier - 1)];
}

std::int32_t Achievement::GetPaidMoney(std::int32_t atTier) const {
    return Has(rewardFlags, AchievementReward::Money) ? GetTierData(atTier).money : 0;
}

std::int32_t Achievement::GetPaidExperience(std::int32_t atTier) const {
    return Has(rewardFlags, AchievementReward::Experience) ? GetTierData(atTier).experience : 0;
}

// Progress 30 towards a target of 120 gives 0.25. A target of 0 or less counts as full, which also
// avoids the division by zero.
float Achievement::GetFraction() const {
    const float target = GetTarget();
    return target > 0.0f ? std::clamp(progress / target, 0.0f, 1.0f) : 1.0f;
}

bool Achievement::IsTierDone(std::int32_t atTier) const {
    return atTier >= 1 && atTier <= GetTierCount() && tierDone[static_cast<std::size_t>(atTier - 1)];
}

const std::string& Achievement::GetServiceNameOf(std::int32_t atTier) const {
    return atTier >= 1 && atTier <= GetTierCount() ? GetTierData(atTier).serviceName : kNoName;
}

std::string Achievement::GetServiceName(std::int32_t atTier) const {
    return std::string(kServicePrefix) + GetServiceNameOf(atTier);
}

// Marking a tier done moves on to the next one, except at the last, where `tier` stays and its
// flag completes the achievement. Passing false clears the current flag without stepping back. At
// least one tier must exist.
void Achievement::SetTierDone(bool done) {
    tierDone[static_cast<std::size_t>(tier - 1)] = done;
    if (done && tier < GetTierCount()) {
        ++tier;
    }
}

// Marks tiers up to `reached` as done without paying or reporting them. From tier 1 of 3,
// `reached` 2 marks tiers 1 and 2 and leaves tier 3 current.
void Achievement::SetTierReached(std::int32_t reached, bool resetProgress) {
    const std::int32_t last = std::min(reached, GetTierCount());
    if (!IsCompleted() && reached >= tier) {
        while (!IsCompleted() && tier <= last && !IsTierDone(tier)) {
            SetTierDone(true);
        }
    }
    // A completed achievement keeps its last target as progress even when a reset is asked for, so
    // that it still shows as full.
    if (resetProgress && !IsCompleted()) {
        progress = 0.0f;
    } else if (last >= 1) {
        progress = GetTierData(last).target;
    }
}

void Achievement::Reset() {
    tierDone.assign(tiers.size(), false);
    tier = 1;
    progress = 0.0f;
}

void Achievement::Restore(const AchievementRecord& record) {
    Reset();
    const std::int32_t storedTier = std::clamp(record.tier, 1, GetTierCount());
    if (storedTier != record.tier || !std::isfinite(record.progress)) {
        Log::Warning("The save holds tier {} and progress {} for achievement {}; they are bounded", record.tier,
                     record.progress, static_cast<std::int32_t>(id));
    }
    progress = std::isfinite(record.progress) ? std::max(record.progress, 0.0f) : 0.0f;
    tier = storedTier;
    // Only the tier number and progress are read back, so the flags are rebuilt from them: stored
    // tier 3 means that 1 and 2 are done. Nothing is paid again here.
    for (std::int32_t done = 1; done < tier; ++done) {
        tierDone[static_cast<std::size_t>(done - 1)] = true;
    }
    if (progress >= GetTarget()) {
        tierDone[static_cast<std::size_t>(tier - 1)] = true;
    }
}

void Achievement::CompleteTier(AchievementManager& manager) {
    // Both are taken before `SetTierDone` moves `tier` on; afterwards `Current()` would give the
    // next tier's rewards and name.
    const std::int32_t completed = tier;
    const AchievementTier reached = Current();
    // Marked done before anything pays: money and experience feed achievements back into this one, which must
    // find the tier complete rather than complete and pay it again.
    SetTierDone(true);
    // `GetTarget()` already means the next tier here. Left at 1, the progress would let the loop
    // in `AddProgress` complete that tier too.
    if (progress == 1.0f && GetTarget() == 1.0f && !IsCompleted()) {
        // One event completes only one of several one-step tiers.
        progress = 0.0f;
    }

    GameState& profile = SaveSlotManager::GetCurrentGameState();
    if (Has(rewardFlags, AchievementReward::Money)) {
        profile.AddMoney(reached.money, LedgerKind::Income, LedgerCategory::Bonus);
        profile.AddRewardScore(reached.money);
    }
    if (Has(rewardFlags, AchievementReward::Experience)) {
        profile.AddExperience(reached.experience);
    }
    const std::string serviceName = std::string(kServicePrefix) + reached.serviceName;
    // The prefix keeps `serviceName` from ever being empty, so whether the tier has a name is
    // captured separately. The callback holds the manager by reference, which must outlive it.
    GameServicesManager::UnlockAchievement(serviceName,
                                           [&manager, serviceName, empty = reached.serviceName.empty()](bool success) {
                                               if (!success && !empty) {
                                                   manager.KeepFailedUnlock(serviceName);
                                               }
                                           });
    EventChannelRegistry::AchievementTierReached.Raise(
        &manager, AchievementTierReachedArgs(static_cast<std::int32_t>(id), progress));
    if (GameFlags::IsInGame()) {
        AchievementManager::QueuePopup(*this, completed);
    }
    // By the id's name, or its number where it has none.
    const std::string_view name = EnumName(id);
    const std::string key = name.empty() ? fmt::format("{}", static_cast<std::int32_t>(id)) : std::string(name);
    AnalyticsEvents::AchievementProgress(fmt::format("{}_{:02}", key, completed), profile.GetTotalPlayTime());
}

bool Achievement::AddProgress(AchievementManager& manager, float amount) {
    if (IsCompleted() && !repeatable) {
        return false;
    }
    progress += amount;
    // A completed repeatable achievement goes on gathering progress but completes no further tier.
    if (IsCompleted() || progress < GetTarget()) {
        return false;
    }
    // One amount can pass several tiers. With targets 10, 50 and 100, progress 5 plus 60 gives 65,
    // which completes the first two and stops at the third.
    while (progress >= GetTarget() && !IsCompleted()) {
        CompleteTier(manager);
    }
    if (IsCompleted()) {
        if (manager.CountCompleted() + 1 == manager.Count()) {
            manager.AddProgress(AchievementId::AllDone, 1.0f);
        }
        return true;
    }
    manager.QueueProgressReport(id);
    return true;
}

} // namespace sitework
