/*
 * Averages a sliding window of samples and checks how it fills, restarts and changes size.
 */
#include "foundation/containers/moving_average.h"

#include <gtest/gtest.h>

#include <vector>

namespace sitework {
namespace {

TEST(MovingAverageTest, AveragesTheLastSamples) {
    MovingAverage average(3);
    std::vector<float> seen;
    for (const float sample : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}) {
        average.Add(sample);
        seen.push_back(average.GetAverage());
    }
    // Until the window is full the sum is divided by the samples so far, (1 + 2) / 2 = 1.5. After
    // that the oldest drops out, (2 + 3 + 4) / 3 = 3.
    EXPECT_EQ(seen, (std::vector<float>{1, 1.5f, 2, 3, 4}));

    average.Reset();
    average.Add(10);
    EXPECT_EQ(average.GetAverage(), 10);
}

TEST(MovingAverageTest, AWindowOfNothingGivesTheLastSample) {
    // A negative size is taken as 0.
    for (const int size : {0, -4}) {
        MovingAverage average(size);
        average.Add(3);
        average.Add(8);
        EXPECT_EQ(average.GetAverage(), 8) << size;
        EXPECT_EQ(average.Size(), 0);
    }
}

TEST(MovingAverageTest, ANewWindowStartsFromTheOldMean) {
    MovingAverage average(2);
    average.Add(4);
    average.Add(8);
    average.SetSize(4);
    EXPECT_EQ(average.GetAverage(), 6);
    average.Add(10);
    // The old mean 6 counts as one sample, so (6 + 10) / 2 = 8; keeping 4 and 8 would give 22 / 3.
    EXPECT_EQ(average.GetAverage(), 8);
}

} // namespace
} // namespace sitework
