/// One tiered goal of the career: progress fed by the game, tiers with targets and rewards, and the game-service
/// names under which each tier is reported.
#pragma once

#include "data/localization/text_id.h"
#include "foundation/events/achievement_id.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sitework {

class AchievementManager;
struct AchievementRecord;

enum class AchievementReward : std::int32_t {
    None = 0,
    Money = 1 << 0,
    Experience = 1 << 1,
};

/// A tier's target, rewards, service name and goal; the last tier's completion completes the achievement.
struct AchievementTier {
    float target = 1.0f;
    std::int32_t money = 0;
    std::int32_t experience = 0;
    /// Without the prefix; empty for a tier the service does not know.
    std::string serviceName;
    /// What the player is asked to do: a text whose `{0}` takes the target. None for the plain "Goal: {0}".
    TextId goalText = TextId::None;
};

class Achievement {
public:
    /// Put before every service name.
    static constexpr std::string_view kServicePrefix = "sitework.";

    Achievement() = default;
    Achievement(AchievementId id, std::int32_t rewardFlags, std::vector<AchievementTier> tiers,
                bool reportsProgress = false, bool repeatable = false);

    /// True when at least one tier was completed by this call. Each completed tier is marked done before it pays,
    /// so that what its payment feeds back into the achievements finds it done.
    bool AddProgress(AchievementManager& manager, float amount);
    void SetTierDone(bool done);
    void SetTierReached(std::int32_t reached, bool resetProgress);
    void Reset();
    /// A stored tier outside the achievement's tiers, or a progress that is not a number, is bounded first.
    void Restore(const AchievementRecord& record);

    AchievementId GetId() const { return id; }
    std::int32_t GetTierCount() const { return static_cast<std::int32_t>(tiers.size()); }
    std::int32_t GetTier() const { return tier; }
    float GetProgress() const { return progress; }
    float GetTarget() const { return Current().target; }
    std::int32_t GetXpReward() const { return Current().experience; }
    /// 0 to 1.
    float GetFraction() const;
    bool IsCompleted() const { return !tierDone.empty() && tierDone.back(); }
    bool IsTierDone(std::int32_t atTier) const;
    bool ReportsProgress() const { return reportsProgress; }
    bool IsRepeatable() const { return repeatable; }
    /// The current tier's, with the prefix.
    std::string GetServiceName() const { return GetServiceName(tier); }
    std::string GetServiceName(std::int32_t atTier) const;
    /// Without the prefix.
    const std::string& GetServiceNameOf(std::int32_t atTier) const;
    const AchievementTier& GetTierData(std::int32_t atTier) const;
    /// What reaching the tier pays the company: its money and its experience, each 0 where the achievement does
    /// not reward it.
    std::int32_t GetPaidMoney(std::int32_t atTier) const;
    std::int32_t GetPaidExperience(std::int32_t atTier) const;
    /// The text id of the achievement's name; 0 for none.
    std::int32_t GetNameText() const { return nameText; }
    void SetNameText(std::int32_t text) { nameText = text; }
    /// A hidden achievement is shown as undiscovered until it has progress.
    bool IsHidden() const { return hidden; }
    void SetHidden(bool value) { hidden = value; }

private:
    const AchievementTier& Current() const { return GetTierData(tier); }
    void CompleteTier(AchievementManager& manager);

    AchievementId id = AchievementId::None;
    std::int32_t rewardFlags = 0;
    std::int32_t nameText = 0;
    bool hidden = false;
    bool reportsProgress = false;
    bool repeatable = false;
    std::vector<AchievementTier> tiers;
    std::vector<bool> tierDone;
    std::int32_t tier = 1;
    float progress = 0.0f;
};

} // namespace sitework
