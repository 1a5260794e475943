/// The curves with which the snapping carousel moves its scroll position, by the numbers its content uses.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

// Names the tween choices that Easing::Evaluate switches over. Values run on from Immediate at 0
// without gaps, so Linear is 1, QuadIn 3 and ElasticInOut 32; an entry inserted in the middle
// would renumber those after it.
enum class CarouselTween : std::int32_t {
    Immediate = 0,
    Linear,
    Spring,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuartIn,
    QuartOut,
    QuartInOut,
    QuintIn,
    QuintOut,
    QuintInOut,
    SineIn,
    SineOut,
    SineInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    CircIn,
    CircOut,
    CircInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    BackIn,
    BackOut,
    BackInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
};
// Repeats the enumerators in their declared order, so a new one has to be added to both lists.
SITEWORK_ENUM_NAMES(CarouselTween, Immediate, Linear, Spring, QuadIn, QuadOut, QuadInOut, CubicIn, CubicOut, CubicInOut,
                    QuartIn, QuartOut, QuartInOut, QuintIn, QuintOut, QuintInOut, SineIn, SineOut, SineInOut, ExpoIn,
                    ExpoOut, ExpoInOut, CircIn, CircOut, CircInOut, BounceIn, BounceOut, BounceInOut, BackIn, BackOut,
                    BackInOut, ElasticIn, ElasticOut, ElasticInOut);

} // namespace sitework
