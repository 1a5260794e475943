/*
 * Checks which level the scaler picks for a screen and how stepping between levels resizes it. The
 * size is read back through the static Screen calls, so each step starts from the size the
 * previous one left.
 */
#include "camera_input/camera/resolution_scaler.h"
#include "engine_api/system/screen.h"
#include "support/engine_test.h"

namespace sitework {
namespace {

/// The off-screen frame of the tests is 1280 x 720.
class ResolutionScalerTest : public test::EngineTest {
protected:
    ResolutionScalerTest() {
        scaler.levels = {{"small", 640}, {"medium", 960}, {"large", 1280}, {"huge", 2048}};
        scaler.Init();
    }

    ResolutionScaler scaler;
};

TEST_F(ResolutionScalerTest, TheDeviceLevelIsTheWidestThatFitsAndStepsKeepTheAspect) {
    ASSERT_EQ(Screen::Width(), 1280);
    // Index 2 is the 1280 level, equal to the screen's width; 2048 is too wide. Level 1 keeps the
    // aspect: 960 * 720 / 1280 = 540.
    EXPECT_EQ(scaler.GetDefaultLevel(), 2);
    EXPECT_EQ(scaler.GetLevelSize(1), std::pair(960, 540));
    EXPECT_FALSE(scaler.CanStepUp());

    scaler.ApplyBelowDefault(1);
    EXPECT_EQ(Screen::Width(), 960);
    EXPECT_EQ(Screen::Height(), 540);
    EXPECT_TRUE(scaler.CanStepUp());
    scaler.StepUp();
    EXPECT_EQ(Screen::Width(), 1280) << "the device's own level is the native size";
    EXPECT_EQ(Screen::Height(), 720);

    // Five below level 2 would be -3, so the level stops at 0.
    scaler.ApplyBelowDefault(5);
    EXPECT_EQ(scaler.GetCurrentLevel(), 0);
    EXPECT_FALSE(scaler.CanStepDown());
    scaler.StepUp();
    EXPECT_TRUE(scaler.CanStepDown());
    EXPECT_EQ(Screen::Width(), 960);
}

TEST_F(ResolutionScalerTest, EveryLevelWiderThanTheScreenFallsBackToTheFirst) {
    ResolutionScaler wide;
    wide.levels = {{"a", 1920}, {"b", 2560}};
    wide.Init();
    // Neither 1920 nor 2560 fits into 1280, yet the index stays valid.
    EXPECT_EQ(wide.GetDefaultLevel(), 0);
    // The height follows the screen's aspect of 9:16.
    EXPECT_EQ(scaler.GetLevelSize(0).second, 360);
}

} // namespace
} // namespace sitework
