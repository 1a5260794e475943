/// The one service through which the game talks to the device's game service: signing in and out, achievement
/// progress and unlocks (and re-sending what the service missed), the leaderboard score, the service's own views,
/// and the points that a reward is worth. Every operation returns at once; results come later through callbacks.
#pragma once

#include "engine_api/objects/delegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sitework {

class IGameServiceKit;
struct ServiceAchievement;

/// What the achievements of the profile have reached locally, for the re-sending pass.
class IAchievementProgressSource {
public:
    /// The service ids of all tiers reached; no empty ones.
    virtual std::vector<std::string> ReachedTierIds() const = 0;
    /// Service id and percent of the current tier, for each achievement that is under way and not completed.
    virtual std::vector<std::pair<std::string, double>> PendingProgress() const = 0;

protected:
    ~IAchievementProgressSource() = default;
};

class GameServicesManager {
public:
    using DoneCallback = std::function<void(bool success)>;

    /// Until one is set, the offline kit, with which every request fails at once.
    static void SetKit(std::shared_ptr<IGameServiceKit> kit);
    static IGameServiceKit& Kit();
    static void SetAchievementSource(std::shared_ptr<const IAchievementProgressSource> source);

    static bool IsSignedIn();
    static bool SignInFailed();
    /// Exactly one of the two is called, also when the service is not there.
    static void SignIn(Action onSuccess = {}, Action onFailure = {});
    static void SignOut();

    /// `onDone` is called once in every case, with false when nothing reached the service.
    static void ReportAchievementProgress(std::string_view id, int percent, DoneCallback onDone);
    static void UnlockAchievement(std::string_view id, DoneCallback onDone);
    /// While signed in, fetches the service's list and re-sends what it lacks.
    static void LoadAchievements();
    static void OnAchievementsLoaded(const std::optional<std::vector<ServiceAchievement>>& achievements,
                                     const std::string& error);

    static void ReportScore(std::string_view leaderboardId, int value);
    static std::string_view LeaderboardId();
    /// Points for a reward: fewer the longer a finance period lasts.
    static std::int32_t ToRewardScore(std::int32_t amount);

    static void ShowLeaderboard();
    static void ShowAchievements();

    /// The preference that the save-slot screen reads to sign in by itself: 1 after a sign-in, 0 after a sign-out.
    static constexpr std::string_view kAutoSignInKey = "gameServices.autoSignIn";
};

} // namespace sitework
