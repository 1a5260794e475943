/// A total counted by the whole unit, as play time by the second or distance by the metre: the small steps of single
/// frames gather here until they make whole units, which a float total of hours or kilometres takes exactly, where
/// each frame's step added to it would round to more or less than it is, or to nothing.
#pragma once

#include <cmath>

namespace sitework {

class WholeUnits {
public:
    /// Adds a step; returns the whole units gathered so far, now taken, the rest under one unit staying behind.
    double Take(double step) {
        uncounted += step;
        if (uncounted < 1.0) {
            return 0.0;
        }
        const double whole = std::floor(uncounted);
        uncounted -= whole;
        return whole;
    }
    void Clear() { uncounted = 0.0; }

private:
    double uncounted = 0.0;
};

} // namespace sitework
