/// The career's achievements by id: the progress reports of every system, the game-service reports still to send,
/// and the achievements' part of the save.
#pragma once

#include "career/achievements/achievement.h"
#include "career/achievements/achievement_record.h"
#include "engine_api/objects/subscription.h"
#include "engine_api/objects/trackable.h"
#include "foundation/math/whole_units.h"
#include "ui/icons/icon_id.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace sitework {

struct LevelChangedArgs;
class IAchievementProgressSource;

/// Main thread only.
class AchievementManager : public Trackable {
public:
    AchievementManager() = default;
    ~AchievementManager() override;
    AchievementManager(const AchievementManager&) = delete;
    AchievementManager& operator=(const AchievementManager&) = delete;

    static AchievementManager& Get();
    /// Tells the player of a tier completed in play: the achievement's name, with the tier when it has several.
    static void QueuePopup(const Achievement& achievement, std::int32_t tier);
    static constexpr std::int32_t kUnlockedText = 3980;
    static constexpr std::int32_t kUnlockedTierText = 3981;

    /// The achievements, in order; a later one with the same id takes the place of the earlier. Listens to the
    /// profile for the play-time, money and level achievements and writes its save section from here on.
    void Initialise(std::vector<Achievement> definitions);

    void AddProgress(AchievementId id, float amount);
    /// For high-water marks: progress rises to the value, never falls.
    void SetProgressAtLeast(AchievementId id, float value);
    float GetProgress(AchievementId id) const;
    bool IsCompleted(AchievementId id) const;
    /// Null for an unknown id.
    Achievement* Find(AchievementId id);
    const std::vector<Achievement>& GetAchievements() const { return achievements; }
    float GetSpeedTarget() const { return speedTarget; }
    std::int32_t Count() const { return static_cast<std::int32_t>(achievements.size()); }
    std::int32_t CountCompleted() const;
    std::int32_t CountCompletedTiers() const;
    std::int32_t CountTiers() const;
    void ResetAll();

    std::vector<AchievementRecord> Save() const;
    /// Records of ids that no longer exist are skipped.
    void Load(const std::vector<AchievementRecord>& records);
    /// The game-load step: the records of the current slot's save.
    void LoadFromSave();

    void QueueProgressReport(AchievementId id);
    void KeepFailedUnlock(const std::string& serviceName);
    /// Sends what waits once the player is signed in.
    void FlushServiceReports();
    std::vector<std::string> GetUnlockedServiceNames() const;
    std::map<std::string, float> GetProgressReport() const;
    const std::map<AchievementId, std::int32_t>& GetPendingProgress() const { return pendingProgress; }
    const std::vector<std::string>& GetPendingUnlocks() const { return pendingUnlocks; }

    static IconId GetMedalIcon(AchievementId id, std::int32_t tierShown);

private:
    void OnLevelChanged(const LevelChangedArgs& args);
    void OnPlayTimeAdvanced(float seconds);

    std::vector<Achievement> achievements;
    std::unordered_map<AchievementId, std::size_t> byId;
    std::map<AchievementId, std::int32_t> pendingProgress;
    std::vector<std::string> pendingUnlocks;
    float speedTarget = -1.0f;
    /// Play counts toward the play-time achievement by the whole second: a frame's step added to tens of hours in a
    /// float would round to less than it is, or to nothing at a high frame rate, and the fifty hours would never come.
    WholeUnits playSeconds;
    std::vector<Subscription> subscriptions;
    std::shared_ptr<const IAchievementProgressSource> serviceSource;
};

} // namespace sitework
