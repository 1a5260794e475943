/// A fixed window of samples taken at a constant interval, in channels of numbers, vectors and rotations: the newest
/// in rings, with a cursor to read them back.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"

#include <vector>

namespace sitework {

class TimeSeriesBuffer {
public:
    /// Sample k stands for time k times the interval (at least 1 ms); the window keeps at least one sample.
    TimeSeriesBuffer(float windowSeconds, float sampleInterval);

    int AddFloatChannel();
    int AddVectorChannel();
    int AddRotationChannel();

    /// These write the sample being recorded; an unknown channel is ignored.
    void SetFloat(int channel, float value);
    void SetVector(int channel, float x, float y, float z);
    void SetRotation(int channel, float x, float y, float z, float w);

    /// At the cursor; not a number where the sample is missing or already overwritten.
    float GetFloat(int channel) const;
    Vector3 GetVector(int channel) const;
    Quaternion GetRotation(int channel) const;

    /// Completes the sample being recorded and starts the next.
    void Advance();
    void TruncateAtCursor();
    void Clear();

    float SampleInterval() const { return sampleInterval; }
    int Capacity() const { return capacity; }
    int GetCount() const { return count; }
    int GetFirstIndex() const { return firstIndex; }
    int GetLastIndex() const { return lastIndex; }
    int Cursor() const { return cursor; }

    struct IndexRange {
        int first = 0;
        int count = 0;
    };
    IndexRange GetIndexRange(float fromTime, float toTime) const;
    int SeekRange(float fromTime, float toTime);
    int SetCursor(int index);
    int SetCursorTime(float time);
    void CursorToFirst() { cursor = firstIndex; }
    void CursorToLast() { cursor = lastIndex; }
    bool Next();
    bool Previous();

private:
    struct FloatSample {
        int index = 0;
        float value = 0;
    };
    std::size_t Slot(int index) const { return static_cast<std::size_t>(index % capacity); }

    std::vector<std::vector<FloatSample>> floatChannels;
    std::vector<std::vector<Vector3>> vectorChannels;
    std::vector<std::vector<Quaternion>> rotationChannels;
    float sampleInterval;
    int capacity;
    int count = 0;
    int cursor = 0;
    int firstIndex = 0;
    int lastIndex = 0;
};

} // namespace sitework
