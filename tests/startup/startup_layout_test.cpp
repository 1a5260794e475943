/*
 * Checks what the start settles before play: phone or tablet layout, the language of the start
 * texts, the screen facts, the busy flag and the consent to analytics. The layout cases call
 * static functions with plain numbers, while the others spawn a controller in a test engine and
 * read its state.
 */
#include "data/config/app_config.h"
#include "data/config/game_flags.h"
#include "engine_api/system/preferences.h"
#include "startup/game_controller.h"
#include "startup/startup_controller.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sitework {
namespace {

// Width and height are in pixels, and phone is the expected answer.
struct ScreenCase {
    int width;
    int height;
    float dpi;
    bool phone;
};

TEST(StartupLayout, PicksThePhoneLayoutUpToSixInches) {
    const ScreenCase cases[] = {
        {2048, 1536, 264.0f, false}, // 9.7 inches
        {1136, 640, 326.0f, true},   // 4.0 inches
        {360, 480, 100.0f, true},    // exactly 6.0 inches
        {1920, 1080, 0.0f, false},   // no density: no size, the large layout
    };
    for (const ScreenCase& screen : cases) {
        EXPECT_EQ(StartupController::IsPhoneScreen(screen.width, screen.height, screen.dpi), screen.phone)
            << screen.width << "x" << screen.height << " at " << screen.dpi;
    }
    EXPECT_NEAR(StartupController::ScreenDiagonal(2048, 1536, 264.0f), 9.697f, 0.001f);
    EXPECT_TRUE(std::isinf(StartupController::ScreenDiagonal(1920, 1080, 0.0f)));
}

using StartupLanguageTest = test::EngineTest;

TEST_F(StartupLanguageTest, TakesEachTextInTheLanguageOfThePlayer) {
    // Not run: the start would load the main scene.
    GameObject& object = Spawn("StartupController: {tabletLayout: Tablet, phoneLayout: Phone}\n"
                               "children: [{name: Tablet}, {name: Phone}]\n");
    StartupController& controller = *object.GetComponent<StartupController>();
    controller.languageKeys = {"de", "en"};
    // The outer list goes by text and the inner one by language, in the order of languageKeys.
    // English is at index 1, which the first text has and the second, with one entry, does not.
    controller.textsByLanguage = {{{"Baustelle", "Sitework"}}, {{"nur Deutsch"}}};
    controller.InitLanguage();
    EXPECT_EQ(StartupController::StartupTexts()[0], "Sitework");
    EXPECT_EQ(StartupController::StartupTexts()[1], "") << "a list too short for the language leaves its text empty";

    // The player's language is now missing from the keys, so there is no index to look up, and
    // even the first text, which has a German entry, stays empty rather than falling back to it.
    controller.languageKeys = {"de"};
    controller.InitLanguage();
    EXPECT_EQ(StartupController::StartupTexts()[0], "") << "an unknown language leaves every text empty";
}

class MenuStartTest : public test::EngineTest {
protected:
    MenuStartTest() : EngineTest({.headless = true, .width = 1136, .height = 640, .dpi = 326.0f}) {}
};

TEST_F(MenuStartTest, SetsTheScreenFactsAndClearsABusyBitQuietly) {
    // Set replaces the whole value, so the bit is joined to the flags already there.
    GameFlags::Set(GameFlags::Get() | static_cast<std::int32_t>(GameFlag::Busy));
    GameObject& object = Spawn("GameController: {}");
    RunFrames(3);
    const GameController& controller = *object.GetComponent<GameController>();
    EXPECT_TRUE(controller.isPhone);
    EXPECT_TRUE(controller.isWideScreen) << "1136 / 640 is 1.775";
    EXPECT_NEAR(controller.screenDiagonal, 4.0f, 0.01f);
    EXPECT_FALSE(GameFlags::IsBusy());
    EXPECT_FALSE(controller.RemoteLogCheckRan()) << "no developer switch is on in a player's build";
}

using AnalyticsConsentTest = test::EngineTest;

TEST_F(AnalyticsConsentTest, TheControllerKeepsThePlayersAnswer) {
    EXPECT_TRUE(AppConfig::HasStoredAnalyticsConsent()) << "no answer yet means consent";
    Spawn("GameController: {sharingEnabled: true}");
    EXPECT_TRUE(AppConfig::IsSharingAllowed());

    // The stored 0 is a no. It must outlast the engine's restart, and since both controllers are
    // spawned with sharingEnabled true, only this answer can turn sharing off.
    Preferences::SetInt(AppConfig::kConsentKey, 0);
    RestartEngine();
    EXPECT_FALSE(AppConfig::HasStoredAnalyticsConsent());
    Spawn("GameController: {sharingEnabled: true}");
    EXPECT_FALSE(AppConfig::IsSharingAllowed());
}

} // namespace
} // namespace sitework
