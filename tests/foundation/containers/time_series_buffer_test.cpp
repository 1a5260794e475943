/*
 * Records channels of samples into a ring of fixed capacity and reads them back through a cursor.
 * Values are set for the current sample, and Advance closes it. Sample indices go on counting
 * while the slots are reused, so only the newest samples, up to the capacity, can be reached.
 */
#include "foundation/containers/time_series_buffer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sitework {
namespace {

/// Records `samples` samples of 0, 1, 2 ... into one channel of each kind.
TimeSeriesBuffer Recorded(float window, float interval, int samples) {
    TimeSeriesBuffer buffer(window, interval);
    buffer.AddFloatChannel();
    buffer.AddVectorChannel();
    buffer.AddRotationChannel();
    for (int i = 0; i < samples; ++i) {
        const float v = static_cast<float>(i);
        buffer.SetFloat(0, v);
        buffer.SetVector(0, v, -v, 0);
        // This is no unit quaternion unless v is 0. The components are stored as given, which lets
        // a test read z back as 10.
        buffer.SetRotation(0, 0, 0, v, 1);
        buffer.Advance();
    }
    return buffer;
}

TEST(TimeSeriesBufferTest, TheWindowGivesTheCapacityWithAtLeastOneSample) {
    struct Case {
        float window;
        float interval;
        int capacity;
    };
    // The quotient is rounded with halves going to the even number: 0.25 / 0.1 = 2.5 gives 2, and
    // 0.35 / 0.1 = 3.5 gives 4. An interval of 0 is raised to kMinimumInterval, which keeps the
    // capacity finite.
    for (const Case& c : {Case{1.0f, 0.1f, 10}, Case{0.14f, 0.1f, 1}, Case{0.25f, 0.1f, 2}, Case{0.35f, 0.1f, 4},
                          Case{1.0f, 0.0f, 1000}}) {
        EXPECT_EQ(TimeSeriesBuffer(c.window, c.interval).GetCapacity(), c.capacity) << c.window << " " << c.interval;
    }
    EXPECT_FLOAT_EQ(TimeSeriesBuffer(1, 0).GetSampleInterval(), TimeSeriesBuffer::kMinimumInterval);
}

TEST(TimeSeriesBufferTest, ChannelIndicesCountOnlyTheirOwnKind) {
    TimeSeriesBuffer buffer(1, 0.1f);
    EXPECT_EQ(buffer.AddFloatChannel(), 0);
    EXPECT_EQ(buffer.AddVectorChannel(), 0);
    EXPECT_EQ(buffer.AddFloatChannel(), 1);
    EXPECT_EQ(buffer.AddRotationChannel(), 0);
    EXPECT_EQ(buffer.AddVectorChannel(), 1);
}

TEST(TimeSeriesBufferTest, OldSamplesFallOutOfTheRing) {
    TimeSeriesBuffer buffer = Recorded(1, 0.1f, 15);
    // Fifteen samples in ten slots leave indices 5 to 14, and a cursor set to 4 is raised to 5.
    EXPECT_EQ(buffer.GetFirstIndex(), 5);
    EXPECT_EQ(buffer.GetLastIndex(), 14);
    EXPECT_EQ(buffer.SetCursor(4), 5);
    EXPECT_EQ(buffer.GetFloat(0), 5.0f);
    EXPECT_EQ(buffer.GetVector(0), (Vector3{5, -5, 0}));

    // Walking from the first to the last sample reads each once.
    buffer.CursorToFirst();
    float sum = buffer.GetFloat(0);
    int steps = 0;
    while (buffer.Next()) {
        sum += buffer.GetFloat(0);
        ++steps;
    }
    EXPECT_EQ(steps, 9);
    // 5 + 6 + ... + 14 = 95: ten samples, reached in nine steps from the first.
    EXPECT_EQ(sum, 95.0f);
    EXPECT_FALSE(buffer.Next());
    buffer.CursorToFirst();
    EXPECT_FALSE(buffer.Previous());
}

TEST(TimeSeriesBufferTest, AStaleScalarReadsAsNanWhileVectorsKeepTheirValue) {
    TimeSeriesBuffer buffer = Recorded(1, 0.1f, 12);
    // The cursor was raised to the oldest sample kept, 2; the samples after it go.
    buffer.TruncateAtCursor();
    EXPECT_EQ(buffer.GetLastIndex(), 2);
    EXPECT_EQ(buffer.GetFloat(0), 2.0f);

    // Clear resets the count and the numbering but not the stored values. The float read notices
    // that its slot belongs to another sample; the vector and rotation reads hand out what is
    // there.
    buffer.Clear();
    EXPECT_EQ(buffer.GetCount(), 0);
    EXPECT_TRUE(std::isnan(buffer.GetFloat(0))); // slot 0 holds sample 10
    EXPECT_EQ(buffer.GetVector(0), (Vector3{10, -10, 0}));
    EXPECT_EQ(buffer.GetRotation(0).z, 10.0f);
    buffer.Advance();
    EXPECT_EQ(buffer.GetLastIndex(), 0);

    // Channels that do not exist read as NaN, as a zero vector or as the identity rotation.
    EXPECT_TRUE(std::isnan(buffer.GetFloat(3)));
    EXPECT_EQ(buffer.GetVector(3), Vector3::Zero());
    EXPECT_EQ(buffer.GetRotation(-1).w, 1.0f);
    buffer.SetFloat(7, 1.0f); // ignored
}

TEST(TimeSeriesBufferTest, TimesMapToIndexRanges) {
    // An empty buffer gives a count of 0.
    EXPECT_EQ(TimeSeriesBuffer(1, 0.1f).GetIndexRange(0, 1), (std::pair{0, 0}));
    TimeSeriesBuffer buffer = Recorded(1, 0.1f, 15);
    struct Case {
        float from;
        float to;
        std::pair<int, int> range;
    };
    // A range is a first index and a count. Times 0.72 to 0.88 cover samples 7 to 9. A range
    // outside the record shrinks to the nearest sample kept, and an end before the start still
    // gives one sample.
    for (const Case& c : {Case{0.0f, 0.3f, {5, 1}}, Case{0.72f, 0.88f, {7, 3}}, Case{3.0f, 4.0f, {14, 1}},
                          Case{1.05f, 0.2f, {10, 1}}}) {
        EXPECT_EQ(buffer.GetIndexRange(c.from, c.to), c.range) << c.from << " " << c.to;
    }
    EXPECT_EQ(buffer.SeekRange(0.72f, 0.88f), 3);
    EXPECT_EQ(buffer.GetCursor(), 7);
    // 1.29 / 0.1 = 12.9 goes down to 12, not to the nearest sample.
    EXPECT_EQ(buffer.SetCursorTime(1.29f), 12);
}

} // namespace
} // namespace sitework
