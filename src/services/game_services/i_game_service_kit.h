/// What the game asks of the device's game service: sign-in, achievements, the leaderboard and their views. Every
/// request that takes a callback calls it exactly once, on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

/// The service's record of one achievement.
struct ServiceAchievement {
    std::string id;
    bool completed = false;
    double percentComplete = 0;
};

class IGameServiceKit {
public:
    using ResultCallback = std::function<void(bool success, const std::string& error)>;
    using AchievementsCallback = std::function<void(const std::optional<std::vector<ServiceAchievement>>& achievements,
                                                    const std::string& error)>;
    using ViewCallback = std::function<void(const std::string& error)>;

    virtual ~IGameServiceKit() = default;

    virtual bool IsAvailable() const = 0;
    virtual bool IsAuthenticated() const = 0;
    /// How the log names the player.
    virtual std::string PlayerDisplayName() const = 0;

    virtual void Authenticate(ResultCallback onResult) = 0;
    virtual void SignOut(ResultCallback onResult) = 0;
    virtual void ReportProgress(std::string_view achievementId, double percent, ResultCallback onResult) = 0;
    virtual void ReportScore(std::string_view leaderboardId, std::int64_t score, ResultCallback onResult) = 0;
    virtual void LoadAchievements(AchievementsCallback onResult) = 0;
    virtual void ShowAchievementsView(ViewCallback onClosed) = 0;
    /// `timeScope` 2 is all time.
    virtual void ShowLeaderboardView(std::string_view leaderboardId, int timeScope) = 0;
};

} // namespace sitework
