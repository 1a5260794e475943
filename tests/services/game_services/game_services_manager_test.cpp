/*
 * Runs the static game services manager against an in-memory kit that calls back before its
 * methods return, so a test can check results right after each call. The fixture hands the kit to
 * the manager and keeps a shared pointer to it, through which a test sets the kit's next answers
 * and reads what reached it. A second fake supplies local achievement progress for the pass that
 * compares it with the service's own list. The last test leaves the kit aside and checks how
 * finance amounts become reward points.
 */
#include "career/profile/profile_events.h"
#include "data/config/game_options.h"
#include "engine_api/system/preferences.h"
#include "services/game_services/game_services_manager.h"
#include "services/game_services/i_game_service_kit.h"
#include "support/engine_test.h"

#include <fmt/format.h>

namespace sitework {
namespace {

/// A service that answers at once, as its fields say, and notes what it was sent.
class FakeKit final : public IGameServiceKit {
public:
    bool IsAvailable() const override { return available; }
    bool IsAuthenticated() const override { return signedIn; }
    std::string PlayerDisplayName() const override { return "Player"; }

    // Updates signedIn before calling back, so a callback that asks for the sign-in state sees the
    // new one. A refused attempt also ends an earlier session.
    void Authenticate(ResultCallback onResult) override {
        signedIn = succeed;
        onResult(succeed, succeed ? "" : "refused");
    }
    void SignOut(ResultCallback onResult) override {
        signedIn = false;
        onResult(true, "");
    }
    void ReportProgress(std::string_view id, double percent, ResultCallback onResult) override {
        // Notes the call even if it is then refused. The percent is written as it arrives, so a
        // value of 62.5 would show up as "62.5" and rounding in the manager is visible here.
        sent.push_back(fmt::format("{} {}", id, percent));
        onResult(succeed, "");
    }
    void ReportScore(std::string_view id, std::int64_t score, ResultCallback onResult) override {
        // The "score" prefix tells these entries from progress reports, which share the list.
        sent.push_back(fmt::format("score {} {}", id, score));
        onResult(true, "");
    }
    void LoadAchievements(AchievementsCallback onResult) override { onResult(service, ""); }
    void ShowAchievementsView(ViewCallback onClosed) override { onClosed(""); }
    void ShowLeaderboardView(std::string_view, int) override {}

    bool available = true;
    bool succeed = true;
    bool signedIn = false;
    std::vector<ServiceAchievement> service;
    std::vector<std::string> sent;
};

// Stands in for the player's own progress: ids of tiers already reached, and pairs of an id and a
// percent for those still under way.
class LocalProgress final : public IAchievementProgressSource {
public:
    std::vector<std::string> ReachedTierIds() const override { return reached; }
    std::vector<std::pair<std::string, double>> PendingProgress() const override { return pending; }
    std::vector<std::string> reached;
    std::vector<std::pair<std::string, double>> pending;
};

class GameServicesTest : public test::EngineTest {
protected:
    // The kit exists by now, because member initialisers run before the constructor's body.
    GameServicesTest() { GameServicesManager::SetKit(kit); }
    std::shared_ptr<FakeKit> kit = std::make_shared<FakeKit>();
};

TEST_F(GameServicesTest, SignInAlwaysEndsInOneOfItsCallbacks) {
    std::vector<std::string> heard;
    const auto signIn = [&heard] {
        GameServicesManager::SignIn([&heard] { heard.push_back("success"); }, [&heard] { heard.push_back("failure"); });
    };
    signIn();
    EXPECT_EQ(heard, std::vector<std::string>{"success"});
    EXPECT_EQ(Preferences::GetInt(GameServicesManager::kAutoSignInKey), 1);
    GameServicesManager::SignOut();
    // The fallback of 5 tells a stored 0 from a missing key: signing out must write the 0, not
    // just remove the setting.
    EXPECT_EQ(Preferences::GetInt(GameServicesManager::kAutoSignInKey, 5), 0);

    kit->succeed = false;
    signIn();
    EXPECT_TRUE(GameServicesManager::SignInFailed());

    // No service at all: still a failure that the caller hears of.
    kit->available = false;
    // Drops what earlier attempts left, so the single "failure" expected below shows that this
    // attempt called back exactly once.
    heard.clear();
    signIn();
    EXPECT_EQ(heard, std::vector<std::string>{"failure"});

    // The offline default behaves the same.
    GameServicesManager::SetKit(nullptr);
    heard.clear();
    signIn();
    EXPECT_EQ(heard, std::vector<std::string>{"failure"});
    EXPECT_FALSE(GameServicesManager::IsSignedIn());
}

TEST_F(GameServicesTest, AchievementReportsAlwaysComplete) {
    std::vector<bool> done;
    const auto onDone = [&done](bool success) { done.push_back(success); };
    GameServicesManager::ReportAchievementProgress("digger_1", 40, onDone);
    GameServicesManager::UnlockAchievement("digger_1", onDone);
    // The extra parentheses keep the preprocessor from splitting the macro's argument at the comma
    // inside the braces.
    EXPECT_EQ(done, (std::vector<bool>{false, false}));
    EXPECT_TRUE(kit->sent.empty());

    // Set on the kit directly, without SignIn: the manager has to see the kit's present state when
    // a report is made.
    kit->signedIn = true;
    done.clear();
    GameServicesManager::ReportAchievementProgress("", 40, onDone);
    GameServicesManager::UnlockAchievement("", onDone);
    GameServicesManager::ReportAchievementProgress("digger_1", 40, onDone);
    GameServicesManager::UnlockAchievement("digger_2", onDone);
    EXPECT_EQ(done, (std::vector<bool>{false, false, true, true}));
    // An unlock travels as progress of 100 percent, and the two empty ids were answered with false
    // without reaching the kit.
    EXPECT_EQ(kit->sent, (std::vector<std::string>{"digger_1 40", "digger_2 100"}));
}

TEST_F(GameServicesTest, TheResendPassSendsOnlyWhatTheServiceLacks) {
    const auto local = std::make_shared<LocalProgress>();
    local->reached = {"crane_1", "crane_2"};
    local->pending = {{"tipper", 40}, {"loader", 40}, {"dozer", 62.5}, {"roller", 63.5}};
    GameServicesManager::SetAchievementSource(local);
    kit->service = {{"crane_1", true, 100}, {"tipper", false, 40}, {"loader", false, 39}};
    kit->signedIn = true;
    GameServicesManager::LoadAchievements();
    // crane_1 is complete on the service and tipper stands at 40 on both sides, so neither is
    // sent. crane_2 is missing there and goes as 100, and loader goes because 40 is above 39. The
    // service knows neither dozer nor roller; their halves round to the even neighbour, 62.5 to 62
    // and 63.5 to 64.
    EXPECT_EQ(kit->sent, (std::vector<std::string>{"crane_2 100", "loader 40", "dozer 62", "roller 64"}));
}

TEST_F(GameServicesTest, ScoresGoOnlyToTheLeaderboardWhileSignedIn) {
    GameServicesManager::ReportScore(GameServicesManager::LeaderboardId(), 12);
    kit->signedIn = true;
    GameServicesManager::ReportScore("", 12);
    // Covers both calls above: one made while signed out, one signed in but with an empty
    // leaderboard id.
    EXPECT_TRUE(kit->sent.empty());
    GameServicesManager::ReportScore(GameServicesManager::LeaderboardId(), 12);
    EXPECT_EQ(kit->sent, std::vector<std::string>{fmt::format("score {} 12", GameServicesManager::LeaderboardId())});
}

TEST_F(GameServicesTest, RewardPointsFollowTheFinancePeriodAndRoundHalvesToEven) {
    struct Case {
        std::int32_t dayLength;
        std::int32_t amount;
        std::int32_t points;
    };
    // Day lengths 0, 1 and 2 are periods of 2700, 3600 and 5400 s.
    for (const Case& c : {Case{0, 100, 2}, {0, 250, 4}, {0, 300, 4}, {2, 100, 0}, {1, 100, 1}}) {
        // The conversion depends on this global option, so it must be set before the amount is
        // converted. An amount of 100 gives 2, 1 and 0 points as the period grows from 2700 to
        // 5400 s.
        GameOptions::SetDayLength(c.dayLength);
        EXPECT_EQ(GameServicesManager::ToRewardScore(c.amount), c.points) << c.dayLength << " " << c.amount;
    }
    ProfileEvents::ConnectGameServices();
    // The loop ended on day length 1; going back to 0 makes 300 worth 4 points again, now asked
    // through the profile event that the line above connected.
    GameOptions::SetDayLength(0);
    EXPECT_EQ(ProfileEvents::Get().toRewardScore(300), 4);
}

} // namespace
} // namespace sitework
