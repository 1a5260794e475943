// The mean of the last samples of a value, for readings that should not jump.
#include "foundation/containers/moving_average.h"

#include <algorithm>

namespace sitework {

MovingAverage::MovingAverage(int windowSize) : size(std::max(windowSize, 0)) {
    samples.resize(static_cast<std::size_t>(size));
}

void MovingAverage::Add(float sample) {
    if (size == 0) {
        average = sample;
        return;
    }
    samples[static_cast<std::size_t>(writeIndex)] = sample;
    writeIndex = writeIndex + 1 == size ? 0 : writeIndex + 1;
    ++count;
    sum += sample;
    average = sum / static_cast<float>(count);
    // The mean above holds the newest `size` samples; the oldest leaves the sum only for the next one.
    if (count == size) {
        sum -= samples[static_cast<std::size_t>(readIndex)];
        readIndex = readIndex + 1 == size ? 0 : readIndex + 1;
        --count;
    }
}

void MovingAverage::Reset() {
    sum = 0;
    average = 0;
    readIndex = 0;
    writeIndex = 0;
    count = 0;
}

void MovingAverage::SetSize(int newSize) {
    newSize = std::max(newSize, 0);
    if (newSize == size) {
        return;
    }
    const float mean = average;
    samples.assign(static_cast<std::size_t>(newSize), 0.0f);
    Reset();
    size = newSize;
    Add(mean);
}

} // namespace sitework
