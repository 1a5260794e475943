/// A fixed window of samples taken at a constant interval, in channels of scalars, vectors and rotations: the newest
/// samples are kept in rings, times map to sample indices, and a cursor walks through what was recorded. Sample k
/// stands for time k x the interval and lives at ring position k mod the capacity. The developer's strip charts
/// record into it and read back from it.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"

#include <utility>
#include <vector>

namespace sitework {

class TimeSeriesBuffer {
public:
    /// A scalar remembers the index written into it, so that a read tells a current sample from one that was
    /// overwritten or never written.
    struct FloatSample {
        int index = 0;
        float value = 0.0f;
    };

    /// The shortest interval between two samples, in seconds.
    static constexpr float kMinimumInterval = 0.001f;

    /// Keeps `windowSeconds` of samples taken every `sampleInterval` seconds.
    TimeSeriesBuffer(float windowSeconds, float sampleInterval);

    /// Each returns the channel's index among the channels of its own kind.
    int AddFloatChannel();
    int AddVectorChannel();
    int AddRotationChannel();

    /// Write the sample being recorded; a channel that does not exist is ignored.
    void SetFloat(int channel, float value);
    void SetVector(int channel, float x, float y, float z);
    void SetRotation(int channel, float x, float y, float z, float w);

    /// The sample at the cursor: NaN when the channel does not exist or its slot holds another sample.
    float GetFloat(int channel) const;
    /// The vector at the cursor's slot, current or not; zero for a channel that does not exist.
    Vector3 GetVector(int channel) const;
    /// The rotation at the cursor's slot, current or not; the identity for a channel that does not exist.
    Quaternion GetRotation(int channel) const;

    /// Completes the sample being written and starts the next.
    void Advance();
    /// Drops the samples after the cursor; writing goes on after it.
    void TruncateAtCursor();
    /// Forgets every sample; the channels' contents stay but fail the index test until written again.
    void Clear();

    int GetCount() const { return count; }
    int GetFirstIndex() const { return firstIndex; }
    int GetLastIndex() const { return lastIndex; }
    int GetCursor() const { return cursor; }
    int GetCapacity() const { return capacity; }
    float GetSampleInterval() const { return sampleInterval; }

    /// The first index and the number of samples that span the times; (0, 0) with no samples.
    std::pair<int, int> GetIndexRange(float fromTime, float toTime) const;
    /// Puts the cursor at the first sample of the span when there is one; returns the span's sample count.
    int SeekRange(float fromTime, float toTime);
    /// Clamped to the samples kept; returns the cursor.
    int SetCursor(int index);
    int SetCursorTime(float time);
    void CursorToFirst() { cursor = firstIndex; }
    void CursorToLast() { cursor = lastIndex; }
    /// Step the cursor; false at the end of the samples kept.
    bool Next();
    bool Previous();

private:
    int Slot(int index) const { return index % capacity; }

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
