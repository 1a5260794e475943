/// The clips of one strength of event: an event at or above `threshold` and below the next band's plays one of them.
#pragma once

#include <memory>
#include <vector>

namespace sitework {

class AudioClip;
template <class T>
class FieldTable;

struct IntensityBand {
    std::vector<std::shared_ptr<AudioClip>> clips;
    float threshold = 0;

    static void DescribeFields(FieldTable<IntensityBand>& fields);
};

} // namespace sitework
