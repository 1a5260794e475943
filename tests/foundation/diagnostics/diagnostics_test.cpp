/*
 * Checks the screen diagonal and text report of DeviceInfo, and what FrameRateStats derives from
 * currentRate at each Update. The caller sets the rate and then calls Update, which refreshes the
 * figures and calls levelChanged when the level moves.
 */
#include "foundation/diagnostics/device_info.h"
#include "foundation/diagnostics/frame_rate_stats.h"

#include <gtest/gtest.h>

#include <vector>

namespace sitework {
namespace {

TEST(DeviceInfo, GivesTheDiagonalToTwoDecimalsAndZeroWithoutADensity) {
    // 1536 by 2048 pixels has a diagonal of 2560, and 2560 / 264 = 9.697 rounds to 9.7.
    EXPECT_FLOAT_EQ(DeviceInfo::Diagonal(1536, 2048, 264.0f), 9.7f);
    EXPECT_FLOAT_EQ(DeviceInfo::Diagonal(1136, 640, 326.0f), 4.0f);
    EXPECT_EQ(DeviceInfo::Diagonal(1920, 1080, 0.0f), 0.0f);
}

TEST(DeviceInfo, ReportLeavesTheScreenOut) {
    DeviceInfo info;
    info.screenWidth = 1234;
    info.deviceModel = "Model X";
    const std::string report = info.BuildReport(true);
    EXPECT_NE(report.find("Model X"), std::string::npos);
    EXPECT_EQ(report.find("1234"), std::string::npos);
}

TEST(FrameRateStats, ReportsLevelsOncePerChange) {
    FrameRateStats stats;
    std::vector<FrameRateLevel> told;
    stats.levelChanged = [&told](FrameRateLevel level) { told.push_back(level); };

    stats.currentRate = 30;
    stats.Update();
    EXPECT_EQ(stats.millisecondsPerFrame, 33);
    EXPECT_EQ(stats.averageRate, 0) << "30 of 60 samples rounds to the even 0";
    EXPECT_EQ(stats.lowestRate, 30);

    // The 30 above told nobody. Now the first 20 tells Low, the second is silent, 15 tells
    // Critical and 25 tells Good.
    for (const int rate : {20, 20, 15, 25}) {
        stats.currentRate = rate;
        stats.Update();
    }
    EXPECT_EQ(told, (std::vector{FrameRateLevel::Low, FrameRateLevel::Critical, FrameRateLevel::Good}));
    EXPECT_EQ(stats.lowestRate, 15);
}

TEST(FrameRateStats, ARateOfZeroCountsAsNoFrame) {
    FrameRateStats stats;
    stats.currentRate = 20;
    stats.Update();
    // Taken as a real rate, 0 would divide by zero in the frame time and become the lowest rate.
    stats.currentRate = 0;
    stats.Update();
    EXPECT_EQ(stats.millisecondsPerFrame, 0);
    EXPECT_EQ(stats.level, FrameRateLevel::Low);
    EXPECT_EQ(stats.lowestRate, 20);
    EXPECT_EQ(stats.samples[1], 0);
}

} // namespace
} // namespace sitework
