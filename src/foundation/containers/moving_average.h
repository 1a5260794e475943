/// The mean of the last samples of a value, for readings that should not jump.
#pragma once

#include <vector>

namespace sitework {

class MovingAverage {
public:
    /// A window of `size` samples; 0 or less means no averaging: the mean is the last sample.
    explicit MovingAverage(int size);

    /// Constant time, no allocation.
    void Add(float sample);
    float GetAverage() const { return average; }
    /// Forgets the samples; the window stays.
    void Reset();
    /// A new window that starts from the present mean, so the mean goes on without a jump.
    void SetSize(int size);
    int Size() const { return size; }

private:
    float sum = 0;
    float average = 0;
    std::vector<float> samples;
    int size = 0;
    int readIndex = 0;
    int writeIndex = 0;
    int count = 0;
};

} // namespace sitework
