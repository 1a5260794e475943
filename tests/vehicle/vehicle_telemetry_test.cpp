/*
 * Checks the static label helpers of VehicleTelemetry, which need no vehicle or engine world.
 */
#include "vehicle/telemetry/vehicle_telemetry.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

TEST(VehicleTelemetry, GearsAndModesReadAsLabels) {
    struct Case {
        int gear;
        std::string text;
    };
    for (const Case& c : {Case{3, "3"}, Case{0, "N"}, Case{-1, "R"}, Case{-2, "R2"}}) {
        EXPECT_EQ(VehicleTelemetry::GearText(c.gear), c.text) << c.gear;
    }
    EXPECT_EQ(VehicleTelemetry::TransmissionModeText(4), "Drive");
    // 9 names no mode, so the fallback text must come back.
    EXPECT_EQ(VehicleTelemetry::TransmissionModeText(9), "?");
}

} // namespace
} // namespace sitework
