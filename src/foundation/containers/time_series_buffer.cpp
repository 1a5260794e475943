// A fixed window of samples taken at a constant interval, in channels of scalars, vectors and rotations: the newest
// samples are kept in rings, times map to sample indices, and a cursor walks through what was recorded.
#include "foundation/containers/time_series_buffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sitework {

namespace {

// The size is cast to int so that a negative channel is compared as signed and rejected.
template <class Channels>
bool Exists(const Channels& channels, int channel) {
    return channel >= 0 && channel < static_cast<int>(channels.size());
}

} // namespace

// `capacity` divides by the member `sampleInterval`, already raised to the minimum, so that member
// must stay declared first. The quotient is rounded: 1 second at 0.3 gives 3 samples.
TimeSeriesBuffer::TimeSeriesBuffer(float windowSeconds, float interval)
    : sampleInterval(std::max(interval, kMinimumInterval)),
      capacity(static_cast<int>(std::nearbyint(windowSeconds / sampleInterval))) {
    // A window shorter than two samples keeps one.
    if (capacity < 2) {
        // Also catches a zero or negative window; `Slot` takes a remainder by the capacity, which
        // must not be 0.
        capacity = 1;
    }
}

int TimeSeriesBuffer::AddFloatChannel() {
    floatChannels.emplace_back(static_cast<std::size_t>(capacity));
    return static_cast<int>(floatChannels.size()) - 1;
}

int TimeSeriesBuffer::AddVectorChannel() {
    vectorChannels.emplace_back(static_cast<std::size_t>(capacity));
    return static_cast<int>(vectorChannels.size()) - 1;
}

int TimeSeriesBuffer::AddRotationChannel() {
    rotationChannels.emplace_back(static_cast<std::size_t>(capacity), Quaternion::Identity());
    return static_cast<int>(rotationChannels.size()) - 1;
}

// Writes at `count`, the sample in progress, so a second call before `Advance` replaces the first.
// The index is stored with the value for `GetFloat` to check.
void TimeSeriesBuffer::SetFloat(int channel, float value) {
    if (Exists(floatChannels, channel)) {
        floatChannels[static_cast<std::size_t>(channel)][static_cast<std::size_t>(Slot(count))] = {count, value};
    }
}

void TimeSeriesBuffer::SetVector(int channel, float x, float y, float z) {
    if (Exists(vectorChannels, channel)) {
        vectorChannels[static_cast<std::size_t>(channel)][static_cast<std::size_t>(Slot(count))] = Vector3{x, y, z};
    }
}

void TimeSeriesBuffer::SetRotation(int channel, float x, float y, float z, float w) {
    if (Exists(rotationChannels, channel)) {
        rotationChannels[static_cast<std::size_t>(channel)][static_cast<std::size_t>(Slot(count))] =
            Quaternion{x, y, z, w};
    }
}

float TimeSeriesBuffer::GetFloat(int channel) const {
    if (!Exists(floatChannels, channel)) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    const FloatSample& sample =
        floatChannels[static_cast<std::size_t>(channel)][static_cast<std::size_t>(Slot(cursor))];
    // With a capacity of 4, samples 2 and 6 share slot 2. If the channel was skipped during sample
    // 6, the slot still holds index 2 and the read gives NaN.
    return sample.index == cursor ? sample.value : std::numeric_limits<float>::quiet_NaN();
}

Vector3 TimeSeriesBuffer::GetVector(int channel) const {
    if (!Exists(vectorChannels, channel)) {
        return Vector3::Zero();
    }
    return vectorChannels[static_cast<std::size_t>(channel)][static_cast<std::size_t>(Slot(cursor))];
}

Quaternion TimeSeriesBuffer::GetRotation(int channel) const {
    if (!Exists(rotationChannels, channel)) {
        return Quaternion::Identity();
    }
    return rotationChannels[static_cast<std::size_t>(channel)][static_cast<std::size_t>(Slot(cursor))];
}

// With a capacity of 4, completing sample 5 makes `count` 6, `lastIndex` 5 and `firstIndex` 2; a
// cursor left at 1 is pushed on to 2.
void TimeSeriesBuffer::Advance() {
    lastIndex = count;
    ++count;
    firstIndex = std::max(count - capacity, 0);
    cursor = std::max(cursor, firstIndex);
}

void TimeSeriesBuffer::TruncateAtCursor() {
    // Without this test an empty buffer would come to count one sample that was never recorded.
    if (count > 0) {
        count = cursor + 1;
        lastIndex = cursor;
    }
}

void TimeSeriesBuffer::Clear() {
    count = 0;
    cursor = 0;
    firstIndex = 0;
    lastIndex = 0;
}

// The start rounds down and the end up, so the span covers both times. At an interval of 0.5,
// times 1.2 to 2.1 give indices 2 to 5, hence (2, 4) if all are kept. Times wholly outside the
// kept samples still yield the nearest one.
std::pair<int, int> TimeSeriesBuffer::GetIndexRange(float fromTime, float toTime) const {
    if (count == 0) {
        return {0, 0};
    }
    const int first = std::clamp(static_cast<int>(fromTime / sampleInterval), firstIndex, lastIndex);
    const int last = std::clamp(static_cast<int>(std::ceil(toTime / sampleInterval)), first, lastIndex);
    return {first, last - first + 1};
}

// `Next` runs on to the last sample kept, not to the end of this span, so a caller walking the
// span must stop by the returned count.
int TimeSeriesBuffer::SeekRange(float fromTime, float toTime) {
    const auto [first, samples] = GetIndexRange(fromTime, toTime);
    if (samples > 0) {
        cursor = first;
    }
    return samples;
}

int TimeSeriesBuffer::SetCursor(int index) {
    cursor = std::clamp(index, firstIndex, lastIndex);
    return cursor;
}

// The division is cut to a whole index: at an interval of 0.5, time 1.9 selects sample 3, which
// stands for 1.5.
int TimeSeriesBuffer::SetCursorTime(float time) {
    return SetCursor(static_cast<int>(time / sampleInterval));
}

bool TimeSeriesBuffer::Next() {
    if (cursor < lastIndex) {
        ++cursor;
        return true;
    }
    return false;
}

bool TimeSeriesBuffer::Previous() {
    if (firstIndex < cursor) {
        --cursor;
        return true;
    }
    return false;
}

} // namespace sitework
