/*
 * Pins down how the bus stores integers in three channels, reached either by raw channel and index
 * or by typed slot, and how it tells readers that something changed. The cases cover initial
 * values and scaling, the change counter, and index checks. Each starts from a fresh bus, since
 * earlier writes decide what counts as a change.
 */
#include "vehicle/core/vehicle_data_bus.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

namespace sitework {
namespace {

TEST(VehicleDataBusTest, StartsAtZeroAndTruncatesTowardZero) {
    VehicleDataBus bus;
    for (int channel = 0; channel < 3; ++channel) {
        for (std::int32_t value : bus.GetChannel(channel)) {
            EXPECT_EQ(value, 0);
        }
    }
    EXPECT_EQ(bus.GetChannel(0).size(), 10u);
    EXPECT_EQ(bus.GetChannel(1).size(), 20u);
    EXPECT_EQ(bus.GetChannel(2).size(), 10u);
    EXPECT_EQ(bus.version, 5);

    // Scaled by 10000 here and by 1000 for physical values, then cut toward zero: -13888.9 becomes
    // -13888, where rounding down would give -13889.
    EXPECT_EQ(VehicleDataBus::FromAnalogue(0.99995f), 9999);
    EXPECT_EQ(VehicleDataBus::FromAnalogue(-0.5f), -5000);
    EXPECT_EQ(VehicleDataBus::FromPhysical(-13.8889f), -13888);

    bus.Set(InputSlot::Throttle, 7500);
    EXPECT_EQ(bus.Get(0, 1), 7500);
    bus.Set(1, 11, -1);
    EXPECT_EQ(bus.Get(StateSlot::Gear), -1);
    bus.GetChannels()[2][1] = 2;
    EXPECT_EQ(bus.Get(AuxSlot::CentreLock), 2);
}

TEST(VehicleDataBusTest, CountsTheWritesThatChangeAValueAndEveryWritableView) {
    VehicleDataBus bus;
    const auto changedBy = [&bus](auto&& write) {
        const std::uint64_t before = bus.Changes();
        write();
        return bus.Changes() != before;
    };
    EXPECT_TRUE(changedBy([&] { bus.Set(InputSlot::Throttle, 7500); }));
    EXPECT_FALSE(changedBy([&] { bus.Set(InputSlot::Throttle, 7500); }));
    EXPECT_FALSE(changedBy([&] { bus.Set(0, 1, 7500); }));
    EXPECT_TRUE(changedBy([&] { bus.Set(2, 1, 1); }));
    // Gear still holds its initial 0, so this write changes nothing.
    EXPECT_FALSE(changedBy([&] { bus.Set(StateSlot::Gear, 0); }));
    EXPECT_FALSE(changedBy([&] { std::as_const(bus).GetChannel(1); }));
    // Asking for a writable view counts by itself, whatever is then stored through it; the read
    // through a const bus above does not.
    EXPECT_TRUE(changedBy([&] { bus.GetChannel(1)[3] = 4; }));
    EXPECT_TRUE(changedBy([&] { bus.GetChannels(); }));
}

TEST(VehicleDataBusTest, OutOfRangeIndicesThrowRatherThanClamp) {
    VehicleDataBus bus;
    EXPECT_THROW(bus.Get(0, 10), std::out_of_range);
    EXPECT_THROW(bus.Get(1, 20), std::out_of_range);
    EXPECT_THROW(bus.Set(2, -1, 1), std::out_of_range);
    EXPECT_THROW(bus.GetChannel(3), std::out_of_range);
    EXPECT_EQ(bus.Get(1, 19), 0);
}

} // namespace
} // namespace sitework
