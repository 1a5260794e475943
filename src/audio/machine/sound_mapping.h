/// One route of a machine part's sound link: which of the part's values, or which of its events, goes to which sound
/// component, scaled how, and under what conditions.
#pragma once

#include "engine_api/objects/ref.h"

#include <cstdint>

namespace sitework {

template <class T>
class FieldTable;
class SoundInputAggregator;

struct SoundMapping {
    /// False: the value is sent every update; true: only when one of `eventMask`'s events was raised.
    bool isTrigger = false;
    std::uint8_t eventMask = 0;
    /// 0 none, 1 to 3 the part's first to third value.
    std::int32_t input = 1;
    Ref<SoundInputAggregator> target;
    /// On the absolute value.
    float factor = 1;
    /// Continuous only: which value must lie within the range, 0 for none.
    std::int32_t rangeInput = 0;
    /// Both inclusive.
    float rangeMin = 0.005f;
    float rangeMax = 0.995f;
    /// Continuous only: sent only while the part is operated.
    bool requiresActive = false;
    /// What the last update computed.
    float value = 0;

    static void DescribeFields(FieldTable<SoundMapping>& fields);
};

} // namespace sitework
