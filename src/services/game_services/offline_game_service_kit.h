/// The game service of a machine that has none: never available, never signed in, and every request ends at once
/// with a failure, so that callers waiting on a result always get one.
#pragma once

#include "services/game_services/i_game_service_kit.h"

namespace sitework {

class OfflineGameServiceKit final : public IGameServiceKit {
public:
    static constexpr std::string_view kUnavailable = "no game service on this device";

    bool IsAvailable() const override { return false; }
    bool IsAuthenticated() const override { return false; }
    std::string PlayerDisplayName() const override { return {}; }

    void Authenticate(ResultCallback onResult) override { onResult(false, std::string(kUnavailable)); }
    void SignOut(ResultCallback onResult) override { onResult(false, std::string(kUnavailable)); }
    void ReportProgress(std::string_view, double, ResultCallback onResult) override {
        onResult(false, std::string(kUnavailable));
    }
    void ReportScore(std::string_view, std::int64_t, ResultCallback onResult) override {
        onResult(false, std::string(kUnavailable));
    }
    void LoadAchievements(AchievementsCallback onResult) override { onResult(std::nullopt, std::string(kUnavailable)); }
    void ShowAchievementsView(ViewCallback onClosed) override { onClosed(std::string(kUnavailable)); }
    void ShowLeaderboardView(std::string_view, int) override {}
};

} // namespace sitework
