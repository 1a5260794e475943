// The value of a carousel curve from a start to an end at a share t of the time.
#include "ui/carousel/easing.h"

#include "engine_api/math/mathf.h"
#include "foundation/math/easing_curves.h"

#include <cmath>

namespace sitework::Easing {

namespace {
// Computes tweened values without keeping any state between calls. Evaluate picks a formula by
// tween and mostly adds a share of the span d to the start s; Shared does that for the
// foundation's curves, while Bounce and Elastic supply shapes that the in, out and in-out cases
// mirror or halve. These constants set the overshoot, the swing and the steepness of those shapes.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = 2.5949094f; // 1.70158 x 1.525
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticPhase = 0.075f; // a quarter of the period
constexpr float kBounce = 7.5625f;

/// A shared curve, scaled from the start over the span.
float Shared(EasingFunction curve, float s, float d, float t) {
    return s + d * curve(t);
}

// The phase makes this sin(-pi/2) = -1 at v = 0. ElasticOut at t = 0 is therefore s + d - d = s,
// and ElasticIn at t = 1 is s + d.
float Elastic(float v) {
    return std::sin((v - kElasticPhase) * Mathf::kTwoPi / kElasticPeriod);
}
} // namespace

// As 7.5625 is 2.75 squared, neighbouring parabolas meet at 1: x = 1/2.75 gives 1 from either
// side. The added constants lift the later low points, so x = 0.5 gives 0.015625 + 0.75 =
// 0.765625.
float Bounce(float x) {
    if (x < 1.0f / 2.75f) {
        return kBounce * x * x;
    }
    if (x < 2.0f / 2.75f) {
        const float y = x - 1.5f / 2.75f;
        return kBounce * y * y + 0.75f;
    }
    if (x < 2.5f / 2.75f) {
        const float y = x - 2.25f / 2.75f;
        return kBounce * y * y + 0.9375f;
    }
    const float y = x - 2.625f / 2.75f;
    return kBounce * y * y + 0.984375f;
}

float Evaluate(CarouselTween tween, float s, float end, float t) {
    const float d = end - s;
    // Doubled time for the in-out curves: below 1 is the first half, from 1 on the second.
    const float u = 2.0f * t;
    switch (tween) {
    case CarouselTween::Immediate: return end;
    case CarouselTween::Linear: return s + d * Mathf::Clamp01(t);
    case CarouselTween::Spring: {
        // The clamp keeps r from going negative, where the fractional power below would be NaN.
        const float c = Mathf::Clamp01(t);
        const float r = 1.0f - c;
        return s +
               d * (1.0f + 1.2f * r) * (c + std::sin(c * Mathf::kPi * (0.2f + 2.5f * c * c * c)) * std::pow(r, 2.2f));
    }
    case CarouselTween::QuadIn: return Shared(&EasingCurves::QuadIn, s, d, t);
    case CarouselTween::QuadOut: return Shared(&EasingCurves::QuadOut, s, d, t);
    case CarouselTween::QuadInOut: return Shared(&EasingCurves::QuadInOut, s, d, t);
    case CarouselTween::CubicIn: return Shared(&EasingCurves::CubicIn, s, d, t);
    case CarouselTween::CubicOut: return Shared(&EasingCurves::CubicOut, s, d, t);
    case CarouselTween::CubicInOut: return Shared(&EasingCurves::CubicInOut, s, d, t);
    case CarouselTween::QuartIn: return Shared(&EasingCurves::QuartIn, s, d, t);
    case CarouselTween::QuartOut: return Shared(&EasingCurves::QuartOut, s, d, t);
    case CarouselTween::QuartInOut: return Shared(&EasingCurves::QuartInOut, s, d, t);
    case CarouselTween::QuintIn: return Shared(&EasingCurves::QuintIn, s, d, t);
    case CarouselTween::QuintOut: return Shared(&EasingCurves::QuintOut, s, d, t);
    case CarouselTween::QuintInOut: return Shared(&EasingCurves::QuintInOut, s, d, t);
    case CarouselTween::SineIn: return Shared(&EasingCurves::SineIn, s, d, t);
    case CarouselTween::SineOut: return Shared(&EasingCurves::SineOut, s, d, t);
    case CarouselTween::SineInOut: return Shared(&EasingCurves::SineInOut, s, d, t);
    // The powers do not reach zero: at t = 0 this is already 2^-10, about 0.001 of the span, past
    // the start.
    case CarouselTween::ExpoIn: return s + d * std::pow(2.0f, 10.0f * (t - 1.0f));
    case CarouselTween::ExpoOut: return s + d * (1.0f - std::pow(2.0f, -10.0f * t));
    case CarouselTween::ExpoInOut:
        return u < 1.0f ? s + d / 2.0f * std::pow(2.0f, 10.0f * (u - 1.0f))
                        : s + d / 2.0f * (2.0f - std::pow(2.0f, -10.0f * (u - 1.0f)));
    // The circular curves need t within 0 to 1, or the root is taken of a negative number.
    case CarouselTween::CircIn: return s - d * (std::sqrt(1.0f - t * t) - 1.0f);
    case CarouselTween::CircOut: {
        const float v = t - 1.0f;
        return s + d * std::sqrt(1.0f - v * v);
    }
    case CarouselTween::CircInOut: {
        if (u < 1.0f) {
            return s - d / 2.0f * (std::sqrt(1.0f - u * u) - 1.0f);
        }
        const float v = u - 2.0f;
        return s + d / 2.0f * (std::sqrt(1.0f - v * v) + 1.0f);
    }
    case CarouselTween::BounceIn: return s + d - d * Bounce(1.0f - t);
    case CarouselTween::BounceOut: return s + d * Bounce(t);
    case CarouselTween::BounceInOut:
        return t < 0.5f ? s + (d - d * Bounce(1.0f - 2.0f * t)) * 0.5f
                        : s + d * Bounce(2.0f * t - 1.0f) * 0.5f + d * 0.5f;
    // Runs backwards first: t = 0.5 gives 0.25 x (1.35079 - 1.70158), about -0.088 of the span,
    // and it turns positive past t = 0.63.
    case CarouselTween::BackIn: return s + d * t * t * ((kBack + 1.0f) * t - kBack);
    case CarouselTween::BackOut: {
        const float v = t - 1.0f;
        return s + d * (v * v * ((kBack + 1.0f) * v + kBack) + 1.0f);
    }
    case CarouselTween::BackInOut: {
        if (u < 1.0f) {
            return s + d / 2.0f * (u * u * ((kBackInOut + 1.0f) * u - kBackInOut));
        }
        const float v = u - 2.0f;
        return s + d / 2.0f * (v * v * ((kBackInOut + 1.0f) * v + kBackInOut) + 2.0f);
    }
    case CarouselTween::ElasticIn:
        // Without this test the formula would start about 0.0005 of the span away from s.
        if (t == 0.0f) {
            return s;
        }
        if (t == 1.0f) {
            return s + d;
        }
        return s - d * std::pow(2.0f, 10.0f * (t - 1.0f)) * Elastic(t - 1.0f);
    case CarouselTween::ElasticOut:
        if (t == 0.0f) {
            return s;
        }
        if (t == 1.0f) {
            return s + d;
        }
        return s + d + d * std::pow(2.0f, -10.0f * t) * Elastic(t);
    case CarouselTween::ElasticInOut: {
        if (t == 0.0f) {
            return s;
        }
        if (u == 2.0f) {
            return s + d;
        }
        const float v = u - 1.0f;
        return u < 1.0f ? s - 0.5f * d * std::pow(2.0f, 10.0f * v) * Elastic(v)
                        : s + d + 0.5f * d * std::pow(2.0f, -10.0f * v) * Elastic(v);
    }
    }
    // Reached by a number that matches no enumerator; the tween then lands on its end at once.
    return end;
}

} // namespace sitework::Easing
