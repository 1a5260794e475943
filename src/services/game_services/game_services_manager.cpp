// The one service through which the game talks to the device's game service: signing in and out, achievement progress
// and unlocks (and re-sending what the service missed), the leaderboard score, the service's own views, and the points
// that a reward is worth.
#include "services/game_services/game_services_manager.h"

#include "data/config/game_options.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "engine_api/system/preferences.h"
#include "services/game_services/offline_game_service_kit.h"

#include <algorithm>
#include <cmath>

namespace sitework {
namespace {

// Passes the game's sign-in, achievement and score requests to a replaceable service kit and
// handles its answers in callbacks. One shared connection holds the kit, the source of local
// achievement progress and the sign-in failure flag. Reports and views need a signed-in player;
// without one, those with a callback answer false and the others do nothing. Loading achievements
// compares the service's state with the local source and sends again whatever the service lacks.
constexpr std::string_view kLeaderboardId = "sitework.rewardScore";
constexpr std::string_view kNoErrorText = "(no reason given)";
constexpr int kAllTimeScope = 2;
constexpr double kUnlockedPercent = 100.0;

// Finance period lengths in seconds, and what a reward is worth in points with each.
constexpr float kShortPeriod = 2700;
constexpr float kLongPeriod = 5400;
constexpr float kShortPeriodFactor = 0.015f;
constexpr float kLongPeriodFactor = 0.005f;
constexpr float kNormalFactor = 0.01f;

/// The game service kit that is talked to, where it reads achievement progress from, and whether signing in failed.
struct ServiceConnection {
    std::shared_ptr<IGameServiceKit> kit;
    // May be null; loaded achievements are then left alone and nothing is sent again.
    std::shared_ptr<const IAchievementProgressSource> achievements;
    bool signInFailed = false;
};
EngineStatic<ServiceConnection> connection;

std::string_view ErrorText(const std::string& error) {
    return error.empty() ? kNoErrorText : std::string_view(error);
}

/// To the nearest whole number, halves to the even neighbour.
std::int32_t RoundHalfEven(double value) {
    // The floor also works below zero: 2.5 gives 2, 3.5 gives 4, and -2.5 has the floor -3 and the
    // fraction 0.5, so it goes to -2. The result must fit into 32 bits.
    const double floor = std::floor(value);
    const double fraction = value - floor;
    double rounded = fraction > 0.5 ? floor + 1 : floor;
    if (fraction == 0.5) {
        rounded = std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
    }
    return static_cast<std::int32_t>(rounded);
}

// The report methods call their callback without testing it, so the re-sending code, which has no
// use for the outcome, passes this one.
void Ignore(bool) {}

} // namespace

void GameServicesManager::SetKit(std::shared_ptr<IGameServiceKit> kit) {
    connection->kit = std::move(kit);
}

IGameServiceKit& GameServicesManager::Kit() {
    auto& kit = connection->kit;
    // The offline kit is made on first use, and again after `SetKit` was given null, so callers
    // always get a kit. The returned reference does not keep the kit alive: replacing the kit can
    // end it.
    if (!kit) {
        kit = std::make_shared<OfflineGameServiceKit>();
    }
    return *kit;
}

void GameServicesManager::SetAchievementSource(std::shared_ptr<const IAchievementProgressSource> source) {
    connection->achievements = std::move(source);
}

bool GameServicesManager::IsSignedIn() {
    return Kit().IsAuthenticated();
}

bool GameServicesManager::SignInFailed() {
    return connection->signInFailed;
}

void GameServicesManager::SignIn(Action onSuccess, Action onFailure) {
    // Clears the result of an earlier attempt, so the flag speaks for the latest one.
    connection->signInFailed = false;
    IGameServiceKit& kit = Kit();
    if (!kit.IsAvailable()) {
        // A caller waiting for the outcome hears of it, as of any failed sign-in.
        Log::Info("game service sign-in: no game service is available");
        onFailure();
        connection->signInFailed = true;
        return;
    }
    // The two actions are captured by value because the kit may answer after this call has
    // returned.
    kit.Authenticate([onSuccess, onFailure](bool success, const std::string& error) {
        if (success) {
            Log::Info("game service sign-in succeeded");
            Log::Info("game service player: {}", Kit().PlayerDisplayName());
            onSuccess();
            Preferences::SetInt(kAutoSignInKey, 1);
        } else {
            Log::Info("game service sign-in failed{}{}", error.empty() ? "" : ": ", error);
            onFailure();
            connection->signInFailed = true;
        }
    });
}

void GameServicesManager::SignOut() {
    Kit().SignOut([](bool success, const std::string& error) {
        if (success) {
            Log::Info("game service sign-out succeeded");
            // The preference is cleared only once the service confirms; after a failed sign-out it
            // keeps the value it had.
            Preferences::SetInt(kAutoSignInKey, 0);
        } else {
            Log::Info("game service sign-out failed");
            Log::Info("game service error: {}", ErrorText(error));
        }
    });
}

void GameServicesManager::ReportAchievementProgress(std::string_view id, int percent, DoneCallback onDone) {
    // A refusal is answered through the callback before this method returns, so a caller must be
    // ready to hear back during its own call.
    if (!IsSignedIn()) {
        onDone(false);
        return;
    }
    if (id.empty()) {
        Log::Info("achievement progress without an achievement id is not reported");
        onDone(false);
        return;
    }
    Kit().ReportProgress(id, static_cast<double>(percent),
                         [onDone](bool success, const std::string&) { onDone(success); });
}

void GameServicesManager::UnlockAchievement(std::string_view id, DoneCallback onDone) {
    if (!IsSignedIn() || id.empty()) {
        onDone(false);
        return;
    }
    // An unlock is an ordinary progress report of 100 percent.
    Kit().ReportProgress(id, kUnlockedPercent, [onDone](bool success, const std::string& error) {
        onDone(success);
        if (!success) {
            Log::Info("achievement unlock failed: {}", ErrorText(error));
        }
    });
}

void GameServicesManager::LoadAchievements() {
    if (IsSignedIn()) {
        Kit().LoadAchievements(&GameServicesManager::OnAchievementsLoaded);
    }
}

void GameServicesManager::OnAchievementsLoaded(const std::optional<std::vector<ServiceAchievement>>& achievements,
                                               const std::string& error) {
    // No list at all means that loading failed. An empty list is a valid answer: nothing is struck
    // off below, and all local progress is sent.
    if (!achievements) {
        Log::Info("the game service's achievements could not be loaded: {}", ErrorText(error));
        return;
    }
    const auto& source = connection->achievements;
    if (!source) {
        return;
    }
    // Both lists are local copies that start with everything the game has recorded. The loop
    // strikes off what the service already knows, so the rest is exactly what gets sent. An id
    // that the service did not mention is never struck off and is therefore sent too.
    std::vector<std::string> reached = source->ReachedTierIds();
    std::vector<std::pair<std::string, double>> pending = source->PendingProgress();
    for (const ServiceAchievement& achievement : *achievements) {
        if (achievement.completed) {
            if (const auto found = std::find(reached.begin(), reached.end(), achievement.id); found != reached.end()) {
                reached.erase(found);
            }
        } else {
            const auto found = std::find_if(pending.begin(), pending.end(),
                                            [&](const auto& entry) { return entry.first == achievement.id; });
            // An entry goes only when the service is at least as far. With 40.5 recorded here, a
            // service at 41 drops it, while one at 30 keeps it, and 40 is sent after rounding to
            // even.
            if (found != pending.end() && achievement.percentComplete >= found->second) {
                pending.erase(found);
            }
        }
    }
    for (const std::string& id : reached) {
        UnlockAchievement(id, &Ignore);
    }
    for (const auto& [id, percent] : pending) {
        ReportAchievementProgress(id, RoundHalfEven(percent), &Ignore);
    }
}

void GameServicesManager::ReportScore(std::string_view leaderboardId, int value) {
    if (!IsSignedIn() || leaderboardId.empty()) {
        return;
    }
    Kit().ReportScore(leaderboardId, static_cast<std::int64_t>(value),
                      [id = std::string(leaderboardId), value](bool success, const std::string& error) {
                          if (success) {
                              Log::Info("score reported to {}", id);
                              Log::Info("score: {}", value);
                          } else {
                              Log::Info("score report to {} failed", id);
                              Log::Info("game service error: {}", ErrorText(error));
                          }
                      });
}

std::string_view GameServicesManager::LeaderboardId() {
    return kLeaderboardId;
}

std::int32_t GameServicesManager::ToRewardScore(std::int32_t amount) {
    const float period = GameOptions::GetFinancePeriodSeconds();
    // The comparison is exact, so any other length, even 2701 seconds, takes the normal factor. An
    // amount of 250 is worth 3.75, so 4 points, with the short period; 1.25, so 1 point, with the
    // long one; and otherwise 2.5, which rounds to the even 2.
    const float factor = period == kShortPeriod  ? kShortPeriodFactor
                         : period == kLongPeriod ? kLongPeriodFactor
                                                 : kNormalFactor;
    const float points = static_cast<float>(amount) * factor;
    return RoundHalfEven(points);
}

void GameServicesManager::ShowLeaderboard() {
    if (IsSignedIn()) {
        Kit().ShowLeaderboardView(kLeaderboardId, kAllTimeScope);
    }
}

void GameServicesManager::ShowAchievements() {
    if (IsSignedIn()) {
        Kit().ShowAchievementsView([](const std::string& error) {
            // The view reports back with a text alone, and an empty one means that there is
            // nothing to log.
            if (!error.empty()) {
                Log::Info("the achievements view: {}", error);
            }
        });
    }
}

} // namespace sitework
