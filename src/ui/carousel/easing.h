/// The value of a carousel curve from a start to an end at a share t of the time. The polynomial and sine families
/// are the shared easing curves of the foundation, scaled to the span; the others are the carousel's own. Only the
/// linear and the spring curves clamp t.
#pragma once

#include "ui/carousel/carousel_tween.h"

namespace sitework::Easing {

float Evaluate(CarouselTween tween, float start, float end, float t);

/// The out-bounce shape of four parabolas, 0 at 0 and 1 at 1.
float Bounce(float x);

} // namespace sitework::Easing
