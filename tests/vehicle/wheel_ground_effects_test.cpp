/*
 * Checks the plain arithmetic behind wheel effects, with no engine running: map positions, tyre
 * paint offsets, jump rewards and the set-up of an emitter group. The functions are called
 * directly with numbers at their borders, where rounding or a limit changes the result.
 */
#include "vehicle/effects/emitter_group.h"
#include "vehicle/effects/wheel_ground_effects.h"

#include <gtest/gtest.h>

#include <vector>

namespace sitework {
namespace {

TEST(WheelGroundEffectsMath, WorldPointsFallIntoTheirMapCellAndPixel) {
    struct Case {
        float x;
        float z;
        IntPoint cell;
        IntPoint pixel;
    };
    // A cell is 150 m and 512 pixels wide. Both steps round down, also below zero: x -0.5 lies in
    // cell -1, 149.5 m from its edge, and 149.5 / 150 x 512 = 510.3 gives pixel 510.
    const std::vector<Case> cases{
        {150.0f, 0.0f, {1, 0}, {0, 0}},
        {149.999f, 0.0f, {0, 0}, {511, 0}},
        {75.0f, 225.0f, {0, 1}, {256, 256}},
        {-0.5f, -150.0f, {-1, -1}, {510, 0}},
    };
    for (const Case& c : cases) {
        IntPoint cell;
        IntPoint pixel;
        WheelGroundEffects::WorldToMapPixel(cell, pixel, c.x, 0.0f, c.z);
        EXPECT_EQ(cell.x, c.cell.x) << c.x;
        EXPECT_EQ(cell.y, c.cell.y) << c.z;
        EXPECT_EQ(pixel.x, c.pixel.x) << c.x;
        EXPECT_EQ(pixel.y, c.pixel.y) << c.z;
    }
}

TEST(WheelGroundEffectsMath, ANarrowTyrePaintsOnePointAndAWideOneThree) {
    EXPECT_EQ(WheelGroundEffects::PaintOffsets(0.3f), std::vector<float>{0.0f});
    // The side points lie one map pixel away: 150 / 512 = 0.29296875 m.
    EXPECT_EQ(WheelGroundEffects::PaintOffsets(1.0f), (std::vector<float>{0.0f, 0.29296875f, -0.29296875f}));
}

TEST(WheelGroundEffectsMath, AJumpPaysFromTwentyFiveMetresItsWholeMetresAndAHundred) {
    EXPECT_EQ(WheelGroundEffects::JumpReward(24.9f), 0);
    EXPECT_EQ(WheelGroundEffects::JumpReward(25.0f), 125);
    EXPECT_EQ(WheelGroundEffects::JumpReward(30.2f), 130);
}

TEST(EmitterGroupTest, ConfiguringTiltsBothWaysFromTheBaseAngleAndClearsTheRate) {
    EmitterGroup group;
    // Starts with a rate in use, so that the clearing shows.
    group.rateCurve = {true, 3.0f, 4.0f};
    group.Configure(0.2f, 2.0f, 60.0f, 30.0f);
    // The base angle is -90: 60 to either side gives -150 and -30.
    EXPECT_FLOAT_EQ(group.forwardAngle, -150.0f);
    EXPECT_FLOAT_EQ(group.backwardAngle, -30.0f);
    EXPECT_FLOAT_EQ(group.spinMax, 30.0f);
    EXPECT_FALSE(group.rateCurve.twoConstants);
    EXPECT_FLOAT_EQ(group.rateCurve.maximum, 0.0f);
    // The spray follows the spin's size, whichever way the wheel turns.
    EXPECT_FLOAT_EQ(group.SpinShare(-15.0f), group.SpinShare(15.0f));
    EXPECT_FLOAT_EQ(group.SpinShare(40.0f), 1.0f);
}

} // namespace
} // namespace sitework
