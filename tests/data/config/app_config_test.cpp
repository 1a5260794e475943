/*
 * Checks the answers AppConfig works out from the screen, from the record handed to Apply and from
 * the GameFlags set. Both classes keep their state in statics, so what one test stores would reach
 * the next; the fixture's destructor clears both after each test. The tests feed a setter or a
 * whole record, then read the derived getters.
 */
#include "data/config/app_config.h"
#include "data/config/game_flags.h"
#include "engine_api/system/application.h"

#include <gtest/gtest.h>

namespace sitework {

namespace {

struct ConfigTest : testing::Test {
    ~ConfigTest() override {
        AppConfig::Release();
        GameFlags::Set(0);
    }
};

// Small is decided by the diagonal in inches and includes 6.0 itself. Wide is decided by width
// over height and includes 1.6, so 1600 x 1000 passes and 1590 x 1000, at 1.59, does not. With a
// dpi of 0 the screen must not count as small, while the ratio still makes it wide.
TEST_F(ConfigTest, ScreenSizeDecidesTheLayout) {
    struct Case {
        int width;
        int height;
        float dpi;
        bool small;
        bool wide;
    };
    // 1200 x 900 has a diagonal of 1500 pixels: 6.0 inches at 250 dpi, 6.01 at 249.5.
    for (const Case& each : {Case{1200, 900, 250.0f, true, false}, Case{1200, 900, 249.5f, false, false},
                             Case{1600, 1000, 100.0f, false, true}, Case{1590, 1000, 100.0f, false, false},
                             Case{1600, 1000, 0.0f, false, true}}) {
        // The flags are never cleared within a run, so each case starts from the state of a new run.
        AppConfig::Release();
        AppConfig::ApplyScreen(each.width, each.height, each.dpi);
        EXPECT_EQ(AppConfig::IsSmallScreen(), each.small) << each.width << "x" << each.height << "@" << each.dpi;
        EXPECT_EQ(AppConfig::IsWideScreen(), each.wide) << each.width << "x" << each.height;
    }
}

TEST_F(ConfigTest, TheBuildAsANumber) {
    // A build with no number in it, such as beta, gives 0 rather than a failure.
    for (const auto& [build, value] : {std::pair{"1.4", 1.4f}, std::pair{"2", 2.0f}, std::pair{"beta", 0.0f}}) {
        AppConfig::Apply({.versionBuild = build});
        EXPECT_FLOAT_EQ(AppConfig::GetBuildValue(), value) << build;
    }
}

TEST_F(ConfigTest, OneVersionEverywhere) {
    // Without a version of its own the game shows the build's, in the Links page's form and in the long one alike.
    AppConfig::Apply({.versionName = "Sitework"});
    EXPECT_EQ(AppConfig::GetBuildText(), Application::Version());
    EXPECT_EQ(AppConfig::GetVersionText(), "Sitework " + std::string(Application::Version()));
    AppConfig::Apply({.versionName = "Sitework", .versionBuild = "2.3"});
    EXPECT_EQ(AppConfig::GetBuildText(), "2.3");
    EXPECT_EQ(AppConfig::GetVersionText(), "Sitework 2.3");
}

TEST_F(ConfigTest, CompositeSwitches) {
    AppConfig::Apply({.debugMenu = true, .bugReport = true, .testBuild = true, .sharing = true});
    EXPECT_FALSE(AppConfig::IsBugReportAllowed()) << "never in a test build";
    AppConfig::SetTestBuild(false);
    EXPECT_TRUE(AppConfig::IsBugReportAllowed());
    EXPECT_FALSE(AppConfig::IsSharingAllowed()) << "the player refused the consent";
    AppConfig::SetAnalyticsConsent(true);
    EXPECT_TRUE(AppConfig::IsSharingAllowed());
}

TEST_F(ConfigTest, ErrorNoticeOutsideTheGameOnlyStores) {
    int told = 0;
    Subscription subscription = AppConfig::ErrorNoticeChanged().Subscribe([&](bool) { ++told; });
    AppConfig::SetCloudCheckSuppressed(true);
    AppConfig::SetErrorNoticeShown(true);
    EXPECT_TRUE(AppConfig::IsErrorNoticeShown());
    EXPECT_TRUE(AppConfig::IsCloudCheckSuppressed());
    EXPECT_EQ(told, 0);

    GameFlags::Set(static_cast<std::int32_t>(GameFlag::InGame));
    // The notice is already true here, yet this call notifies and lifts the suppression: being in
    // the game decides that, not a change of value.
    AppConfig::SetErrorNoticeShown(true);
    EXPECT_FALSE(AppConfig::IsCloudCheckSuppressed());
    EXPECT_EQ(told, 1);
}

TEST_F(ConfigTest, PlayersBuildHasNoDeveloperSwitchOn) {
    // No Apply has run in this test, so these are the values that hold without a record.
    EXPECT_FALSE(AppConfig::IsPresent());
    EXPECT_FALSE(AppConfig::IsTestBuild());
    EXPECT_FALSE(AppConfig::IsDebugMenuEnabled());
    EXPECT_FALSE(AppConfig::IsKioskMode());
}

} // namespace

} // namespace sitework
