#include "foundation/util/stopwatch_util.h"

#include <gtest/gtest.h>

#include <thread>

namespace sitework {
namespace {

TEST(StopwatchUtilTest, MeasuresOneRunOfTheActionOnAFreshWatch) {
    Stopwatch watch;
    watch.Start();
    // Far longer than the action, so that a loaded machine's late wake-ups cannot make the two look alike.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    int runs = 0;
    const std::int64_t taken = StopwatchUtil::Measure(watch, [&] {
        ++runs;
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    });
    EXPECT_EQ(runs, 1);
    EXPECT_GE(taken, 15);
    EXPECT_LT(taken, 250) << "the time before the measure is reset away";
    EXPECT_TRUE(watch.IsRunning()) << "the watch is left running, as it was started";
    EXPECT_EQ(StopwatchUtil::Measure(watch, {}), 0) << "no action takes no time";
}

} // namespace
} // namespace sitework
